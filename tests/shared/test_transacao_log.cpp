/*
 * Tests the transaction control and error-log routines in a per-test folder. ControlaTransacao is
 * checked for begin, commit and rollback on the ERP and WMS connections. The tests then cover the
 * layout of one log entry, the daily log file that is created, appended and replaced at midnight,
 * the removal of NUL characters, and how the panel's log box and the INI switch relate to the
 * file. Tests move the time the routines see by assigning agora, and read the log through
 * leArquivo.
 */
#include "shared/painel_principal.h"
#include "shared/transacao_log.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/relogio.h"
#include "support/teste_rodada.h"
#include "support/interacao_roteirizada.h"
#include <QDir>
#include <QFile>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

class TransacaoLog : public TesteDeRodada {
protected:
    // The Logs folder must exist before anything is logged, because RegistraErroEtapa does not
    // create it (see PastaLogsAusenteMostraMensagemESegue). Without it, every file-based test
    // would only see the error message box.
    void SetUp() override {
        TesteDeRodada::SetUp();
        QDir(pasta()).mkdir("Logs");
        conecta();
    }
    // Returns the whole file decoded as UTF-8, or a marker text when it cannot be opened, so a
    // missing file fails a comparison with a readable value instead of matching an empty
    // expectation.
    QString leArquivo(const QString& nome) {
        QFile f(pasta() + "/Logs/" + nome);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<ausente>");
    }
};

TEST_F(TransacaoLog, ControlaTransacaoErpPrimeiroEIndependentes) {
    // With neither connection chosen, the call returns false and touches neither database.
    EXPECT_FALSE(ControlaTransacao(Confirmar, false, false)) << "nothing selected: nothing done";
    EXPECT_TRUE(ControlaTransacao(Iniciar, true, true));
    G().ConexaoERP().executa("INSERT INTO PRC_EMP(CD_EMP) VALUES (5)");
    G().ConexaoWMS().executa("INSERT INTO TBFABRICANTE(CDFABRICANTE) VALUES (5)");
    // Commit on the ERP alone and rollback on the WMS alone act independently: afterwards the ERP
    // row stays and the WMS row is gone. Both calls are expected to return false even though they
    // act, so the return value is not a success flag for these two codes.
    EXPECT_FALSE(ControlaTransacao(Confirmar, true, false));
    EXPECT_FALSE(ControlaTransacao(Desfazer, false, true));
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "PRC_EMP", "CD_EMP = 5"), 1);
    EXPECT_EQ(contaLinhas(bases::Tipo::Wms, "TBFABRICANTE"), 0);
    EXPECT_FALSE(ControlaTransacao(7, true, true)) << "an unknown code does nothing";
    // The ERP transaction is already committed, so this commit reaches a connection with no open
    // transaction and its database error propagates out of ControlaTransacao.
    EXPECT_THROW(ControlaTransacao(Confirmar, true, false), db::ErroBanco) << "commit without a begin";
}

TEST_F(TransacaoLog, FormatoDaEntrada) {
    // Lines are joined by CRLF, and the entry ends with a 59-dash rule followed by a CRLF pair.
    // That is why splitting yields six parts, the last two empty.
    const QString e = TextoEntradaErro("GravaWmsSaidaLeg", "3709 - x", "SELECT 1");
    const QStringList linhas = e.split("\r\n");
    ASSERT_EQ(linhas.size(), 6);
    EXPECT_EQ(linhas[0], "[GravaWmsSaidaLeg] - 14/12/2026 13:05:07");
    EXPECT_EQ(linhas[1], "3709 - x");
    EXPECT_EQ(linhas[2], "Última SQL = SELECT 1");
    EXPECT_EQ(linhas[3], QString(59, '-'));
    EXPECT_EQ(linhas[4], "");
    EXPECT_EQ(linhas[5], "");
}

