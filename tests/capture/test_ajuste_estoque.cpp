/*
 * Drives CapturaAjusteEstoqueWms against the ERP and WMS test bases. Each test seeds stock rows,
 * branch and company settings, INI keys and WMS requests through the fixture's helpers, runs the
 * step, then checks the adjustment records, the ERP stock, the requests left and the statements
 * seen by gravador. recusa makes a chosen statement fail so that stops and rollbacks can be
 * checked, and the panel's signals are captured to follow what it shows. Table-driven tests clear
 * the tables they use and the recorder at the start of each case, so nothing carries from one case
 * to the next.
 */
#include "capture/ajuste_estoque_wms.h"
#include "shared/configuracao.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/interacao_roteirizada.h"
#include "support/teste_etapa.h"
#include <QCoreApplication>
#include <map>
#include <optional>

using bases::Tipo;

namespace {

class AjusteEstoque : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // Branch 1 is the WMS branch in every test; all helpers below write company 1.
        Painel().FilialDepositoWms = 1;
    }
    void estoqueErp(int filial, int produto, double qt) {
        executaErp(QString("INSERT INTO EST_PROD_CPL(CD_EMP, CD_FILIAL, CD_PROD, QT_EST) VALUES (1, %1, %2, %3)")
                       .arg(filial).arg(produto).arg(qt));
    }
    // A request for the product and the WMS stock the view answers with.
    void pede(int produto, double qtWms, int motivo = 0) {
        // Each call also adds a WMS stock row, lot "L" plus the product with the product code as
        // text, so calling pede twice would double the WMS quantity. Tests that repeat a request
        // insert only into EstoqueIntegracao.
        executaWms(QString("INSERT INTO EstoqueIntegracao(CODPRODUTO, MOTIVO) VALUES (%1, %2);"
                           "INSERT INTO ESTOQUE(COD_PROD, LOTE, QUANTIDADE) VALUES ('%1', 'L%1', %3)")
                       .arg(produto).arg(motivo).arg(qtWms));
    }
    void configFilial(int filial, const QString& chave, const QString& valor) {
        executaErp(QString("INSERT INTO PRC_FILIAL_CONFIG(CD_EMP, CD_FILIAL, CD_CHAVE, VALOR) VALUES (1, %1, '%2', '%3')")
                       .arg(filial).arg(chave, valor));
    }
    void terceiros() {
        executaErp("INSERT INTO PRC_EMP_CONFIG(CD_EMP, CD_CHAVE, VALOR) VALUES (1, 'CONTROLE_ESTOQUE_POR_TERCEIROS', '1')");
    }
    // std::nullopt is the "sem chave" case of the mode table.
    void modo(std::optional<QString> v) { defineChavesIni({{"Outros Parametros", "Desabilitar Integracao Ajuste", v}}); }
    // Branch 1's depot 100 has the auxiliary deposit 200, which branch `filial` stands for.
    void auxiliar(int produto, int filial) {
        // INSERT OR IGNORE lets several products share depot 100 and auxiliary deposit 200. Only
        // the product link is added each time, so the branch first given for deposit 200 stays.
        executaErp(QString("INSERT OR IGNORE INTO PRC_FILIAL_DEPOSITO(CD_EMP, CD_FILIAL, CD_CTR_DEPO) VALUES (1, 1, 100);"
                           "INSERT OR IGNORE INTO PRC_FILIAL_DEPOSITO_AUXILIAR(CD_EMP, CD_CTR_DEPO, CD_CTR_DEPO_AUX, CD_FILIAL_DEPO_AUX)"
                           " VALUES (1, 100, 200, %2);"
                           "INSERT INTO PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD(CD_EMP, CD_CTR_DEPO_AUX, CD_PROD) VALUES (1, 200, %1)")
                       .arg(produto).arg(filial));
    }
    long long pedidos(int produto) { return contaLinhas(Tipo::Wms, "EstoqueIntegracao", QString("CODPRODUTO = %1").arg(produto)); }
    long long ajustes(int produto) { return contaLinhas(Tipo::Erp, "EST_PROD_IMP", QString("CD_PROD = %1").arg(produto)); }
    double estoque(int filial, int produto) {
        return valorSql(Tipo::Erp, QString("SELECT QT_EST FROM EST_PROD_CPL WHERE CD_FILIAL = %1 AND CD_PROD = %2").arg(filial).arg(produto))
            .toDouble();
    }
    // QT_ANT, QT_IMP, TP_IMP and HIST of the product's adjustment, and the WMS quantity of its twin.
    QVector<QVariant> ajuste(int produto) {
        const auto l = executaErp(QString("SELECT I.QT_ANT, I.QT_IMP, I.TP_IMP, I.HIST, W.QT_EST, I.CD_FILIAL FROM EST_PROD_IMP I"
                                          " JOIN EST_PROD_IMP_AJUSTE_WMS W ON W.CD_EMP = I.CD_EMP AND W.CD_FILIAL = I.CD_FILIAL"
                                          " AND W.CD_IMP = I.CD_IMP AND W.CD_PROD = I.CD_PROD WHERE I.CD_PROD = %1")
                                      .arg(produto));
        // Empty unless exactly one joined row exists, so asserting size 6 also proves a single
        // record with its twin.
        return l.size() == 1 ? l[0] : QVector<QVariant>();
    }
    InteracaoRoteirizada ui;
};

