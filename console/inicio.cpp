/*
 * Reads the start-up settings of the main window from the INI file and derives the workstation
 * name and the first consolidation time from them. The current time always comes in as an
 * argument. A setting that cannot be used shows a message through MsgInconsistencia and ends the
 * program through the interaction seam. The throw after that is only a backstop, so no caller ever
 * goes on with a bad value.
 */
#include "console/inicio.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/numeros.h"
#include "shared/trata_erro.h"
#include "shared/texto.h"
#include <QStringList>
#include <cmath>

namespace {
// Words that stay in lower case in a workstation name, wherever they stand.
bool palavraMenor(const QString& p) {
    // Built once on first use. contains() is case-sensitive, which works because PrimeiraMaiuscula
    // lowers the text before it asks.
    static const QStringList menores = {QStringLiteral("de"), QStringLiteral("da"), QStringLiteral("do"),
                                        QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("a"),
                                        QStringLiteral("e"), QStringLiteral("para")};
    return menores.contains(p);
}

[[noreturn]] void encerraPorConfiguracao(const QString& mensagem) {
    MsgInconsistencia(mensagem);
    interacao().encerraPrograma(SaidaConfiguracaoInvalida);
    // The seam never comes back; should one ever, nothing after a bad setting may run.
    throw ProgramaEncerrado(SaidaConfiguracaoInvalida);
}
}  // namespace

QString PrimeiraMaiuscula(QString& Texto) {
    // The added blank closes the last word, so the loop below also emits it. The caller's string
    // is left in this lowered, blank-ended form.
    Texto = Texto.toLower() + QLatin1Char(' ');
    // One piece per blank, so two blanks in a row give an empty piece and the run of blanks
    // survives the join.
    QString resultado;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < Texto.size(); ++i) {
        if (Texto[i] != QLatin1Char(' ')) continue;
        QString peca = Texto.mid(inicio, i - inicio);
        // Example: "SALA  DE TI" becomes "sala  de ti ". The pieces are "sala", "", "de" and "ti".
        // The join gives " Sala  de Ti", so the double blank survives.
        if (!peca.isEmpty() && !palavraMenor(peca)) peca = peca.left(1).toUpper() + peca.mid(1);
        resultado += QLatin1Char(' ') + peca;
        inicio = i + 1;
    }
    // Removes the blank the first piece brought, plus any empty pieces from leading or trailing
    // blanks of the input.
    return resultado.trimmed();
}

QString NomeComputador() {
    // The length is capped before the title case is applied. nome is passed by reference and then
    // overwritten with the result.
    QString nome = os::nomeComputador().left(255);
    nome = PrimeiraMaiuscula(nome).trimmed();
    G().NomeTerminal = nome;
    return nome;
}

QString MensagemDigitosPedidoAusente() {
    return QStringLiteral("Quantidade de dígitos do pedido Wms não informado no arquivo ini") + CRLF +
           QStringLiteral("Informe a quantidade na chave Outros Parametros >> Quantidade digitos pedido");
}

QString MensagemDigitosPedidoForaDaFaixa() {
    return QStringLiteral("Quantidade de dígitos do pedido Wms inválida no arquivo ini") + CRLF +
           QStringLiteral("Informe uma quantidade de 0 a %1 na chave Outros Parametros >> Quantidade digitos pedido")
               .arg(MaximoDigitosPedido);
}

QString MensagemIntervaloInvalido() {
    return QStringLiteral("Intervalo entre consolidações inválido no arquivo ini") + CRLF +
           QStringLiteral("Informe os minutos na chave Outros Parametros >> Intervalo");
}

float LeIntervaloMinutos() {
    const QString texto = LeOutrosParametros(QStringLiteral("Intervalo"), IniInicio);
    // A blank value takes the default before the numeric check, so it never ends the program.
    if (texto.trimmed().isEmpty()) return 30.0f;
    // A double too large for float turns into infinity here, which the check on the next line
    // rejects.
    const float minutos = static_cast<float>(ValorNumerico(texto));
    // A value beyond single precision is as useless as a text.
    if (!EhNumerico(texto) || !std::isfinite(minutos)) encerraPorConfiguracao(MensagemIntervaloInvalido());
    return minutos;
}

QString MascaraPedidoWms(double QuantidadeDigitos) {
    // In the default rounding mode a half goes to the even neighbour: 2.5 gives "00" and 3.5 gives
    // "0000". Zero or less gives an empty mask.
    const double n = std::nearbyint(QuantidadeDigitos);
    return n > 0 ? QString(qsizetype(n), QLatin1Char('0')) : QString();
}

QString LeMascaraPedidoWms() {
    const QString texto = LeOutrosParametros(QStringLiteral("Quantidade digitos pedido"), IniInicio);
    if (!EhNumerico(texto)) encerraPorConfiguracao(MensagemDigitosPedidoAusente());
    const double digitos = ValorNumerico(texto);
    // The sign is tested on the raw value but the bound on the rounded one. So -0.4 is rejected,
    // 255.4 is accepted, and 255.5 rounds to 256 and is rejected.
    if (digitos < 0 || std::nearbyint(digitos) > MaximoDigitosPedido)
        encerraPorConfiguracao(MensagemDigitosPedidoForaDaFaixa());
    return MascaraPedidoWms(digitos);
}

QTime HoraProximaConsolidacao(const QTime& Agendada, double MinutoAgendado, float IntervaloMinutos) {
    // Example: 14:10 gives 14:00 and 14:20 gives 14:30, in the same hour as the scheduled time.
    if (IntervaloMinutos == 30.0f) return QTime(Agendada.hour(), MinutoAgendado < 15 ? 0 : 30);
    const double dia = 86400000.0;
    // fmod keeps the shift under one day, and addMSecs wraps past midnight. With 90 minutes, 23:00
    // gives 00:30. With 1500 minutes the shift is 60 minutes.
    return Agendada.addMSecs(int(std::llround(std::fmod(double(IntervaloMinutos) * 60000.0, dia))));
}

QString PrimeiraHoraAgendada(const QTime& Agora, float IntervaloMinutos) {
    // The schedule starts from the minute shown in the box, seconds dropped.
    const QTime agendada(Agora.hour(), Agora.minute());
    return HoraProximaConsolidacao(agendada, agendada.minute(), IntervaloMinutos).toString(QStringLiteral("hh:mm"));
}
