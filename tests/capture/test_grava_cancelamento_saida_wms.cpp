/*
 * Checks the step that reads the WMS queue of cancelled outgoing orders and, for each queued
 * order, moves its open branch-2 transfers in the ERP from status 0 to 4 and deletes the queue
 * row. Each test seeds both databases through the fixture's helpers and runs
 * GravaCancelamentoSaidaWms once or more. It then inspects row states and the statements the
 * recorder captured through erp() and wms(). The tests pin down one unit of work per queue row,
 * the rollback of a whole order when any of its statements is refused, the numeric handling of the
 * INI lower bound, and what the panel shows while the step works.
 */
#include "capture/grava_cancelamento_saida_wms.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/teste_etapa.h"
#include <optional>

using bases::Tipo;

namespace {

class CancelamentoRessuprimento : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // Seven-digit mask: queue numbers are written and deleted zero-padded, so order 5001
        // appears as '0005001' in the DELETE asserted below.
        Painel().MascaraPedidoWms = "0000000";
    }
    // A transfer of branch 2 linked to the WMS order.
    void transferencia(qint64 pedido, int ctr, int status) {
        // Each call adds one transfer row for company 1 and branch 2 plus its link row. Several
        // transfers may share one order, which is how a single queue row reaches more than one
        // UPDATE.
        executaErp(QString("INSERT INTO EST_PROD_TRANSF(CD_EMP, CD_FILIAL, CD_CTR, STS_TRANSF) VALUES (1, 2, %1, %2);"
                           "INSERT INTO EST_PROD_TRANSF_EST_WMS_SAI(CD_EMP, CD_FILIAL, CD_CTR, CD_PED_WMS) VALUES (1, 2, %1, %3);")
                       .arg(ctr)
                       .arg(status)
                       .arg(pedido));
    }
    void cancelado(qint64 pedido) {
        // Stores the order as seven-digit zero-padded text to match the mask set in SetUp, e.g.
        // 124 becomes '0000124'.
        executaWms(QString("INSERT INTO SAIDA_WMS_CANCELAMENTO_PEND(PEDIDO) VALUES ('%1')").arg(pedido, 7, 10, QLatin1Char('0')));
    }
    int status(int ctr) { return valorSql(Tipo::Erp, QString("SELECT STS_TRANSF FROM EST_PROD_TRANSF WHERE CD_CTR = %1").arg(ctr)).toInt(); }
    // Counts the queue rows for one order; 0 means the step deleted every row for it.
    long long naFila(qint64 p) { return contaLinhas(Tipo::Wms, "SAIDA_WMS_CANCELAMENTO_PEND", QString("PEDIDO = %1").arg(p)); }
    QString log() const { return Painel().texto(Saida::TXT_LOG); }
};

TEST_F(CancelamentoRessuprimento, CancelaAsTransferenciasAbertasEDeixaAsOutras) {
    transferencia(5001, 10, 0);
    transferencia(5001, 11, 0);
    // Status 2 is not open, so order 5002 updates nothing, but its queue row is still deleted.
    transferencia(5002, 20, 2);
    transferencia(5004, 40, 0);
    // Order 5004 has one open transfer and one with status 1, so only ctr 40 moves to 4.
    transferencia(5004, 41, 1);
    cancelado(5001);
    cancelado(5002);
    cancelado(5003);  // unknown to the ERP
    cancelado(5004);
    // Queued twice so that a repeated row is handled as a unit of its own.
    cancelado(5004);
    EXPECT_TRUE(GravaCancelamentoSaidaWms());
    const struct {
        int ctr, status;
    } esperados[] = {{10, 4}, {11, 4}, {20, 2}, {40, 4}, {41, 1}};
    for (const auto& e : esperados) EXPECT_EQ(status(e.ctr), e.status) << e.ctr;
    // The queue ends empty: the order with nothing open, the unknown 5003 and both 5004 rows are
    // all removed.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_CANCELAMENTO_PEND"), 0);
    // One unit of work per queue row, each with both sides committed.
    EXPECT_EQ(conta(erp(), "COMMIT"), 5);
    EXPECT_EQ(conta(wms(), "COMMIT"), 5);
    // 5001: both updates and the queue delete in one commit, ERP first.
    const QStringList e = erp();
    // The first BEGIN belongs to the first queue row, order 5001, and the four entries from it are
    // that order's whole ERP unit.
    const int inicio = e.indexOf("BEGIN");
    EXPECT_EQ(e.mid(inicio, 4),
              (QStringList{"BEGIN", "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 4 Where CD_EMP=1 AND CD_FILIAL = 2 AND CD_CTR =10 AND STS_TRANSF = 0",
                           "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 4 Where CD_EMP=1 AND CD_FILIAL = 2 AND CD_CTR =11 AND STS_TRANSF = 0",
                           "COMMIT"}));
    // Index 0 of the WMS log is the queue SELECT, so the first unit of work starts at index 1.
    EXPECT_EQ(wms().mid(1, 3), (QStringList{"BEGIN", "DELETE FROM SAIDA_WMS_CANCELAMENTO_PEND WHERE PEDIDO = '0005001'", "COMMIT"}));
    // The lookup filters on the unquoted CD_PED_WMS and on status 0, so only open transfers reach
    // an UPDATE. Each UPDATE then repeats the STS_TRANSF = 0 guard.
    EXPECT_EQ(e.filter("Select").first().toStdString(),
              " Select EST_PROD_TRANSF.CD_EMP,  EST_PROD_TRANSF.CD_FILIAL,  EST_PROD_TRANSF.CD_CTR From EST_PROD_TRANSF_EST_WMS_SAI"
              " INNER JOIN EST_PROD_TRANSF ON EST_PROD_TRANSF_EST_WMS_SAI.CD_EMP = EST_PROD_TRANSF.CD_EMP AND "
              " EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL=EST_PROD_TRANSF.CD_FILIAL AND "
              " EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR=EST_PROD_TRANSF.CD_CTR Where EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS =5001"
              " AND EST_PROD_TRANSF.STS_TRANSF =0");
    // The doubly queued order: the second row finds nothing open and deletes nothing more.
    EXPECT_EQ(contaContendo(wms(), "PEDIDO = '0005004'"), 2);
    // A run without failures leaves no log text and clears the info and product labels.
    EXPECT_EQ(log(), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_LENDO_PRODUTO), "");
}