// The INI mode and the branch type choose between adjusting (with a type) and discarding.
TEST_F(AjusteEstoque, ModoETipoDaFilialDecidem) {
    // tpImp is the TP_IMP expected on product 10's record. The cases show a branch type of 4
    // discarding whatever the mode, type 5 with mode 1 giving 4, a mode of 2.4 read as 2, and type
    // -3 passing through.
    const struct {
        const char* nome;
        std::optional<QString> ini;
        const char* tipoFilial;  // nullptr: no row
        int tpImp;               // -99: every request discarded, no transaction
    } casos[] = {
        {"modo 1", "1", nullptr, -99},       {"modo 3", "3", nullptr, -99},     {"modo -1", "-1", nullptr, -99},
        {"tipo 4", "0", "4", -99},           {"tipo 4, modo 2", "2", "4", -99}, {"tipo 5 com modo 1", "1", "5", 4},
        {"modo 2", "2", nullptr, 2},         {"modo 0", "0", nullptr, 0},       {"sem chave", std::nullopt, nullptr, 0},
        {"modo 2.4 arredonda", "2.4", nullptr, 2}, {"tipo -3", "0", "-3", -3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executaErp("DELETE FROM EST_PROD_IMP; DELETE FROM EST_PROD_IMP_AJUSTE_WMS; DELETE FROM EST_PROD_CPL; DELETE FROM PRC_FILIAL_CONFIG");
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        // Cleared per case so that the BEGIN counts below see only this case's statements.
        gravador.limpa();
        modo(c.ini);
        if (c.tipoFilial) configFilial(1, "TIPO_AJUSTE_ESTOQUE_WMS", c.tipoFilial);
        estoqueErp(1, 10, 10);
        pede(10, 7);
        pede(11, 3, 1);  // held back by the WMS
        // The step returns false in every case, whether it adjusted or discarded.
        EXPECT_FALSE(CapturaAjusteEstoqueWms());
        if (c.tpImp == -99) {
            // Discarding removes every request, product 11's held-back one included, without
            // opening a transaction on either base.
            EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
            EXPECT_EQ(ajustes(10), 0);
            EXPECT_EQ(estoque(1, 10), 10);
            EXPECT_EQ(conta(erp(), "BEGIN") + conta(wms(), "BEGIN"), 0);
        } else {
            ASSERT_EQ(ajuste(10).size(), 6);
            EXPECT_EQ(ajuste(10)[2].toInt(), c.tpImp);
            // 10 in the ERP and 7 in the WMS: the stock goes to 7 whatever TP_IMP is recorded.
            EXPECT_EQ(estoque(1, 10), 7);
            EXPECT_EQ(pedidos(10), 0);
            EXPECT_EQ(pedidos(11), 1) << "a held-back request is not taken";
        }
    }
}

TEST_F(AjusteEstoque, EstoqueProprioVaiAQuantidadeDoWms) {
    estoqueErp(1, 10, 10);
    estoqueErp(1, 11, 5);
    estoqueErp(1, 12, 10);
    pede(10, 7);
    // A second request for 10 without a second WMS stock row; ajuste returning six values below
    // shows it yields one record.
    executaWms("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (10)");  // asked twice: one answer
    pede(11, 5);
    pede(12, 7.5);
    CapturaAjusteEstoqueWms();
    const auto a = ajuste(10);
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0].toDouble(), 10);
    // QT_IMP is the WMS quantity minus QT_ANT: 7 - 10 = -3, and for product 12, 7.5 - 10 = -2.5.
    EXPECT_EQ(a[1].toDouble(), -3);
    EXPECT_EQ(a[3].toString(), "AJUSTE ESTOQUE WMS") << "the data model's text, no trailing blank";
    EXPECT_EQ(a[4].toDouble(), 7);
    EXPECT_EQ(estoque(1, 10), 7);
    EXPECT_EQ(ajustes(11), 0) << "no difference, nothing written";
    EXPECT_EQ(ajuste(12)[1].toDouble(), -2.5);
    EXPECT_EQ(ajuste(12)[4].toDouble(), 7.5);
    EXPECT_EQ(estoque(1, 12), 7.5);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
    // Exactly one procedure call with product 10's arguments, although 10 was asked twice.
    EXPECT_EQ(conta(erp(), "EXEC P_EST_PROD_EXTRATO_CALC 1,1,0,1,10,1"), 1);
    EXPECT_EQ(contaContendo(erp(), "QT_EST + -3"), 1);
    EXPECT_EQ(contaContendo(erp(), "QT_EST + -2.5"), 1);
    // The records of 10 and 12 take CD_IMP 1 and 2; product 11 takes no number.
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT GROUP_CONCAT(CD_IMP) FROM EST_PROD_IMP ORDER BY CD_IMP").toString(), "1,2");
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_LENDO_PRODUTO), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_NR_REGISTRO), "");

    // Asked again, the stock is already there: only the request goes.
    executaWms("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (10)");
    // The ERP already holds the WMS's 7, so no second record is written, but the request is still
    // deleted.
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(ajustes(10), 1);
    EXPECT_EQ(pedidos(10), 0);
}

