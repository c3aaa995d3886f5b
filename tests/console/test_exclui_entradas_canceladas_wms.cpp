/*
 * Tests the step that applies inbound-order cancellations registered in the ERP to the WMS. The
 * step reads the cancellations dated on the servers' today that are not yet marked, deletes the
 * order from the WMS interface and header tables, marks the cancellation rows, and takes the order
 * off the ERP send queue. The fixture seeds WMS orders and ERP cancellations with dates relative
 * to a fixed server moment. Afterwards it counts rows and the recorded commands. A second fixture
 * runs whole consolidations to check how the step meets the inbound sending in the same run.
 */
#include "console/consolidacao.h"
#include "console/envio/exclui_entradas_canceladas_wms.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"

using bases::Tipo;

namespace {

class CancelamentoEntradas : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // The servers' day decides, not the workstation's.
        agora = servidor.addDays(3);
        // Both connections report the fixed server moment as their clock, while the workstation
        // stands three days later. A step that took today from the workstation would find none of
        // the rows these tests write.
        for (db::Conexao* c : {&G().ConexaoERP(), &G().ConexaoWMS()}) c->defineRelogio([this] { return servidor; });
    }
    // A cancellation registered `dias` days before the server's today.
    void cancela(qint64 pedido, int dias = 0, int aplic = 0) {
        // A negative dias dates the row after the server's today, and aplic 1 writes it as already
        // applied.
        executaErp(QString("INSERT INTO EST_WMS_ENT_EXCLUSAO(CD_PED_WMS, DT_CAD, APLIC) VALUES (%1, '%2', %3)")
                       .arg(pedido)
                       .arg(servidor.addDays(-dias).toString("yyyy-MM-dd HH:mm:ss"))
                       .arg(aplic));
    }
    // An order the WMS holds: its interface rows, its header and its items.
    void noWms(qint64 pedido) {
        // Five rows in all: two in ENT_LEG, one in PEDIDOE and two in PEDIDOE_ITEM. That is the 5
        // noWmsAinda reports for an untouched order.
        executaWms(QString("INSERT INTO ENT_LEG(PEDIDO, COD_PROD, LOTE, QUANTIDADE_C) VALUES (%1, 2, 'A', 1), (%1, 3, 'B', 1);"
                           "INSERT INTO PEDIDOE(PEDIDO) VALUES (%1);"
                           "INSERT INTO PEDIDOE_ITEM(PEDIDO, COD_PROD, LOTE) VALUES (%1, 2, 'A'), (%1, 3, 'B');")
                       .arg(pedido));
    }
    // Sums the order's rows over the three WMS tables; 0 means the order is wholly gone.
    long long noWmsAinda(qint64 p) {
        const QString c = QString("PEDIDO = %1").arg(p);
        return contaLinhas(Tipo::Wms, "ENT_LEG", c) + contaLinhas(Tipo::Wms, "PEDIDOE", c) + contaLinhas(Tipo::Wms, "PEDIDOE_ITEM", c);
    }
    // Counts the cancellation rows of the order with the given APLIC value; the default counts
    // those marked applied.
    long long aplicados(qint64 p, int aplic = 1) {
        return contaLinhas(Tipo::Erp, "EST_WMS_ENT_EXCLUSAO", QString("CD_PED_WMS = %1 AND APLIC = %2").arg(p).arg(aplic));
    }
    QString log() const { return Painel().texto(Saida::TXT_LOG); }

    // The server moment is five seconds past midnight, so dias 1 lands on the previous calendar
    // day.
    QDateTime servidor{QDate(2026, 12, 14), QTime(0, 0, 5)};
};

