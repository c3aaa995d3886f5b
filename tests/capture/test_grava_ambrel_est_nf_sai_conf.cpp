/*
 * Tests GravaAmbrelEstNFSaiConf, which books WMS returns of orders linked to transfer requisitions
 * into ERP stock. pedido queues an order's return lines under a requisition of branch 2. A run
 * takes the queued orders of the monitored depot inside one transaction. For each order it sums
 * the lots per product, adds that sum to the destination branch's stock, writes a TP_IMP 5
 * movement under a new CD_IMP and a link row, and then deletes the order from the pending queue. A
 * failure in any order rolls back the whole run and leaves the queue whole; raised errors are
 * written to the panel log. The run also reports status and progress on the panel.
 */
#include "capture/grava_ambrel_est_nf_sai_conf.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"
#include <QRegularExpression>

using bases::Tipo;

namespace {

// Products 1..4 bought in the whole-only unit, 5 in the fractional one, all with 10 in stock in
// branch 1; product 6 has no stock row there.
class EntradasRequisicao : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        executaErp(SqlUnidades() + SqlEstoque(1, 4, 1, 10, 1) + SqlEstoque(5, 5, 1, 10, 2) +
                   "INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD, CD_UN_CP) VALUES (1, 6, 'SEM ESTOQUE', 2)");
    }
    // A received order of requisition `req` of branch 2, its items queued.
    void pedido(qint64 numero, int req, const QList<std::pair<int, double>>& itens, int deposito = 1, int destino = 1) {
        // INSERT OR IGNORE lets a second order of the same requisition share its row; CD_USU 7 is
        // the user the movement rows later carry.
        QString sql = QString("INSERT INTO EST_WMS_ENT(CD_PED_WMS, CD_DEPO_DEST) VALUES (%1, %2);"
                              "INSERT OR IGNORE INTO EST_PROD_REQ_TRANSF_LIB(CD_EMP, CD_FILIAL, CD_REQ, CD_FILIAL_DEST, CD_USU) "
                              "VALUES (1, 2, %3, %4, 7);"
                              "INSERT INTO EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT(CD_EMP, CD_FILIAL, CD_REQ, CD_PED_WMS) VALUES (1, 2, %3, %1);")
                          .arg(numero).arg(deposito).arg(req).arg(destino);
        // Return lines are numbered from 1 in each order and given lots L1, L2 and so on, so that
        // every line is a separate pending row.
        int item = 0;
        for (const auto& [produto, qt] : itens) {
            ++item;
            sql += SqlRetornoErp(numero, item, produto, QString("L%1").arg(item), qt);
        }
        executaErp(sql);
        gravador.limpa();
    }
    // The number of return lines of one order still waiting in the pending queue.
    long long naFila(qint64 pedido) { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND", QString("CD_PED_WMS = %1").arg(pedido)); }
    double estoque(int produto, int filial = 1) {
        return valorSql(Tipo::Erp, QString("SELECT QT_EST FROM EST_PROD_CPL WHERE CD_FILIAL = %1 AND CD_PROD = %2").arg(filial).arg(produto))
            .toDouble();
    }
    // Movements written by this step, which carry TP_IMP 5.
    long long movimentos() { return contaLinhas(Tipo::Erp, "EST_PROD_IMP", "TP_IMP = 5"); }
    // Nothing of the run stayed: stock as seeded, no movement or link, the queue whole.
    void nadaFicou(long long fila) {
        EXPECT_EQ(movimentos(), 0);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP"), 0);
        // Five seeded rows of 10 each make 50.
        EXPECT_EQ(valorSql(Tipo::Erp, "SELECT SUM(QT_EST) FROM EST_PROD_CPL").toDouble(), 50);
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND"), fila);
        // The run must never leave the connection inside a transaction.
        EXPECT_FALSE(G().ConexaoERP().emTransacao());
    }
    QString log() { return Painel().texto(Saida::TXT_LOG); }
    InteracaoRoteirizada ui;
};

