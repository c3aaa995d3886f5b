/*
 * Exercises GravaAmbrelWmsEntRet, the step that moves received items queued in the WMS table
 * ENT_WMS_PEND into the ERP's EST_WMS_ENT_RET. The RetornoEntradas fixture registers orders the
 * ERP knows and counts rows on either side. The command recorder (gravador) lists the SQL sent to
 * each base and can refuse a chosen statement with the integrity error that recusado builds. The
 * tests cover an empty queue, orders skipped but dequeued, item numbering and duplicates, optional
 * columns left out of the insert, and whole-run rollbacks when a delete or an insert fails.
 */
#include "capture/grava_ambrel_wms_ent_ret.h"
#include "shared/painel_principal.h"
#include "platform/os/sistema.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/gravador_comandos.h"
#include "support/teste_etapa.h"
#include "support/interacao_roteirizada.h"
#include "support/semeadura.h"

using bases::Tipo;

namespace {

class RetornoEntradas : public TesteDeEtapa {
protected:
    // Orders absent from EST_WMS_ENT count as unknown to the ERP; they are dequeued and nothing is
    // written for them.
    void conhecido(qint64 pedido) { executaErp(QString("INSERT INTO EST_WMS_ENT(CD_PED_WMS) VALUES (%1)").arg(pedido)); }
    // An empty condition counts every row of the table.
    long long capturados(const QString& c = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET", c); }
    long long naFila(const QString& c = {}) { return contaLinhas(Tipo::Wms, "ENT_WMS_PEND", c); }
    // The error that refused statements raise, so the step sees an ordinary provider failure.
    static db::ErroBanco recusado() { return db::ErroBanco(db::erro::Integridade, db::OrigemProvedor, "recusado"); }

};

TEST_F(RetornoEntradas, SemItensNaoAbreTransacao) {
    // The only queued row is not to be taken, so the step has nothing to capture. It returns
    // false, opens no ERP transaction, leaves the queue row and writes nothing to the info label.
    executaWms(SqlRecebimento(1, 1, "L", 1, "7", "1"));  // FLAG '1': not to be taken
    EXPECT_FALSE(GravaAmbrelWmsEntRet());
    EXPECT_EQ(gravador.textos(Base::Erp).count("BEGIN"), 0);
    EXPECT_EQ(naFila(), 1);
    EXPECT_EQ(Painel().texto(Saida::LBL_INF), "");
}

// Order 1 is unknown to the ERP, and order 2 is known but already has a note in
// EST_NF_ENT_EST_WMS_ENT. Both leave the queue, and neither writes to EST_WMS_ENT_RET or to its
// booking queue.
TEST_F(RetornoEntradas, DesconhecidosEComNotaSaemDaFilaSemEscrever) {
    conhecido(2);
    executaErp("INSERT INTO EST_NF_ENT_EST_WMS_ENT(CD_NF, CD_PED_WMS) VALUES (77, 2)");
    executaWms(SqlRecebimento(1, 1, "L", 1) + SqlRecebimento(1, 2, "L", 1) + SqlRecebimento(2, 1, "L", 3));
    GravaAmbrelWmsEntRet();
    EXPECT_EQ(capturados(), 0);
    EXPECT_EQ(naFila(), 0);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND"), 0);
}

// CD_IT 4 already exists for order 5, so new items continue from it: product 1 gets 5, product 2
// gets 6 and product 3 gets 7. Product 9, lot X is found and not rewritten.
TEST_F(RetornoEntradas, NumeracaoContinuaEDuplicadosNaoReescritos) {
    conhecido(5);
    executaErp("INSERT INTO EST_WMS_ENT_RET(CD_PED_WMS, CD_IT, CD_PROD, LOTE) VALUES (5, 4, 9, 'X')");
    executaWms(SqlRecebimento(5, 9, "X", 1) +          // already captured
               SqlRecebimento(5, 1, " A ", 2.5) +     // new: CD_IT 5
               "INSERT INTO ENT_WMS(PEDIDO, COD_PROD, LOTE, QUANTIDADE_R, FLAG) VALUES (5, 1, ' A ', 9, '0');" +  // same item again
               SqlRecebimento(5, 2, "B", 1) + SqlRecebimento(5, 3, "C'D", 1));
    GravaAmbrelWmsEntRet();
    const auto linhas = executaErp("SELECT CD_IT, CD_PROD, LOTE, QT_PROD, QT_EMB, CD_EMP, CD_BARRA FROM EST_WMS_ENT_RET "
                                   "WHERE CD_PED_WMS = 5 ORDER BY CD_IT");
    ASSERT_EQ(linhas.size(), 4);
    // Row index 1 is product 1: its lot " A " is stored trimmed, and only the first of its two
    // queued rows counts (2.5, not 2.5 + 9).
    EXPECT_EQ(linhas[1][0].toInt(), 5);
    EXPECT_EQ(linhas[1][1].toInt(), 1);
    EXPECT_EQ(linhas[1][2].toString(), "A") << "trimmed";
    EXPECT_DOUBLE_EQ(linhas[1][3].toDouble(), 2.5) << "only the first of two rows of the same item";
    EXPECT_DOUBLE_EQ(linhas[1][4].toDouble(), 6);
    EXPECT_EQ(linhas[1][5].toInt(), 1);
    EXPECT_EQ(linhas[1][6].toString(), "789");
    EXPECT_EQ(linhas[2][0].toInt(), 6);
    // The lot's quote survives the insert intact.
    EXPECT_EQ(linhas[3][2].toString(), "C'D");
    EXPECT_EQ(naFila(), 0);
    // Only the three new items, CD_IT 5 to 7, go to EST_WMS_ENT_RET_PEND.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND", "CD_PED_WMS = 5 AND CD_IT > 4"), 3) << "queued for booking by the ERP";

    // Once captured, a second run finds the queue empty.
    GravaAmbrelWmsEntRet();
    // The pre-existing row plus three new ones; the second run adds nothing because the queue is
    // already empty.
    EXPECT_EQ(capturados(), 4);
}

TEST_F(RetornoEntradas, LoteOuBarraVaziosFicamDeFora) {
    conhecido(6);
    executaWms(SqlRecebimento(6, 1, "", 1, ""));
    GravaAmbrelWmsEntRet();
    QString insercao;
    // The loop keeps the last matching insert, which is the only one here.
    for (const QString& sql : gravador.comandos(Base::Erp))
        if (sql.startsWith("Insert Into EST_WMS_ENT_RET")) insercao = sql;
    // An empty lot and an empty barcode drop LOTE and CD_BARRA from the column list altogether
    // instead of writing empty strings.
    EXPECT_EQ(insercao, "Insert Into EST_WMS_ENT_RET(CD_PED_WMS,CD_IT,CD_PROD,QT_PROD,QT_EMB,DT_CONSD,CD_EMP) "
                        "Values (6,1,1,1,6,GETDATE(),1)");
    EXPECT_EQ(capturados(), 1);
}

// All six orders share one unit of work. Refusing the delete of order 5 rolls back the four orders
// already captured, leaves all six queued, logs nothing and leaves no ERP transaction open.
TEST_F(RetornoEntradas, QuintaExclusaoQueFalhaDesfazTudo) {
    QString sql;
    for (int p = 1; p <= 6; ++p) {
        conhecido(p);
        sql += SqlRecebimento(p, 1, "L", 1);
    }
    executaWms(sql);
    gravador.recusa(GravadorComandos::comandoQue(Base::Wms, [](const QString& s) { return s == "DELETE FROM ENT_WMS_PEND WHERE PEDIDO = 5"; }),
                    recusado());
    GravaAmbrelWmsEntRet();
    EXPECT_EQ(capturados(), 0);
    EXPECT_EQ(naFila(), 6);
    EXPECT_EQ(Painel().texto(Saida::TXT_LOG), "");
    EXPECT_FALSE(G().ConexaoERP().emTransacao());
}

TEST_F(RetornoEntradas, ErroLevantadoDesfazERegistra) {
    conhecido(1);
    conhecido(2);
    executaWms(SqlRecebimento(1, 1, "L", 1) + SqlRecebimento(2, 1, "L", 1));
    // Order 2's insert is refused after order 1 was written. The whole run rolls back, both orders
    // stay queued, and the log gets an entry prefixed with the step's name.
    gravador.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) {
                        return s.startsWith("Insert Into EST_WMS_ENT_RET(CD_PED_WMS,CD_IT,CD_PROD,LOTE,CD_BARRA,QT_PROD,QT_EMB,DT_CONSD,CD_EMP) Values (2,");
                    }),
                    recusado());
    GravaAmbrelWmsEntRet();
    EXPECT_EQ(capturados(), 0);
    EXPECT_EQ(naFila(), 2);
    EXPECT_TRUE(Painel().texto(Saida::TXT_LOG).startsWith("[GravaAmbrelWmsEntRet] - "));
}

}  // namespace