// One order is tried against four cancellation dates and states. Only the row dated today and not
// yet applied is processed. Traced: dias 1 is yesterday, dias -1 is tomorrow, and aplic 1 is
// already applied; each of these leaves all five WMS rows.
TEST_F(CancelamentoEntradas, SoOsDeHojeNaoAplicados) {
    const struct {
        int dias, aplic;
        bool aplicado;
    } casos[] = {{0, 0, true}, {1, 0, false}, {-1, 0, false}, {0, 1, false}};
    for (const auto& c : casos) {
        executaErp("DELETE FROM EST_WMS_ENT_EXCLUSAO");
        executaWms("DELETE FROM ENT_LEG; DELETE FROM PEDIDOE;");
        noWms(55);
        cancela(55, c.dias, c.aplic);
        gravador.limpa();
        EXPECT_TRUE(ExcluiEntradasCanceladasWms());
        EXPECT_EQ(noWmsAinda(55), c.aplicado ? 0 : 5) << c.dias << " days ago, APLIC " << c.aplic;
        // A row written as applied still counts 1, even though the step left it alone.
        EXPECT_EQ(aplicados(55), c.aplicado || c.aplic ? 1 : 0) << c.dias;
        // Nothing read: no transaction and not one write.
        EXPECT_EQ(conta(erp(), "BEGIN") + conta(wms(), "BEGIN"), c.aplicado ? 2 : 0) << c.dias;
        // When applied, the WMS sees exactly BEGIN, the two DELETEs and COMMIT.
        EXPECT_EQ(wms().size(), c.aplicado ? 4 : 0) << c.dias;
    }
}

// Order 123 is deleted in the WMS as the seven-character text '0000123', while the ERP marks and
// dequeues it by the bare number. Order 124 is queued but not cancelled, so it keeps its rows and
// its queue entry.
TEST_F(CancelamentoEntradas, PedidoComSeteDigitosNoWmsEMarcadoPeloNumero) {
    noWms(123);
    noWms(124);
    executaErp("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (123), (124)");
    cancela(123);
    EXPECT_TRUE(ExcluiEntradasCanceladasWms());
    EXPECT_EQ(wms(), (QStringList{"BEGIN", "DELETE FROM ENT_LEG WHERE PEDIDO = '0000123'", "DELETE FROM PEDIDOE WHERE PEDIDO = '0000123'",
                                  "COMMIT"}));
    EXPECT_EQ(erp().filter("EST_WMS_ENT_EXCLUSAO").last(), "UPDATE EST_WMS_ENT_EXCLUSAO SET APLIC = 1 Where CD_PED_WMS=123");
    EXPECT_EQ(erp().filter("EST_WMS_ENT_PEND"), QStringList{"DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = 123"});
    EXPECT_EQ(noWmsAinda(123), 0) << "the WMS drops the order's items with its header";
    EXPECT_EQ(noWmsAinda(124), 5);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND"), 1) << "only 124 stays queued";
    EXPECT_EQ(aplicados(123), 1);
    // The step leaves the info label empty and the bar at zero.
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
    EXPECT_EQ(Painel().progressoValor(), 0);
}

// Order 123 has three cancellations, two of today and one a week old; order 124 has one from
// yesterday. Each of today's rows is read, so the WMS deletes run twice. The marking by order
// number still reaches all three rows of 123, the old one included, within one commit per base.
TEST_F(CancelamentoEntradas, LinhasDoMesmoPedidoMarcadasJuntasNumSoCommit) {
    noWms(123);
    cancela(123);
    cancela(123);
    cancela(123, 7);  // an older one, still open
    cancela(124, 1);  // yesterday's, of another order: left alone
    EXPECT_TRUE(ExcluiEntradasCanceladasWms());
    EXPECT_EQ(aplicados(123), 3);
    EXPECT_EQ(aplicados(124, 0), 1);
    EXPECT_EQ(conta(erp(), "COMMIT"), 1);
    EXPECT_EQ(conta(wms(), "COMMIT"), 1);
    EXPECT_EQ(contaComecando(wms(), "DELETE FROM ENT_LEG"), 2) << "both rows of today read";
}