// The order is linked to a pre-entry and not to a requisition, so the run returns False without
// BEGIN, leaves the order queued and sets no panel label.
TEST_F(EntradasRequisicao, SemPedidoNaFilaNaoAbreTransacao) {
    // A supplier pre-entry's order is not this step's.
    executaErp("INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT(CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (30, 1, 500);" +
               SqlRetornoErp(30, 1, 1, "A", 4));
    gravador.limpa();
    EXPECT_FALSE(GravaAmbrelEstNFSaiConf());
    EXPECT_EQ(conta(erp(), "BEGIN"), 0);
    EXPECT_EQ(naFila(30), 1);
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
    EXPECT_EQ(Painel().texto(Saida::LBL_NR_REGISTRO), "");
}

TEST_F(EntradasRequisicao, LotesSomadosPorProdutoSobUmMovimento) {
    // The lots 5 + 3 of each product are summed to 8. Both products share CD_IMP 1, since branch 1
    // has no earlier movement, with QT_ANT 0, the requisition's user 7 and a DT_CAD without time;
    // the stock becomes 10 + 8 = 18.
    pedido(10, 70, {{1, 5}, {1, 3}, {2, 5}, {2, 3}});
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(linhas(executaErp("SELECT CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_ANT, QT_IMP, CD_USU, HIST, TP_IMP, TP_EST,"
                                " time(DT_CAD) = '00:00:00' FROM EST_PROD_IMP ORDER BY CD_PROD")).toStdString(),
              "1|1|1|1|0|8|7|Entrada por requisição de transferencia via WMS|5|0|1;"
              "1|1|1|2|0|8|7|Entrada por requisição de transferencia via WMS|5|0|1")
        << "without time";
    EXPECT_EQ(linhas(executaErp("SELECT CD_EMP, CD_FILIAL_ORIG, CD_REQ, CD_PROD, CD_IMP, CD_FILIAL_DEST, QT_IT_CHECK"
                                " FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP ORDER BY CD_PROD")).toStdString(),
              "1|2|70|1|1|1|8;1|2|70|2|1|1|8");
    EXPECT_DOUBLE_EQ(estoque(1), 18);
    EXPECT_DOUBLE_EQ(estoque(2), 18);
    EXPECT_EQ(naFila(10), 0);
    EXPECT_EQ(conta(erp(), "BEGIN"), 1);
    EXPECT_EQ(conta(erp(), "COMMIT"), 1);
    // The movement is written with its date as a literal, so only the part before the date is
    // compared.
    EXPECT_EQ(contaComecando(erp(), "Insert Into EST_PROD_IMP(CD_EMP,CD_FILIAL,CD_IMP,CD_PROD,QT_ANT,QT_IMP,CD_USU,DT_CAD,HIST,TP_IMP,TP_EST)"
                                    " Values (1,1,1,1,0,8,7,'"),
              1);
    EXPECT_EQ(log(), "");
    // Product by product the stock, then the movement, then its link, as written; the queue last.
    QStringList escritas;
    for (QString s : erp())
        if (s.startsWith("UPDATE ") || s.startsWith("Insert Into ") || s.startsWith("DELETE "))
            escritas << s.replace(QRegularExpression("'\\d\\d/\\d\\d/\\d{4}'"), "'<data>'");
    const QString movimento =
        "Insert Into EST_PROD_IMP(CD_EMP,CD_FILIAL,CD_IMP,CD_PROD,QT_ANT,QT_IMP,CD_USU,DT_CAD,HIST,TP_IMP,TP_EST) "
        "Values (1,1,1,%1,0,8,7,'<data>','Entrada por requisição de transferencia via WMS',5,0)";
    const QString vinculo =
        "Insert Into EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP(CD_EMP,CD_FILIAL_ORIG,CD_REQ,CD_PROD,CD_IMP,"
        "CD_FILIAL_DEST,QT_IT_CHECK) Values (1,2,70,%1,1,1,8)";
    const QString estoque = "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 8 Where  CD_PROD = %1 AND CD_FILIAL = 1 AND CD_EMP = 1";
    EXPECT_EQ(escritas.join("\n").toStdString(),
              QStringList({estoque.arg(1), movimento.arg(1), vinculo.arg(1), estoque.arg(2), movimento.arg(2), vinculo.arg(2),
                           "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS=10"})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(Painel().texto(Saida::LBL_NR_REGISTRO), "") << "cleared at the end";
    // Booked once: the next run finds nothing.
    gravador.limpa();
    // The queue was emptied, so the second run opens no transaction and the movement count stays
    // at 2.
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(conta(erp(), "BEGIN"), 0);
    EXPECT_EQ(movimentos(), 2);
}

// Two orders with three return lines in all. The percentage is per line and truncated (1/3 gives
// 33, 2/3 gives 66), the order number is zero-padded to six digits but never cut, and the progress
// maximum is the line count, 3.
TEST_F(EntradasRequisicao, StatusPorPedidoEProgressoPorLinha) {
    pedido(10, 70, {{1, 1}, {2, 1}});
    pedido(1234567, 71, {{3, 1}});
    QStringList textos;
    QList<int> maximos;
    QObject::connect(&Painel(), &PainelPrincipal::textoMudou, [&](Saida s, const QString& t) {
        if (s == Saida::LBL_INF || s == Saida::LBL_NR_REGISTRO || s == Saida::LBL_PERC) textos << t;
    });
    QObject::connect(&Painel(), &PainelPrincipal::progressoMudou, [&](int, int maximo) { maximos << maximo; });
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(textos.join(" | ").toStdString(),
              "Consultando retorno de entradas de transferencia por requisição pendentes de processamento... |  | "
              "Processando entradas por requisição retornadas no Ambrel... |  | Validando pedido WMS.: 000010 | 33 % | "
              "Validando pedido WMS.: 000010 | 66 % | Validando pedido WMS.: 1234567 | 100 % |  |  | ");
    EXPECT_TRUE(maximos.contains(3));
}

// The highest CD_IMP in branch 1 is 41; branch 2's 90 is ignored. Order 11 takes 42, and both
// products of order 12 take 43.
TEST_F(EntradasRequisicao, CadaPedidoTomaOProximoNumeroDaFilial) {
    executaErp("INSERT INTO EST_PROD_IMP(CD_EMP, CD_FILIAL, CD_IMP, CD_PROD, QT_IMP, TP_IMP) VALUES (1, 1, 41, 3, 1, 0), (1, 2, 90, 3, 1, 0)");
    pedido(11, 71, {{1, 2}});
    pedido(12, 72, {{2, 1}, {5, 0.75}});
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(linhas(executaErp("SELECT CD_IMP, CD_PROD FROM EST_PROD_IMP WHERE TP_IMP = 5 ORDER BY CD_IMP, CD_PROD")).toStdString(), "42|1;43|2;43|5");
    EXPECT_DOUBLE_EQ(estoque(5), 10.75) << "a fraction of a fractional unit";
}

// Two orders of one requisition stay apart, whatever order the rows come in: one number each.
TEST_F(EntradasRequisicao, DoisPedidosDaMesmaRequisicao) {
    // The rows are read ordered by branch, requisition and order, so order 20 takes CD_IMP 1
    // (three products, sum 6) and order 21 takes 2 (two products, sum 2). Product 1 ends at 10 + 2
    // + 1 = 13, and each order is deleted from the queue on its own.
    pedido(21, 75, {{3, 1}, {1, 1}});
    pedido(20, 75, {{1, 2}, {2, 2}, {3, 2}});
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(linhas(executaErp("SELECT L.CD_IMP, COUNT(*), SUM(L.QT_IT_CHECK) FROM EST_PROD_REQ_TRANSF_LIB_ITENS_ENT_EST_PROD_IMP L"
                                " GROUP BY L.CD_IMP ORDER BY L.CD_IMP")).toStdString(),
              "1|3|6;2|2|2");
    EXPECT_EQ(contaContendo(erp(), "Order By REQ_LIB.CD_FILIAL, REQ_LIB.CD_REQ, RET.CD_PED_WMS"), 1);
    EXPECT_EQ(contaComecando(erp(), "DELETE FROM EST_WMS_ENT_RET_PEND"), 2);
    EXPECT_DOUBLE_EQ(estoque(1), 13);
}

// With depot 3 monitored only order 13 is booked; order 14, for depot 1, stays queued and product
// 2 stays at 10.
TEST_F(EntradasRequisicao, SoODepositoMonitorado) {
    defineChavesIni({{"Outros Parametros", "CdDeposMonitorar", QString("3")}});
    pedido(13, 73, {{1, 1}}, 3);
    pedido(14, 74, {{2, 1}}, 1);
    GravaAmbrelEstNFSaiConf();
    EXPECT_EQ(naFila(13), 0);
    EXPECT_EQ(naFila(14), 1);
    EXPECT_DOUBLE_EQ(estoque(1), 11);
    EXPECT_DOUBLE_EQ(estoque(2), 10);
}

// Whatever stops the second order takes the first one's entries back: everything stays queued.
TEST_F(EntradasRequisicao, FalhaNoSegundoPedidoDesfazTudo) {
    struct Caso {
        const char* nome;
        QList<std::pair<int, double>> segundo;
        QString recusado;  // an ERP statement refused, beginning so
        QString registro;  // how the log entry begins, "" for none
    };
    // A fraction of product 3 logs 9999 and the missing stock row of product 6 logs 3021. A
    // refused queue delete, stock update or unit query gives no log entry, while a refused
    // movement insert logs the database's own number and text.
    const QList<Caso> casos = {
        {"fração de unidade inteira", {{2, 1}, {3, 2.5}}, {}, "9999 - Produto não poderá ser movimentado fracionado,"},
        {"sem linha de estoque", {{6, 1}}, {}, "3021 - "},
        {"exclusão da fila", {{2, 1}}, "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS=16", ""},
        {"alteração do estoque", {{2, 1}}, "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 1 Where  CD_PROD = 2", ""},
        {"consulta da unidade", {{2, 1}}, " Select EST_PROD_UN_MED.TP_UN From EST_PROD_UN_MED, EST_PROD Where EST_PROD_UN_MED.CD_EMP = "
                                          "EST_PROD.CD_EMP AND EST_PROD_UN_MED.CD_CTR_UN = EST_PROD.CD_UN_CP AND EST_PROD_UN_MED.CD_EMP =1 AND EST_PROD.CD_PROD =2", ""},
        {"inserção do movimento", {{2, 1}}, "Insert Into EST_PROD_IMP(CD_EMP,CD_FILIAL,CD_IMP,CD_PROD,QT_ANT,QT_IMP,CD_USU,DT_CAD,HIST,TP_IMP,TP_EST) Values (1,1,2,2,", "-2147217873 - recusado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears the previous case's orders; stock and movements need no reset because each case
        // expects them rolled back.
        executaErp("DELETE FROM EST_WMS_ENT_RET; DELETE FROM EST_WMS_ENT_RET_PEND; DELETE FROM EST_WMS_ENT;"
                   " DELETE FROM EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT; DELETE FROM EST_PROD_REQ_TRANSF_LIB");
        Painel().defineTexto(Saida::TXT_LOG, QString());
        gravador.semFalhas();
        pedido(15, 76, {{1, 4}});
        // The first order would book cleanly, so the case checks that the second order's failure
        // takes it back too.
        pedido(16, 77, c.segundo);
        if (!c.recusado.isEmpty()) recusa(Base::Erp, [&](const QString& s) { return s.startsWith(c.recusado); });
        GravaAmbrelEstNFSaiConf();
        // The queue keeps the first order's one line plus every line of the second.
        nadaFicou(1 + c.segundo.size());
        if (c.registro.isEmpty()) {
            EXPECT_EQ(log(), "");
        } else {
            // The log entry names the step and puts the error on the next line.
            EXPECT_TRUE(log().startsWith("[GravaAmbrelEstNFSaiConf] - ") && log().contains("\n" + c.registro)) << log().toStdString();
        }
        if (!c.recusado.isEmpty()) {
            EXPECT_EQ(gravador.falhas(), 1) << erp().join("\n").toStdString();
        }
        // One rollback for the whole run, whatever failed.
        EXPECT_EQ(conta(erp(), "ROLLBACK"), 1);
    }
}

}  // namespace