TEST_F(AjusteEstoque, EstoqueDeTerceirosSoRegistraUmaVez) {
    terceiros();
    estoqueErp(1, 10, 10);
    estoqueErp(1, 11, 5);
    pede(10, 7.5);
    pede(11, 5);
    CapturaAjusteEstoqueWms();
    // With outside parties' stock the record gets TP_IMP 0 and the ERP stock stays at 10.
    EXPECT_EQ(ajuste(10)[1].toDouble(), -2.5);
    EXPECT_EQ(ajuste(10)[2].toInt(), 0);
    EXPECT_EQ(ajuste(10)[4].toDouble(), 7.5);
    EXPECT_EQ(estoque(1, 10), 10) << "the stock of outside parties is not touched";
    ASSERT_EQ(ajuste(11).size(), 6);
    // Unlike own stock, an equal quantity still gets a record, with QT_IMP 0.
    EXPECT_EQ(ajuste(11)[1].toDouble(), 0) << "a zero record";
    EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
    // The same answer again (a repeat after a death before the WMS commit): no second record.
    executaWms("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (10)");
    // Same WMS quantity as the one recorded: the request goes and no record is added.
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(ajustes(10), 1);
    EXPECT_EQ(pedidos(10), 0);
    // A new WMS quantity is a new movement.
    executaWms("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (10); UPDATE ESTOQUE SET QUANTIDADE = 4 WHERE COD_PROD = '10'");
    // Quantity 4 differs from the recorded 7.5, so a second record follows.
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(ajustes(10), 2);
}