// All five orders share one transaction per base, so a refusal on any one of them rolls back the
// deletes and marks of the others too.
TEST_F(CancelamentoEntradas, FalhaNoTerceiroDeCincoDeixaTodosComoEstavam) {
    for (qint64 p = 1; p <= 5; ++p) {
        noWms(p);
        cancela(p);
    }
    for (const char* tabela : {"ENT_LEG", "PEDIDOE"}) {
        // The argument 2 selects which matching DELETE is refused: the third, as the test's name
        // has it.
        recusa(Base::Wms, [&](const QString& s) { return s.startsWith(QString("DELETE FROM ") + tabela + " "); }, 2);
        ExcluiEntradasCanceladasWms();
        // Refusals are cleared before counting, so the checking queries themselves run.
        gravador.semFalhas();
        for (qint64 p = 1; p <= 5; ++p) {
            EXPECT_EQ(aplicados(p, 0), 1) << tabela << ", order " << p;
            EXPECT_EQ(noWmsAinda(p), 5) << tabela << ", order " << p;
        }
        EXPECT_EQ(conta(erp(), "ROLLBACK"), 1) << tabela;
        EXPECT_EQ(conta(erp(), "COMMIT") + conta(wms(), "COMMIT"), 0) << tabela;
        EXPECT_EQ(log(), "") << "a False result writes no log entry";
        gravador.limpa();
    }
    // The marking refused for the third: the same.
    recusa(Base::Erp, [](const QString& s) { return s.startsWith("UPDATE EST_WMS_ENT_EXCLUSAO"); }, 2);
    ExcluiEntradasCanceladasWms();
    gravador.semFalhas();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_EXCLUSAO", "APLIC = 0"), 5);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE"), 5);
    // And then a clean run applies all five.
    ExcluiEntradasCanceladasWms();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_EXCLUSAO", "APLIC = 1"), 5);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE") + contaLinhas(Tipo::Wms, "ENT_LEG"), 0);
}

// Commits go WMS first, then ERP. A refused ERP commit leaves the order deleted in the WMS and its
// cancellation open, and the log names GravaWmsEntLeg.
TEST_F(CancelamentoEntradas, WmsConfirmadoAntesDoErp) {
    noWms(123);
    cancela(123);
    // The ERP commit refused after the WMS one went through: the order is gone from the WMS and its
    // cancellation still open, so the next run repeats harmless deletes and marks it.
    gravador.recusa(GravadorComandos::quando([](const auto& r) {
        return r.base == Base::Erp && r.operacao == db::Conexao::Operacao::Confirmacao;
    }));
    ExcluiEntradasCanceladasWms();
    gravador.semFalhas();
    // Collects the recorded commits in order, naming each by its base.
    const QStringList todas = [&] {
        QStringList r;
        for (const auto& reg : gravador.registros())
            if (reg.operacao == db::Conexao::Operacao::Confirmacao) r << (reg.base == Base::Erp ? "ERP" : "WMS");
        return r;
    }();
    EXPECT_EQ(todas, (QStringList{"WMS", "ERP"}));
    EXPECT_EQ(noWmsAinda(123), 0);
    EXPECT_EQ(aplicados(123, 0), 1);
    EXPECT_NE(log().indexOf("GravaWmsEntLeg"), -1) << log().toStdString();
    // The rerun finds the open row still dated today; its deletes find nothing, and it marks the
    // row.
    ExcluiEntradasCanceladasWms();
    EXPECT_EQ(aplicados(123), 1);
}

// What the panel shows while the step works, in order: the two phases, the bar sized to the
// cancellations read (yesterday's is not one of them), a percentage per row, all cleared at the end.
TEST_F(CancelamentoEntradas, PainelMostraAsFasesEOPercentualPorLinha) {
    const QString consulta = "INF=Processando entradas no Ambrel canceladas... | REG= | BARRA=0/100";
    const QString fim = " | PERC= | INF= | REG=";
    // Traced for three rows read: the bar is resized to 0/3. Each processed row then advances it
    // and shows its percentage truncated: 1/3 gives 33 %, 2/3 gives 66 %, and 3/3 gives 100 %.
    const struct {
        int hoje;
        QString esperado;
    } casos[] = {
        {0, consulta + " | BARRA=0/100" + fim},
        {3, consulta + " | BARRA=0/3 | INF=Excluindo entradas no WMS... | REG= | BARRA=1/3 | PERC=33 % | BARRA=2/3 | PERC=66 %"
                       " | BARRA=3/3 | PERC=100 % | BARRA=0/3" + fim},
    };
    for (const auto& c : casos) {
        executaErp("DELETE FROM EST_WMS_ENT_EXCLUSAO");
        // Each case starts from the same 0/100 bar, which the first phase shows before resizing it
        // to the rows read.
        Painel().defineProgresso(0, 100);
        // Yesterday's cancellation of order 90 is written in every case and is never counted in
        // the bar.
        cancela(90, 1);
        for (int p = 1; p <= c.hoje; ++p) {
            noWms(p);
            cancela(p);
        }
        const QStringList mostrado = mostradoDurante([] { EXPECT_TRUE(ExcluiEntradasCanceladasWms()); });
        EXPECT_EQ(mostrado.join(" | ").toStdString(), c.esperado.toStdString()) << c.hoje << " today";
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_EXCLUSAO", "APLIC = 1"), c.hoje);
    }
}

