/*
 * Turns database errors into an answer from the error dialog and supplies the program's standard
 * message boxes, yes/no question and pointer helpers, all through the interaction object
 * interacao(). TrataErro rolls back the ERP transaction when asked and fills DadosDialogoErro. It
 * then shows the dialog and maps the operator's answer to repeat, cancel or end the program.
 * Titles carry the version numbers taken from the VORTELO_VERSAO_* build values.
 */
#include "shared/trata_erro.h"
#include "shared/estado.h"
#include "shared/interacao.h"
#include "shared/texto.h"


QString TextoVersao() {
    return QStringLiteral("Versão %1.%2.%3").arg(VORTELO_VERSAO_MAIOR).arg(VORTELO_VERSAO_MENOR).arg(VORTELO_VERSAO_REVISAO);
}

QString ExplicacaoErro(std::int32_t numero) {
    const QString detalhes = QStringLiteral("Clique no botão Detalhes para maiores informações.");
    const QString programa = QStringLiteral("Código de Erro gerado pelo programa.");
    switch (numero) {
    case db::erro::Sintaxe:
        return QStringList{programa, QStringLiteral("Campo para pesquisa em branco"),
                           QStringLiteral("Caso não deseja efetuar pesquisa clique em cancelar"), detalhes}.join(CRLF);
    case 94:
        return QStringList{programa, QStringLiteral("Campo no banco de dados se encontra nulo."), detalhes}.join(CRLF);
    case 481:
        return QStringList{programa, QStringLiteral("Arquivo Inválido, Verifique!!!"), detalhes}.join(CRLF);
    default:
        // Any number without its own case gets the generic text, indented by one and then two
        // spaces.
        return QStringLiteral(" Erro não interpretado.") + CRLF + QStringLiteral("  ") + detalhes;
    }
}

bool TrataErro(const db::ErroInfo& erro, bool, bool, bool DesfazErp) {
    // This number returns false at once: no dialog, no rollback and no change of pointer.
    if (erro.numero == 438) return false;
    auto& ui = interacao();
    DadosDialogoErro d;
    try {
        d.titulo = erro.origem;
        // Only what is open: after a failed begin or a lost link there is nothing to roll back, and
        // asking would end the program below.
        if (DesfazErp && G().ConexaoERP().emTransacao()) G().ConexaoERP().desfazTransacao();
        d.explicacao = ExplicacaoErro(erro.numero);
        d.detalhe = QString::number(erro.numero) + QStringLiteral(" - ") + erro.descricao;
        d.ultimoSql = G().UltimoSQL;
        d.versao = TextoVersao();
    } catch (const db::ErroBanco& falha) {
        ui.definePonteiro(Ponteiro::Normal);
        ui.mensagem(IconeMensagem::Critico, QStringLiteral("Falha Geral"),
                    QString::number(falha.numero()) + QStringLiteral(" - ") + falha.descricao());
        ui.encerraPrograma(1);
    }
    CedeVez();
    ui.definePonteiro(Ponteiro::Normal);
    // While the dialog is open, RespostaErro already reads CANCELAR. Afterwards it holds the
    // dialog's answer, which is also CANCELAR when the dialog was closed without a button.
    G().RespostaErro = QStringLiteral("CANCELAR");
    G().RespostaErro = ui.mostraErro(d);
    CedeVez();
    const QString r = G().RespostaErro;
    if (r == QLatin1String("ABORTAR")) ui.encerraPrograma(0);
    // REPETIR puts the hourglass back, since the statement is about to run again, and returns
    // true; CANCELAR and CONEXAO both fall through and return false.
    if (r == QLatin1String("REPETIR")) {
        ui.definePonteiro(Ponteiro::Ampulheta);
        return true;
    }
    return false;
}

void MsgInconsistencia(const QString& Texto) {
    interacao().mensagem(IconeMensagem::Critico, QStringLiteral("Inconsistência de Dados"), Texto);
}
void MsgAdvertencia(const QString& Texto) {
    interacao().mensagem(IconeMensagem::Informacao, QStringLiteral("Advertência"), Texto);
}
void MsgTransacaoNaoEfetuada() {
    interacao().mensagem(IconeMensagem::Informacao, QStringLiteral("Transação"), QStringLiteral("Transação não efetuada!"));
}
void MsgInformacao(const QString& Texto) {
    interacao().mensagem(IconeMensagem::Informacao, QStringLiteral("Informação"), Texto);
}

QString TituloPergunta() {
    // The fields are padded with zeros to 2, 2 and 4 digits, so version 4.1.21 gives "Pergunta
    // 04.01.0021".
    return QStringLiteral("Pergunta %1.%2.%3")
        .arg(VORTELO_VERSAO_MAIOR, 2, 10, QLatin1Char('0'))
        .arg(VORTELO_VERSAO_MENOR, 2, 10, QLatin1Char('0'))
        .arg(VORTELO_VERSAO_REVISAO, 4, 10, QLatin1Char('0'));
}

int PerguntaSimNao(const QString& Texto, int PadraoNao) {
    // A non-zero PadraoNao makes No the default button.
    return interacao().pergunta(TituloPergunta(), Texto, PadraoNao != 0);
}

void Ampulheta() { interacao().definePonteiro(Ponteiro::Ampulheta); }
void CursorNormal() { interacao().definePonteiro(Ponteiro::Normal); }