// What the panel shows while the step works, in order: the two phases, each queue row's counter,
// a line per open transfer with the order's number unpadded, the percentage, all cleared at the end.
TEST_F(CancelamentoRessuprimento, PainelMostraAsFasesEOsContadoresPorLinha) {
    transferencia(9, 10, 0);
    transferencia(9, 11, 0);
    transferencia(124, 40, 0);
    transferencia(124, 41, 2);  // not open: no line of its own
    cancelado(9);
    cancelado(123);  // unknown to the ERP
    cancelado(124);
    const QStringList mostrado = mostradoDurante([] { EXPECT_TRUE(GravaCancelamentoSaidaWms()); });
    // Three queue rows give BARRA 0/3 and PERC values of 33, 66 and 100, with 1/3 and 2/3
    // truncated. Order 9 shows two product lines, one for ctr 10 and one for ctr 11. Order 123
    // shows none, and order 124 shows one because ctr 41 has status 2.
    EXPECT_EQ(mostrado.join("\n").toStdString(), QStringList({
        "INF=Consultando retorno de ressuprimentos cancelados no WMS...", "REG=", "BARRA=0/100",
        "BARRA=0/3", "INF=Capturando retorno de ressuprimentos cancelados no WMS...", "REG=",
        "REG=Processando registro.: 1 de 3", "PROD=0", "PROD=Pedido: 9", "PROD=Pedido: 9", "PROD=", "BARRA=1/3", "PERC=33 %",
        "REG=Processando registro.: 2 de 3", "BARRA=2/3", "PERC=66 %",
        "REG=Processando registro.: 3 de 3", "PROD=0", "PROD=Pedido: 124", "PROD=", "BARRA=3/3", "PERC=100 %",
        "BARRA=0/3", "PERC=", "INF=", "REG=", "PROD="}).join("\n").toStdString());
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_CANCELAMENTO_PEND"), 0);
}

TEST_F(CancelamentoRessuprimento, LimiteDoIniEntraComoNumero) {
    // An INI bound that parses as a positive number becomes a numeric WHERE using >=, so order
    // 5000 is still taken and 4999 stays queued. Text, zero, an absent key or extra SQL after the
    // number all leave the filter off, so both orders are taken.
    const struct {
        std::optional<QString> valor;
        QString condicao;
        bool tomaMenor;
    } casos[] = {
        {"5000", " Where PEDIDO >= 5000", false},
        {" 5000.0", " Where PEDIDO >= 5000", false},
        {"abc", "", true},
        {"0", "", true},
        {std::nullopt, "", true},
        {"5000 OR 1=1", "", true},
    };
    for (const auto& c : casos) {
        const std::string nome = c.valor.value_or("<sem chave>").toStdString();
        // Each case starts from empty tables and a cleared recorder, so wms().value(0) is that
        // case's queue SELECT.
        executaErp("DELETE FROM EST_PROD_TRANSF; DELETE FROM EST_PROD_TRANSF_EST_WMS_SAI;");
        executaWms("DELETE FROM SAIDA_WMS_CANCELAMENTO_PEND");
        defineChavesIni({{"Outros Parametros", "Integrar Pedido Maior que", c.valor}});
        transferencia(4999, 1, 0);
        transferencia(5000, 2, 0);
        cancelado(4999);
        cancelado(5000);
        gravador.limpa();
        GravaCancelamentoSaidaWms();
        EXPECT_EQ(naFila(4999), c.tomaMenor ? 0 : 1) << nome;
        EXPECT_EQ(status(1), c.tomaMenor ? 4 : 0) << nome;
        EXPECT_EQ(naFila(5000), 0) << nome;
        EXPECT_EQ(status(2), 4) << nome;
        EXPECT_EQ(wms().value(0).toStdString(), (" Select PEDIDO From SAIDA_WMS_CANCELAMENTO_PEND" + c.condicao).toStdString()) << nome;
    }
}