TEST_F(AjusteEstoque, DepositoMonitoradoEAuxiliares) {
    estoqueErp(7, 20, 9);
    estoqueErp(1, 21, 9);
    auxiliar(20, 7);
    pede(20, 4);
    pede(21, 4);
    // With depot 5 monitored, neither product 20 (branch 7 through deposit 200) nor product 21
    // (branch 1) is handled.
    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "5"}});
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(pedidos(20), 1) << "branch 7 is not the monitored depot";
    EXPECT_EQ(pedidos(21), 1);
    EXPECT_EQ(ajustes(20) + ajustes(21), 0);
    EXPECT_EQ(Painel().DepositoMonitorado, 5);

    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "0"}});
    CapturaAjusteEstoqueWms();
    // With the key at 0 both are adjusted, product 20 under branch 7, its auxiliary deposit's
    // branch.
    EXPECT_EQ(ajuste(20)[5].toInt(), 7) << "the auxiliary deposit's branch";
    EXPECT_EQ(estoque(7, 20), 4);
    EXPECT_EQ(estoque(1, 21), 4);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
}

// With a monitored depot the step's mode comes from that branch's type, not the WMS branch's.
// Product 20 stands for depot 5 (an auxiliary deposit); 21 is of branch 1 and skipped.
TEST_F(AjusteEstoque, DepositoMonitoradoDaOTipoDaEtapa) {
    // tipoDeposito is branch 5's type and tipoFilialWms is branch 1's; only branch 5's type
    // decides, as the second case shows.
    const struct {
        const char* nome;
        const char* ini;
        const char* tipoDeposito;   // branch 5; nullptr: no row
        const char* tipoFilialWms;  // branch 1
        int tpImp;                  // -99: every request discarded, no transaction
    } casos[] = {
        {"tipo 4 no depósito", "0", "4", nullptr, -99},
        {"tipo 4 só na filial do WMS", "0", nullptr, "4", 0},
        {"tipo 5 no depósito com modo 1", "1", "5", nullptr, 4},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executaErp("DELETE FROM EST_PROD_IMP; DELETE FROM EST_PROD_IMP_AJUSTE_WMS; DELETE FROM EST_PROD_CPL; DELETE FROM PRC_FILIAL_CONFIG;"
                   "DELETE FROM PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD");
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        gravador.limpa();
        defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", "5"}, {"Outros Parametros", "Desabilitar Integracao Ajuste", c.ini}});
        if (c.tipoDeposito) configFilial(5, "TIPO_AJUSTE_ESTOQUE_WMS", c.tipoDeposito);
        if (c.tipoFilialWms) configFilial(1, "TIPO_AJUSTE_ESTOQUE_WMS", c.tipoFilialWms);
        auxiliar(20, 5);
        estoqueErp(5, 20, 9);
        estoqueErp(1, 21, 9);
        pede(20, 4);
        pede(21, 4);
        CapturaAjusteEstoqueWms();
        if (c.tpImp == -99) {
            EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
            EXPECT_EQ(ajustes(20) + ajustes(21), 0);
            EXPECT_EQ(conta(erp(), "BEGIN") + conta(wms(), "BEGIN"), 0);
        } else {
            ASSERT_EQ(ajuste(20).size(), 6);
            EXPECT_EQ(ajuste(20)[2].toInt(), c.tpImp);
            // The record carries branch 5; product 21, of branch 1, keeps its request and gets no
            // record.
            EXPECT_EQ(ajuste(20)[5].toInt(), 5);
            EXPECT_EQ(estoque(5, 20), 4);
            EXPECT_EQ(pedidos(20), 0);
            EXPECT_EQ(pedidos(21), 1);
            EXPECT_EQ(ajustes(21), 0);
        }
    }
}