// --- With the inbound sending, through whole runs.

class CancelamentoNaRodada : public CancelamentoEntradas {
protected:
    void SetUp() override {
        CancelamentoEntradas::SetUp();
        // Seeds four products and inbound order 123 with items 2/A and 3/B, the same pair noWms
        // writes.
        executaErp(SqlProdutos(4));
        PedidoEntrada p;
        p.numero = 123;
        p.itens = {ItemEntrada{2, "A"}, ItemEntrada{3, "B"}};
        executaErp(SqlPedidoEntrada(p));
    }
    // Runs a full consolidation, which is expected to end with no error label.
    void roda() {
        gravador.limpa();
        ExecutaConsolidacao();
        EXPECT_EQ(Painel().texto(Saida::LBL_ERRO), "");
    }
    // Writes or removes the company setting that blocks sending supplier inbound orders to the
    // WMS.
    void fornecedorBloqueado(bool sim) {
        executaErp(sim ? "INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'BLOQUEAR_ENVIO_ENTRADA_FORNECEDOR_WMS', '1')"
                       : "DELETE FROM PRC_EMP_CONFIG");
    }
    long long naFila() { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND", "CD_PED_WMS = 123"); }
};

// With sending blocked, the run applies the cancellation and dequeues the order, so nothing goes
// once it is unblocked. Requeued by hand, the order is sent once per item. The already applied
// cancellation is not read again, so a later run neither deletes nor resends the order.
TEST_F(CancelamentoNaRodada, CanceladoComOTipoDesligadoNuncaChegaAoWms) {
    fornecedorBloqueado(true);
    cancela(123);
    roda();
    EXPECT_EQ(aplicados(123), 1);
    EXPECT_EQ(noWmsAinda(123), 0);
    EXPECT_EQ(naFila(), 0) << "applying the cancellation takes the order off the send queue";

    fornecedorBloqueado(false);
    roda();
    EXPECT_EQ(noWmsAinda(123), 0);

    // The operator sends it again on purpose: it goes, every item once, and the cancellation stays applied.
    executaErp("INSERT INTO EST_WMS_ENT_PEND(CD_PED_WMS) VALUES (123)");
    roda();
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "PEDIDO = 123"), 2);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE_ITEM", "PEDIDO = 123"), 2);
    EXPECT_EQ(aplicados(123), 1);
    EXPECT_EQ(naFila(), 0);
    roda();
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "PEDIDO = 123"), 2);
}

// The order is queued and cancelled on the same day. The inbound sending inserts the two ENT_LEG
// rows before the cancellation step deletes them, leaving nothing in the WMS and nothing queued.
TEST_F(CancelamentoNaRodada, NaFilaECanceladoNaMesmaRodadaVaiEDepoisSai) {
    cancela(123);
    roda();
    EXPECT_EQ(contaComecando(wms(), "Insert Into ENT_LEG(PEDIDO"), 2) << "sent first, by the inbound sending";
    EXPECT_LT(wms().indexOf(QRegularExpression("^Insert Into ENT_LEG.*")), wms().indexOf("DELETE FROM ENT_LEG WHERE PEDIDO = '0000123'"));
    EXPECT_EQ(noWmsAinda(123), 0);
    EXPECT_EQ(aplicados(123), 1);
    EXPECT_EQ(naFila(), 0);
}

}  // namespace
