#include "capture/grava_ambrel_pre_ent_cpl_conf.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"

using bases::Tipo;

namespace {

struct Recebido {
    int produto;
    QString lote;
    double quantidade;
};

class ConferenciaPreEntrada : public TesteDeEtapa {
protected:
    // Order `pedido` of pre-entry `ctr` with what it asked for (product, quantity).
    void pedido(int ctr, qint64 pedido, const QList<std::pair<int, double>>& pedidos, int deposito = 1) {
        QString sql = QString("INSERT OR IGNORE INTO EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, %1, %1);"
                              "INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%2, %3);"
                              "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (%2, 1, %1);")
                          .arg(ctr).arg(pedido).arg(deposito);
        for (const auto& [produto, qt] : pedidos)
            sql += QString("INSERT INTO EST_WMS_ENT_IT(CD_PED_WMS, CD_EMP, CD_PROD, QT_PROD) VALUES (%1, 1, %2, %3);").arg(pedido).arg(produto).arg(qt);
        executaErp(sql);
    }
    // What the WMS received of the order, queued as the capture leaves it.
    void recebe(qint64 pedido, const QList<Recebido>& itens) {
        const int primeiro = valorSql(Tipo::Erp, QString("SELECT IFNULL(MAX(CD_IT), 0) FROM EST_WMS_ENT_RET WHERE CD_PED_WMS = %1").arg(pedido)).toInt();
        QString sql;
        int item = primeiro;
        for (const auto& r : itens) sql += SqlRetornoErp(pedido, ++item, r.produto, r.lote, r.quantidade);
        executaErp(sql);
    }
    void nota(int ctr, int danfe) {
        executaErp(QString("INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA(CD_EMP, CD_CTR_PRE_ENTRADA, CD_CTR) VALUES (1, %1, %2)")
                       .arg(ctr).arg(danfe));
    }
    void roda() {
        gravador.limpa();
        EXPECT_FALSE(GravaAmbrelPreEntCplConf());
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
    }
    long long fila() { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND"); }
    long long conferidos(int ctr) { return contaLinhas(Tipo::Erp, "EST_NF_ENT_PRE_ENTRADA_CPL_CONF", QString("CD_CTR_PRE_ENTRADA = %1").arg(ctr)); }
    long long liberada(int ctr) { return contaLinhas(Tipo::Erp, "EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB", QString("CD_CTR_PRE_ENTRADA = %1").arg(ctr)); }
    QString checkin(int danfe) {
        return linhas(executaErp(QString("SELECT CD_EMP, CD_PROD, QT_IT_CHECK FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL"
                                         " WHERE CD_CTR = %1 ORDER BY CD_PROD").arg(danfe)));
    }
    long long cabecalhos() { return contaLinhas(Tipo::Erp, "EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA"); }
    QString log() { return Painel().texto(Saida::TXT_LOG); }
    InteracaoRoteirizada ui;
};

TEST_F(ConferenciaPreEntrada, SemFilaNaoAbreTransacao) {
    // A requisition's order is not a pre-entry's.
    executaErp("INSERT INTO EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT(CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS) VALUES (1, 2, 7, 40);" +
               SqlRetornoErp(40, 1, 1, "A", 1));
    roda();
    EXPECT_EQ(conta(erp(), "BEGIN"), 0);
    EXPECT_EQ(fila(), 1);
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
}

// Three items of two products, one in two lots: numbered after the highest item, released (the
// earlier release replaced) and checked in with the lots summed.
TEST_F(ConferenciaPreEntrada, ConfereLiberaEFazOCheckin) {
    pedido(500, 50, {{1, 8}, {2, 2}, {3, 1}});
    // Product 3 was conferred and released by an earlier run.
    executaErp("INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF(CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM, CD_PROD, QT_IT_CONF) VALUES (1, 500, 4, 3, 1);"
               "INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB(CD_EMP, CD_CTR_PRE_ENTRADA, CD_USU, DT_CAD) VALUES (1, 500, 9, '2026-01-01');");
    recebe(50, {{1, "A", 5}, {1, "B", 3}, {2, "", 2}});
    nota(500, 880);
    roda();
    EXPECT_EQ(linhas(executaErp("SELECT CD_ITEM, CD_PROD, QT_IT_CONF, IFNULL(NR_LOTE, '-'), IFNULL(DT_VENCTO, '-'), CD_USU, time(DT_CAD) = '00:00:00'"
                                " FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_ITEM > 4 ORDER BY CD_ITEM")).toStdString(),
              "5|1|5|A|-|1|1;6|1|3|B|-|1|1;7|2|2|-|-|1|1");
    EXPECT_EQ(contaComecando(erp(), "Insert Into EST_NF_ENT_PRE_ENTRADA_CPL_CONF(CD_EMP,CD_CTR_PRE_ENTRADA,CD_ITEM,CD_PROD,QT_IT_CONF,DT_VENCTO,"
                                    "CD_USU,DT_CAD) Values (1,500,7,2,2,Null,1,"),
              1)
        << "an empty lot left out";
    EXPECT_EQ(linhas(executaErp("SELECT CD_USU, time(DT_CAD) = '00:00:00' FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_CTR_PRE_ENTRADA = 500")).toStdString(), "1|1");
    EXPECT_EQ(linhas(executaErp("SELECT CD_CTR, CD_USU, CHECKIN_DIVERGENCIA FROM EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA")).toStdString(), "880|1|0");
    EXPECT_EQ(checkin(880).toStdString(), "1|1|8;1|2|2");
    EXPECT_EQ(fila(), 0);
    EXPECT_EQ(conta(erp(), "BEGIN"), 1);
    EXPECT_EQ(conta(erp(), "COMMIT"), 1);
    EXPECT_EQ(log(), "");

    // Released again by a later run with a second order: the release replaced, the header kept,
    // the quantities grown.
    pedido(500, 51, {{1, 2}});
    recebe(51, {{1, "C", 2}});
    roda();
    EXPECT_EQ(liberada(500), 1);
    EXPECT_EQ(cabecalhos(), 1);
    EXPECT_EQ(checkin(880).toStdString(), "1|1|10;1|2|2");
    EXPECT_EQ(conferidos(500), 5);
}

TEST_F(ConferenciaPreEntrada, SemNotaLiberaSemCheckinEDivergenteNemLibera) {
    pedido(500, 50, {{1, 4}});
    recebe(50, {{1, "A", 4}});
    pedido(600, 60, {{1, 4}});
    recebe(60, {{1, "A", 3}});  // short
    nota(600, 990);
    roda();
    EXPECT_EQ(liberada(500), 1);
    EXPECT_EQ(cabecalhos(), 0);
    EXPECT_EQ(liberada(600), 0);
    EXPECT_EQ(checkin(990).toStdString(), "");
    EXPECT_EQ(conferidos(600), 1);
    EXPECT_EQ(fila(), 0) << "the divergent order leaves the queue all the same";
}

// Two orders of one pre-entry in one run: each checked in once, at its own row; an order outside
// the monitored depot stays queued and out of the check-in.
TEST_F(ConferenciaPreEntrada, CheckinSoDoPedidoDaLinhaENoDeposito) {
    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", QString("3")}});
    pedido(500, 50, {{1, 4}}, 3);
    pedido(500, 51, {{2, 6}}, 3);
    pedido(500, 52, {}, 1);  // asked for nothing: received, it shows no divergence until conferred
    recebe(50, {{1, "A", 4}});
    recebe(51, {{2, "A", 6}});
    recebe(52, {{3, "A", 1}});
    nota(500, 880);
    roda();
    EXPECT_EQ(checkin(880).toStdString(), "1|1|4;1|2|6");
    EXPECT_EQ(fila(), 1);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND", "CD_PED_WMS = 52"), 1);
    EXPECT_EQ(conferidos(500), 2);
    EXPECT_EQ(liberada(500), 1);
}

TEST_F(ConferenciaPreEntrada, LoteHostilGravadoComoVeio) {
    pedido(500, 50, {{1, 1}});
    recebe(50, {{1, "X'; DELETE FROM EST_PROD; --", 1}});
    executaErp("INSERT INTO EST_PROD(CD_EMP, CD_PROD) VALUES (1, 1)");
    roda();
    EXPECT_EQ(valorSql(Tipo::Erp, "SELECT NR_LOTE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF").toString(), "X'; DELETE FROM EST_PROD; --");
    EXPECT_EQ(contaComecando(erp(), "Insert Into EST_NF_ENT_PRE_ENTRADA_CPL_CONF("), 1);
    EXPECT_EQ(contaContendo(erp(), "'X''; DELETE FROM EST_PROD; --'"), 1);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD"), 1);
}

// The release reads the monitored depot again. Moved to another depot in the meantime, its re-read
// finds none of the orders just conferred: the conference goes back with the queue whole, rather
// than be committed with its items still queued, to be conferred again by the next run.
TEST_F(ConferenciaPreEntrada, LiberacaoQueNaoAchaOsPedidosConferidosDesfazTudo) {
    // The depot changes in the INI while the conference runs: the release, reading it again, finds
    // none of the orders just conferred, or one more that was never conferred.
    struct Caso {
        const char* nome;
        const char* depositoNaLiberacao;
        const char* leitura;  // the release's depot criterion; none: every depot
    };
    const Caso casos[] = {{"none of them", "3", "EST_WMS_ENT.CD_DEPO_DEST=3"},
                          {"one more, of another depot", "0", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"EST_WMS_ENT", "EST_WMS_ENT_IT", "EST_WMS_ENT_RET", "EST_WMS_ENT_RET_PEND", "EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT",
                              "EST_NF_ENT_PRE_ENTRADA_CPL_CONF", "EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB"})
            executaErp(QString("DELETE FROM %1").arg(t));
        defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", QString("1")}});
        pedido(500, 50, {{1, 4}});
        recebe(50, {{1, "A", 4}});
        pedido(700, 70, {{1, 2}}, 3);
        recebe(70, {{1, "A", 2}});
        const QString deposito = c.depositoNaLiberacao;
        gravador.aoRegistrar([this, deposito](const GravadorComandos::Registro& r) {
            if (r.base == Base::Erp && r.texto.startsWith("Insert Into EST_NF_ENT_PRE_ENTRADA_CPL_CONF("))
                defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", deposito}});
        });
        roda();
        EXPECT_EQ(contaContendo(erp(), "Select DISTINCT RET.CD_PED_WMS"), 1);
        if (c.leitura) EXPECT_EQ(contaContendo(erp(), c.leitura), 1) << "the release read the depot again";
        else EXPECT_EQ(contaContendo(erp(), "CD_DEPO_DEST="), 1) << "the conference's criterion only";
        EXPECT_EQ(conferidos(500), 0);
        EXPECT_EQ(conferidos(700), 0);
        EXPECT_EQ(liberada(500), 0);
        EXPECT_EQ(liberada(700), 0) << "never conferred";
        EXPECT_EQ(fila(), 2);
        EXPECT_EQ(conta(erp(), "COMMIT"), 0);
        EXPECT_EQ(conta(erp(), "ROLLBACK"), 1);
        EXPECT_EQ(log(), "");

        // Back in depot 1, the next run confers the item once; the other depot's order waits.
        gravador.aoRegistrar({});
        defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", QString("1")}});
        roda();
        EXPECT_EQ(conferidos(500), 1);
        EXPECT_EQ(liberada(500), 1);
        EXPECT_EQ(conferidos(700), 0);
        EXPECT_EQ(fila(), 1);
    }
}

// Conference and release are one unit of work: whatever stops it (a refused write, a failed
// delete or check-in update, a check that could not be read) leaves no conference row, no
// release and the whole queue; a raised error is logged, a False result or failed check is not.
TEST_F(ConferenciaPreEntrada, QualquerFalhaDesfazConferenciaELiberacao) {
    struct Caso {
        const char* nome;
        QString recusado;  // an ERP statement refused, containing this
        bool registra;
    };
    const QList<Caso> casos = {
        {"segunda conferência", "Insert Into EST_NF_ENT_PRE_ENTRADA_CPL_CONF(CD_EMP,CD_CTR_PRE_ENTRADA,CD_ITEM,CD_PROD,QT_IT_CONF,NR_LOTE,DT_VENCTO,CD_USU,DT_CAD) Values (1,600,", true},
        {"número do item", "select max(cd_item) as ultcod from est_nf_ent_pre_entrada_cpl_conf where cd_emp = 1 and cd_ctr_pre_entrada = 600", true},
        {"consulta da liberação", "Select DISTINCT RET.CD_PED_WMS", false},
        {"contagem de divergências", "Select Count(1) From V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV Where CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 600", false},
        {"exclusão da liberação anterior", "DELETE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 600", false},
        {"inserção da liberação", "Insert Into EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB(CD_EMP,CD_CTR_PRE_ENTRADA,CD_USU,DT_CAD) Values (1,600,", true},
        {"consulta da nota", "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA Where CD_EMP=1 AND CD_CTR_PRE_ENTRADA=600", false},
        {"consulta do cabeçalho", "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA Where  CD_CTR =990", false},
        {"consulta das quantidades", "Select RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD, RET.QT_PROD, RET.LOTE, RET.CD_IT From EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON     RET.CD_PED_WMS = PEND.CD_PED_WMS     AND RET.CD_IT = PEND.CD_IT  INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON     RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS Where  PRE_ENT.CD_CTR_PRE_ENTRADA=600", false},
        {"consulta da quantidade", "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL Where CD_CTR=990", false},
        {"soma da quantidade", "UPDATE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL SET QT_IT_CHECK = QT_IT_CHECK + 3", false},
        {"exclusão da fila", "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 60", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"EST_WMS_ENT", "EST_WMS_ENT_IT", "EST_WMS_ENT_RET", "EST_WMS_ENT_RET_PEND", "EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT",
                              "EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA", "EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL"})
            executaErp(QString("DELETE FROM %1").arg(t));
        Painel().defineTexto(Saida::TXT_LOG, QString());
        gravador.semFalhas();
        pedido(500, 50, {{1, 4}});
        recebe(50, {{1, "A", 4}});
        nota(500, 880);
        pedido(600, 60, {{1, 3}, {2, 1}});
        recebe(60, {{1, "A", 3}, {2, "B", 1}});
        nota(600, 990);
        // The second pre-entry's quantity adds to an earlier check-in.
        executaErp("INSERT INTO EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL(CD_CTR, CD_EMP, CD_PROD, QT_IT_CHECK) VALUES (990, 1, 1, 1)");
        recusa(Base::Erp, [&](const QString& s) { return s.contains(c.recusado); });
        roda();
        EXPECT_EQ(gravador.falhas(), 1) << erp().join("\n").toStdString();
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_NF_ENT_PRE_ENTRADA_CPL_CONF"), 0);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB"), 0);
        EXPECT_EQ(cabecalhos(), 0);
        EXPECT_EQ(checkin(880).toStdString(), "");
        EXPECT_EQ(checkin(990).toStdString(), "1|1|1");
        EXPECT_EQ(fila(), 3);
        EXPECT_EQ(log().isEmpty(), !c.registra) << log().toStdString();
        // The entry names the step, the release's writes included.
        if (c.registra) {
            EXPECT_TRUE(log().startsWith("[GravaAmbrelPreEntCplConf] - ") && log().contains("\n-2147217873 - recusado"))
                << log().toStdString();
        }
    }
}

}  // namespace