// The procedure runs with no time-out and the ERP's time-out is 60 again right after it. Every
// routine sets its own before its statement, so only what runs in between can tell: the yield at
// the start of the stock lookup (first thing after the procedure with outside parties' stock) runs
// a call posted at the procedure.
TEST_F(AjusteEstoque, ProcedimentoSemTempoLimite) {
    terceiros();
    estoqueErp(1, 10, 10);
    pede(10, 7);
    // Starting at 30 rules out that the 60 seen later is a value left over from before the step.
    G().ConexaoERP().defineTempoLimite(30);
    QList<int> noProcedimento, depois;
    // At the procedure's statement, note the time-out then in force and post a call that reads it
    // again at the next processing of events.
    gravador.aoRegistrar([&](const GravadorComandos::Registro& r) {
        if (r.base != Base::Erp || !r.texto.startsWith("EXEC P_EST_PROD_EXTRATO_CALC")) return;
        noProcedimento << G().ConexaoERP().tempoLimite();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { depois << G().ConexaoERP().tempoLimite(); }, Qt::QueuedConnection);
    });
    CapturaAjusteEstoqueWms();
    // The callback captures locals by reference, so it is removed before they go out of scope.
    gravador.aoRegistrar({});
    EXPECT_EQ(noProcedimento, QList<int>{0});
    EXPECT_EQ(depois, QList<int>{60});
    EXPECT_EQ(ajustes(10), 1);
}

TEST_F(AjusteEstoque, SemLinhaDeEstoqueRegistraEApagaOPedido) {
    // No EST_PROD_CPL row for product 30: no record, the request deleted and the failure logged
    // with its product.
    pede(30, 6);
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(ajustes(30), 0);
    EXPECT_EQ(pedidos(30), 0);
    const QString log = Painel().texto(Saida::TXT_LOG);
    EXPECT_TRUE(log.contains("[GravaAmbrelWmsSai]")) << log.toStdString();
    EXPECT_TRUE(log.contains("99999 - Produto não cadastrado na filial 1")) << log.toStdString();
    EXPECT_TRUE(log.contains(" Prod.: 30")) << log.toStdString();
}

