/*
 * Coordinates transactions on the ERP and WMS connections and records errors and operations in a
 * per-day log file. RegistraErroEtapa builds an entry with TextoEntradaErro and writes it through
 * LogSistema, which writes only when the "Gerar Log Consulta" parameter is non-zero. While the
 * panel's log tag is 1, RegistraErroEtapa also copies the entry into the TXT_LOG box. If the file
 * cannot be written, the operator is told through a data-inconsistency message.
 */
#include "shared/transacao_log.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/numeros.h"
#include "shared/relogio.h"
#include "shared/trata_erro.h"
#include "shared/texto.h"
#include <QDir>
#include <QFile>


bool ControlaTransacao(unsigned char Acao, bool Erp, bool UsaWms) {
    auto& g = G();
    switch (Acao) {
    case Iniciar:
        if (Erp) g.ConexaoERP().iniciaTransacao();
        if (UsaWms) g.ConexaoWMS().iniciaTransacao();
        return true;
    case Confirmar:
        if (Erp) g.ConexaoERP().confirmaTransacao();
        if (UsaWms) g.ConexaoWMS().confirmaTransacao();
        // An unknown action code touches neither connection and also returns false.
        return false;
    case Desfazer:
        if (Erp) g.ConexaoERP().desfazTransacao();
        if (UsaWms) g.ConexaoWMS().desfazTransacao();
        return false;
    default:
        return false;
    }
}

QString TextoEntradaErro(const QString& Origem, const QString& Mensagem, const QString& UltimaSql) {
    // The entry has a bracketed origin and the time, then the message, the last SQL, a rule of 59
    // dashes and a blank line, each ended by CR LF.
    return QLatin1Char('[') + Origem + QStringLiteral("] - ") + Agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
           CRLF + Mensagem + CRLF + QStringLiteral("Última SQL = ") + UltimaSql + CRLF + QString(59, QLatin1Char('-')) +
           CRLF + CRLF;
}

void RegistraErroEtapa(const QString& Origem, const QString& Mensagem, const QString& UltimaSql) {
    const QString entrada = TextoEntradaErro(Origem, Mensagem, UltimaSql);
    LogSistema(entrada);
    auto& painel = Painel();
    if (ValorNumerico(painel.tagVisLog()) == 1) {
        // With 65,000 characters in the box and a 600-character entry, the sum of 65,600 exceeds
        // LimiteTextoLog, so the box is left holding only the new entry.
        QString atual = painel.texto(Saida::TXT_LOG);
        // A full box is emptied and the entry appended again.
        if (atual.size() + entrada.size() > LimiteTextoLog) atual.clear();
        painel.defineTexto(Saida::TXT_LOG, atual + entrada);
    }
}

QString ArquivoLogDoDia() {
    // There is one file per day in the Logs folder of the program's directory, named with the day
    // as ddMMyyyy, so entries written after midnight go to a new file.
    return QDir(os::diretorioPrograma()).filePath(QStringLiteral("Logs/Ambrel-Vortelo-") +
                                                  Agora().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log"));
}

void LogSistema(const QString& DsOperacao) {
    if (LeOutrosParametrosInteiro(QStringLiteral("Gerar Log Consulta")) == 0)
        return;
    // QFile does not create the Logs folder; when it is missing, open fails and the file does not
    // exist, so the error number shown below is 76.
    QFile arquivo(ArquivoLogDoDia());
    const QDateTime agora = Agora();
    QString entrada = QString(100, QLatin1Char('-')) + CRLF + agora.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                      QStringLiteral(" - ") + DsOperacao + CRLF;
    // A NUL from a database value would make the file read as binary.
    entrada.remove(QChar(u'\0'));
    const QByteArray texto = entrada.toUtf8();
    // A short write or a failed flush counts as a failure just as a failed open does, and each
    // failing call shows its own message box.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append) || arquivo.write(texto) != texto.size() || !arquivo.flush()) {
        const QString erro = arquivo.errorString();
        const int numero = arquivo.exists() ? 75 : 76;  // path/file access error, path not found
        arquivo.close();
        MsgInconsistencia(QStringLiteral("Erro ao registrar o log do Sistema.") + CRLF + QStringLiteral("Erro : ") +
                          QString::number(numero) + QLatin1Char('-') + erro);
    }
}