TEST_F(TransacaoLog, ArquivoDoDiaCriadoEAcrescentadoENovoAposMeiaNoite) {
    // Each call appends a 100-dash separator and a timestamp prefix before the entry, so two calls
    // a minute apart give two separators in the same day's file.
    RegistraErroEtapa("Etapa", "1 - a", "S1");
    agora = agora.addSecs(60);
    RegistraErroEtapa("Etapa", "2 - b", "S2");
    const QString dia = leArquivo("Ambrel-Vortelo-14122026.log");
    EXPECT_TRUE(dia.startsWith(QString(100, '-') + "\r\n2026-12-14 13:05:07 - [Etapa] - 14/12/2026 13:05:07\r\n1 - a\r\n"));
    EXPECT_EQ(dia.count(QString(100, '-')), 2);
    EXPECT_TRUE(dia.contains("\r\n2026-12-14 13:06:07 - [Etapa]"));
    EXPECT_TRUE(dia.endsWith(QString(59, '-') + "\r\n\r\n\r\n"));

    // One second past midnight gives a new file name. The previous day's file must stay exactly as
    // it was.
    agora = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 1));
    RegistraErroEtapa("Etapa", "3 - c", "S3");
    EXPECT_EQ(leArquivo("Ambrel-Vortelo-14122026.log"), dia);
    EXPECT_TRUE(leArquivo("Ambrel-Vortelo-15122026.log").contains("3 - c"));
    // None of the successful writes raises a message box.
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(TransacaoLog, NulDeUmValorNaoChegaAoArquivo) {
    // A single NUL character, embedded in the message, in the SQL and in a plain log line.
    const QString nul(QChar(u'\0'));
    RegistraErroEtapa("Etapa", "1 - lote L" + nul + "X", "INSERT INTO ENT_LEG (LOTE) VALUES ('L" + nul + "X')");
    LogSistema("consulta" + nul);
    QFile f(pasta() + "/Logs/Ambrel-Vortelo-14122026.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // NULs are dropped, not replaced, so the surrounding text closes up: L, NUL, X is written as
    // LX.
    EXPECT_FALSE(bytes.contains('\0'));
    EXPECT_TRUE(bytes.contains("1 - lote LX\r\n"));
    EXPECT_TRUE(bytes.contains("VALUES ('LX')"));
    EXPECT_TRUE(bytes.contains(" - consulta\r\n"));
}

TEST_F(TransacaoLog, SemGerarLogNadaNoArquivoMasPainelMostra) {
    // A null QString (key absent) and "0" both switch file logging off.
    for (const QString& valor : {QString(), QString("0")}) {
        defineChavesIni({{"Outros Parametros", "Gerar Log Consulta", valor}});
        // With the visibility tag at 1, the panel's log box still receives the entry while nothing
        // is written to disk.
        Painel().defineTagVisLog("1");
        Painel().defineTexto(Saida::TXT_LOG, "");
        RegistraErroEtapa("Etapa", "1 - a", "S1");
        EXPECT_TRUE(QDir(pasta() + "/Logs").isEmpty());
        EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).startsWith("[Etapa] - "));
    }
}

TEST_F(TransacaoLog, PainelOcultoNaoRecebeEPainelCheioEsvazia) {
    Painel().defineTagVisLog("0");
    RegistraErroEtapa("Etapa", "1 - a", "S1");
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
    Painel().defineTagVisLog("1");
    // Starting ten characters below LimiteTextoLog, the new entry would overflow the box, so the
    // box is cleared first and the entry becomes its whole text.
    Painel().defineTexto(Saida::TXT_LOG, QString(LimiteTextoLog - 10, 'x'));
    RegistraErroEtapa("Etapa", "2 - b", "S2");
    EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).startsWith("[Etapa]")) << "a full box is emptied first";
}

TEST_F(TransacaoLog, PastaLogsAusenteMostraMensagemESegue) {
    // Without the folder the write fails. The failure becomes one critical message box, and the
    // routine goes on and still fills the panel.
    QDir(pasta() + "/Logs").removeRecursively();
    Painel().defineTagVisLog("1");
    RegistraErroEtapa("Etapa", "1 - a", "S1");
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    const auto* m = ui.ultimo(Pedido::Mensagem);
    EXPECT_EQ(m->titulo, "Inconsistência de Dados");
    EXPECT_TRUE(m->texto.startsWith("Erro ao registrar o log do Sistema.\r\nErro : ")) << m->texto.toStdString();
    EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).contains("1 - a"));
    EXPECT_FALSE(QDir(pasta() + "/Logs").exists()) << "the folder is not created";
}

}  // namespace