// A stop commits the products before it; of the stopping product only a complete adjustment.
TEST_F(AjusteEstoque, ParadaNoTerceiroProduto) {
    // vez counts matches from 0. Product 3's adjustment survives only when deleting its request
    // fails; that request then stays with product 4's.
    const struct {
        const char* nome;
        Base base;
        const char* comando;
        int vez;  // which statement that matches, from 0
        bool terceiroAjustado;
    } casos[] = {
        {"exclusao do pedido", Base::Wms, "CODPRODUTO=3", 0, true},
        {"estoque", Base::Erp, "UPDATE EST_PROD_CPL", 2, false},
        {"leitura do estoque", Base::Erp, "EST_PROD_CPL.CD_PROD= 3", 0, false},
        {"deposito auxiliar", Base::Erp, "p.CD_PROD = 3", 0, false},
        // Read once before the loop and once per product: the fourth read is product 3's.
        {"tipo da filial", Base::Erp, "PRC_FILIAL_CONFIG", 3, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executaErp("DELETE FROM EST_PROD_IMP; DELETE FROM EST_PROD_IMP_AJUSTE_WMS; DELETE FROM EST_PROD_CPL;"
                   "DELETE FROM PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD");
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        gravador.limpa();
        // Depot rows exist but are linked only to product 99, which is never requested, so
        // products 1 to 4 have no auxiliary deposit.
        auxiliar(99, 1);
        for (int p = 1; p <= 4; ++p) {
            estoqueErp(1, p, 10);
            pede(p, p);
        }
        const QString alvo = c.comando;
        // The vez-th matching statement on that base is refused, which stops the step at product
        // 3.
        recusa(c.base, [&](const QString& s) { return s.contains(alvo); }, c.vez);
        CapturaAjusteEstoqueWms();
        // The WMS quantity equals the product number, so adjusted stocks read 1, 2, 3 and an
        // untouched one stays 10.
        EXPECT_EQ(estoque(1, 1), 1);
        EXPECT_EQ(estoque(1, 2), 2);
        EXPECT_EQ(ajustes(1) + ajustes(2), 2);
        EXPECT_EQ(ajustes(3), c.terceiroAjustado ? 1 : 0) << "a failed adjustment leaves nothing behind";
        EXPECT_EQ(estoque(1, 3), c.terceiroAjustado ? 3 : 10);
        EXPECT_EQ(ajustes(4), 0);
        EXPECT_EQ(pedidos(1) + pedidos(2), 0);
        EXPECT_EQ(pedidos(3) + pedidos(4), 2);
        // Every EST_PROD_IMP record has its twin in EST_PROD_IMP_AJUSTE_WMS: nothing is left half
        // written.
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_IMP_AJUSTE_WMS"), ajustes(1) + ajustes(2) + ajustes(3) + ajustes(4));
        EXPECT_FALSE(Painel().texto(Saida::TXT_LOG).contains("não cadastrado"));
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
    }
}

// A product whose own branch has type 4 (an auxiliary deposit's branch) stops the step before
// anything of it is written; the product before it is committed, its and later requests stay.
TEST_F(AjusteEstoque, TipoQuatroDaFilialDoProdutoPara) {
    // Branch 7 has type 4, and product 2 belongs to it through deposit 200.
    configFilial(7, "TIPO_AJUSTE_ESTOQUE_WMS", "4");
    auxiliar(2, 7);
    estoqueErp(1, 1, 10);
    estoqueErp(7, 2, 10);
    estoqueErp(1, 3, 10);
    for (int p = 1; p <= 3; ++p) pede(p, p);
    CapturaAjusteEstoqueWms();
    EXPECT_EQ(estoque(1, 1), 1);
    EXPECT_EQ(ajustes(1), 1);
    EXPECT_EQ(pedidos(1), 0);
    EXPECT_EQ(estoque(7, 2), 10);
    EXPECT_EQ(ajustes(2) + ajustes(3), 0);
    EXPECT_EQ(estoque(1, 3), 10);
    EXPECT_EQ(pedidos(2) + pedidos(3), 2);
    // Product 2 got as far as its procedure, with branch 7, but not as far as reading its stock;
    // product 3 never started.
    EXPECT_EQ(contaContendo(erp(), "P_EST_PROD_EXTRATO_CALC 1,7,0,1,2,1"), 1);
    EXPECT_EQ(contaContendo(erp(), "EST_PROD_CPL.CD_PROD= 2"), 0) << "stopped before reading its stock";
    // The prefix also matches "Insert Into EST_PROD_IMP_AJUSTE_WMS", so the 2 are product 1's
    // record and its twin.
    EXPECT_EQ(contaComecando(erp(), "Insert Into EST_PROD_IMP"), 2) << "product 1's two records only";
    EXPECT_EQ(contaContendo(erp(), "P_EST_PROD_EXTRATO_CALC 1,1,0,1,3,1"), 0);
    // Product 2's savepoint undone, the unit of work committed on both sides.
    EXPECT_EQ(contaComecando(erp(), "ROLLBACK TO"), 1);
    EXPECT_EQ(conta(erp(), "COMMIT"), 1);
    EXPECT_EQ(conta(wms(), "COMMIT"), 1);
    EXPECT_EQ(conta(erp(), "ROLLBACK") + conta(wms(), "ROLLBACK"), 0);
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
    EXPECT_FALSE(G().ConexaoWMS().emTransacao());
}

// The WMS may list a product twice in one answer: one record, in both variants. The stand-in view
// groups by product, so this test's WMS lists each request instead.
TEST_F(AjusteEstoque, ProdutoListadoDuasVezesUmRegistro) {
    // The replacement view gives one row per request, each with the product's summed WMS stock, so
    // a product asked twice appears twice.
    executaWms("DROP VIEW vwEstoqueIntegracao;"
               "CREATE VIEW vwEstoqueIntegracao AS SELECT R.CODPRODUTO AS CodProduto,"
               " (SELECT SUM(E.QUANTIDADE) FROM ESTOQUE E WHERE E.COD_PROD = CAST(R.CODPRODUTO AS TEXT)) AS QtdEstoque,"
               " IFNULL(R.MOTIVO, 0) AS motivo FROM EstoqueIntegracao R");
    for (const bool deTerceiros : {false, true}) {
        SCOPED_TRACE(deTerceiros ? "terceiros" : "próprio");
        executaErp("DELETE FROM EST_PROD_IMP; DELETE FROM EST_PROD_IMP_AJUSTE_WMS; DELETE FROM EST_PROD_CPL");
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        if (deTerceiros) terceiros();
        estoqueErp(1, 10, 10);
        estoqueErp(1, 11, 5);
        pede(10, 7);
        executaWms("INSERT INTO EstoqueIntegracao(CODPRODUTO) VALUES (10)");
        pede(11, 2);
        // Confirms the view really lists product 10 twice before the step runs.
        ASSERT_EQ(valorSql(Tipo::Wms, "SELECT COUNT(*) FROM vwEstoqueIntegracao WHERE CodProduto = 10").toInt(), 2);
        CapturaAjusteEstoqueWms();
        EXPECT_EQ(ajustes(10), 1);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_IMP_AJUSTE_WMS", "CD_PROD = 10"), 1);
        // Outside parties' stock stays at 10; own stock goes to 7.
        EXPECT_EQ(estoque(1, 10), deTerceiros ? 10 : 7);
        EXPECT_EQ(ajustes(11), 1) << "the product after it still handled";
        EXPECT_EQ(contaLinhas(Tipo::Wms, "EstoqueIntegracao"), 0);
    }
}

// A failed lookup before the loop changes nothing.
TEST_F(AjusteEstoque, ConsultaAntesDoLacoQueFalhaNaoMudaNada) {
    // Each target is one ERP lookup made before the loop over the requests.
    for (const char* alvo : {"CONTROLE_ESTOQUE_POR_TERCEIROS", "TOP 1 D.CD_EMP", "TIPO_AJUSTE_ESTOQUE_WMS"}) {
        SCOPED_TRACE(alvo);
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        gravador.limpa();
        modo("1");  // would discard every request
        estoqueErp(1, 40, 10);
        pede(40, 2);
        recusa(Base::Erp, [&](const QString& s) { return s.contains(alvo); });
        CapturaAjusteEstoqueWms();
        // The request is still there and no BEGIN was sent, so the step stopped at the failed
        // lookup rather than discarding under mode 1.
        EXPECT_EQ(pedidos(40), 1);
        EXPECT_EQ(conta(erp(), "BEGIN"), 0);
        // The ERP stock is not cleared at the top of the loop, so it is cleared here.
        executaErp("DELETE FROM EST_PROD_CPL");
    }
}

// The value read decides the flag; the registration lookups after it do not hide or fake a failure.
TEST_F(AjusteEstoque, BuscaConfiguracaoMostraSoAFalhaDaLeitura) {
    ASSERT_EQ(contaLinhas(Tipo::Erp, "GLB_FRMS", "NM_FRM = 'FRM_VORTELO'"), 1) << "a known form: the lookups run";
    configFilial(1, "TIPO_AJUSTE_ESTOQUE_WMS", "5");
    // Refusing the read of the value itself gives "" and sets UltimaConsultaFalhou.
    recusa(Base::Erp, [](const QString& s) { return s.contains("PRC_FILIAL_CONFIG"); });
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 1, 1), "");
    EXPECT_TRUE(G().UltimaConsultaFalhou);
    gravador.limpa();
    // Refusing only the form registration lookups still gives the stored "5" and leaves the flag
    // unset.
    recusa(Base::Erp, [](const QString& s) { return s.contains("GLB_FRMS"); });
    EXPECT_EQ(BuscaConfiguracao("FRM_VORTELO", "TIPO_AJUSTE_ESTOQUE_WMS", 1, 1), "5");
    EXPECT_FALSE(G().UltimaConsultaFalhou);
}