TEST_F(CancelamentoRessuprimento, AtualizacaoRecusadaDesfazSoOPedidoESegue) {
    transferencia(6001, 10, 0);
    transferencia(6001, 11, 0);
    transferencia(6002, 20, 0);
    cancelado(6001);
    cancelado(6002);
    // Refusing the second UPDATE of order 6001 also rolls back the first one, because both belong
    // to the same unit.
    recusa(Base::Erp, [](const QString& s) { return s.contains("CD_CTR =11"); });
    EXPECT_TRUE(GravaCancelamentoSaidaWms());
    EXPECT_EQ(status(10), 0) << "rolled back with its order";
    EXPECT_EQ(status(11), 0);
    EXPECT_EQ(naFila(6001), 1);
    EXPECT_EQ(status(20), 4) << "the next order is still handled";
    EXPECT_EQ(naFila(6002), 0);
    EXPECT_EQ(log(), "") << "a False result writes no log entry";
    // The queue delete refused: the same.
    gravador.semFalhas();
    recusa(Base::Wms, [](const QString& s) { return s.startsWith("DELETE FROM SAIDA_WMS_CANCELAMENTO_PEND"); });
    GravaCancelamentoSaidaWms();
    EXPECT_EQ(status(10), 0);
    EXPECT_EQ(naFila(6001), 1);
    // With failures cleared, the still-queued order is picked up again. Both transfers reach 4 (4
    // + 4 = 8) and its queue row goes.
    gravador.semFalhas();
    GravaCancelamentoSaidaWms();
    EXPECT_EQ(status(10) + status(11), 8);
    EXPECT_EQ(naFila(6001), 0);
}

TEST_F(CancelamentoRessuprimento, ConsultaQueFalhaDeixaOPedidoNaFila) {
    transferencia(6001, 10, 0);
    transferencia(6002, 20, 0);
    cancelado(6001);
    cancelado(6002);
    // Only the lookup for order 6001 fails. The step treats that as an error for that order rather
    // than an empty result, so the row stays for a later run.
    recusa(Base::Erp, [](const QString& s) { return s.contains("CD_PED_WMS =6001"); });
    GravaCancelamentoSaidaWms();
    EXPECT_EQ(naFila(6001), 1) << "a failed query is no \"nothing open\"";
    EXPECT_EQ(status(10), 0);
    EXPECT_EQ(naFila(6002), 0);
    EXPECT_EQ(status(20), 4);
}

TEST_F(CancelamentoRessuprimento, FaturadaEntreALeituraEAAtualizacaoFicaFaturada) {
    transferencia(6001, 10, 0);
    cancelado(6001);
    // The hook moves every transfer to status 1 as the step's UPDATE is recorded. The test expects
    // the transfer to stay at 1 and the queue row to be deleted anyway.
    gravador.aoRegistrar([this](const GravadorComandos::Registro& r) {
        if (r.base == Base::Erp && r.texto.startsWith("UPDATE EST_PROD_TRANSF")) executaErp("UPDATE EST_PROD_TRANSF SET STS_TRANSF = 1");
    });
    GravaCancelamentoSaidaWms();
    EXPECT_EQ(status(10), 1);
    EXPECT_EQ(naFila(6001), 0);
}

TEST_F(CancelamentoRessuprimento, NumeroDoWmsQueNaoEInteiroEErroDaEtapa) {
    transferencia(6001, 10, 0);
    transferencia(6003, 30, 0);
    cancelado(6001);
    cancelado(6003);
    // A raw insert bypasses the padding in cancelado to put non-numeric text in the queue.
    executaWms("INSERT INTO SAIDA_WMS_CANCELAMENTO_PEND(PEDIDO) VALUES ('60x2')");
    // A malformed number fails the whole step with False. By contrast, a refused statement only
    // abandons its own order and the step still returns True.
    EXPECT_FALSE(GravaCancelamentoSaidaWms());
    EXPECT_EQ(status(10) + status(30), 8) << "committed before";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_WMS_CANCELAMENTO_PEND"), 1) << "the bad one stays queued";
    EXPECT_EQ(log().count("GravaCancelamentoSaidaWms"), 1) << log().toStdString();
    EXPECT_EQ(contaContendo(erp(), "60x2"), 0) << "WMS text never reaches an ERP statement";
}

}  // namespace