// What the panel shows while the step runs, label by label as it is written: the two phrases, the
// product counter in LBL_LENDO_PRODUTO, never a row counter in LBL_NR_REGISTRO, the percentage per
// product, everything emptied at the end, a stop included.
TEST_F(AjusteEstoque, StatusEContadorDuranteACaptura) {
    const QString consultando = "Consultando retorno de entradas no WMS...", capturando = "Capturando inventário no WMS...";
    // Each list holds the texts written to that label, in order; barra holds value/maximum for
    // each change of the progress bar.
    const struct {
        const char* caso;
        const char* modoIni;
        int produtos;        // requests for products 1..n
        bool paraNoSegundo;  // product 2's branch has type 4
        QStringList inf, registro, lendo, perc, barra;  // barra: value/maximum of the progress bar, from 0/100
    } casos[] = {
        {"modo que descarta", "1", 2, false, {consultando, ""}, {"", ""}, {}, {""}, {"0/100", "0/100"}},
        {"sem resposta do WMS", "0", 0, false, {consultando, ""}, {"", ""}, {}, {""}, {"0/100", "0/100"}},
        {"tres produtos",
         "0",
         3,
         false,
         {consultando, capturando, ""},
         {"", "", ""},
         {"Lendo produto.: 1", "Lendo produto.: 2", "Lendo produto.: 3", "", ""},
         {"33 %", "66 %", "100 %", ""},
         {"0/100", "0/3", "1/3", "2/3", "3/3", "0/3"}},
        {"parada no segundo",
         "0",
         3,
         true,
         {consultando, capturando, ""},
         {"", "", ""},
         {"Lendo produto.: 1", "Lendo produto.: 2", "", ""},
         {"33 %", ""},
         {"0/100", "0/3", "1/3", "0/3"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        executaErp("DELETE FROM EST_PROD_IMP; DELETE FROM EST_PROD_IMP_AJUSTE_WMS; DELETE FROM EST_PROD_CPL; DELETE FROM PRC_FILIAL_CONFIG;"
                   "DELETE FROM PRC_FILIAL_DEPOSITO_AUXILIAR_EST_PROD");
        executaWms("DELETE FROM EstoqueIntegracao; DELETE FROM ESTOQUE");
        modo(QString(c.modoIni));
        if (c.paraNoSegundo) {
            configFilial(7, "TIPO_AJUSTE_ESTOQUE_WMS", "4");
            auxiliar(2, 7);
        }
        for (int p = 1; p <= c.produtos; ++p) {
            estoqueErp(c.paraNoSegundo && p == 2 ? 7 : 1, p, 10);
            pede(p, p);
        }
        // Set before connecting, so the first "0/100" in barra comes from the step itself, and
        // "anterior" lets the test see the label emptied.
        Painel().defineProgresso(0, 100);
        Painel().defineTexto(Saida::LBL_INFO_INTEGRA_AJUSTE, "anterior");
        std::map<Saida, QStringList> textos;
        QStringList barra;
        const auto ligacao = QObject::connect(&Painel(), &PainelPrincipal::textoMudou,
                                              [&](Saida s, const QString& t) { textos[s] << t; });
        const auto ligacaoBarra = QObject::connect(&Painel(), &PainelPrincipal::progressoMudou, [&](int valor, int maximo) {
            barra << QString("%1/%2").arg(valor).arg(maximo);
        });
        CapturaAjusteEstoqueWms();
        QObject::disconnect(ligacao);
        QObject::disconnect(ligacaoBarra);
        EXPECT_EQ(textos[Saida::LBL_INF].join(" | ").toStdString(), c.inf.join(" | ").toStdString());
        EXPECT_EQ(textos[Saida::LBL_NR_REGISTRO].join(" | ").toStdString(), c.registro.join(" | ").toStdString());
        EXPECT_EQ(textos[Saida::LBL_LENDO_PRODUTO].join(" | ").toStdString(), c.lendo.join(" | ").toStdString());
        // The percentage per product is truncated: 1/3 shows "33 %" and 2/3 shows "66 %".
        EXPECT_EQ(textos[Saida::LBL_PERC].join(" | ").toStdString(), c.perc.join(" | ").toStdString());
        EXPECT_EQ(textos[Saida::LBL_INFO_INTEGRA_AJUSTE], QStringList{""});
        // For three products the bar goes 0/3, 1/3, 2/3, 3/3 and back to 0/3; a stop at the second
        // product returns to 0/3 right after 1/3.
        EXPECT_EQ(barra.join(" | ").toStdString(), c.barra.join(" | ").toStdString());
        EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
    }
}

}  // namespace
