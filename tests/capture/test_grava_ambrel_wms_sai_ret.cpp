/*
 * Tests GravaAmbrelWmsSaiRet. The step takes orders queued in SAIDA_WMS_PEND whose audit has been
 * quiet long enough by the WMS server's clock, writes their separated items into the ERP's
 * EST_WMS_SAI_RET, copies product weights from the WMS dictionary into EST_PROD, and dequeues each
 * order. The SeparacaoRessuprimento fixture pins the server clock, pads WMS order numbers with a
 * seven-digit mask and seeds a known ERP user 7. The tests read back both databases and the
 * recorded statements to check the age cutoff, the ini lower bound, the columns and warnings
 * written, and what a failing query, insert, delete or commit leaves behind for each order.
 */
#include "capture/grava_ambrel_wms_sai_ret.h"
#include "shared/estado.h"
#include "shared/painel_principal.h"
#include "support/gravador_comandos.h"
#include "support/semeadura.h"
#include "support/teste_etapa.h"
#include <optional>

using bases::Tipo;

namespace {

class SeparacaoRessuprimento : public TesteDeEtapa {
protected:
    void SetUp() override {
        TesteDeEtapa::SetUp();
        // WMS order numbers are sent as zero-padded text of this width, so 6001 becomes '0006001'.
        Painel().MascaraPedidoWms = "0000000";
        // The WMS server's clock, set apart from the workstation's.
        G().ConexaoWMS().defineRelogio([this] { return servidor; });
        // User 7 exists in the ERP; separations by any other user are logged as unknown and
        // written with CD_USU 1.
        executaErp("INSERT INTO GLB_USU(CD_USU, NM_USU) VALUES (7, 'JOAO');");
    }
    // An audit time `segundos` before the server's now, as an SQL literal.
    QString antes(int segundos) const { return "'" + servidor.addSecs(-segundos).toString("yyyy-MM-dd HH:mm:ss") + "'"; }
    // Marks an order as known to the ERP; unknown orders are dequeued without item rows.
    void conhecido(qint64 pedido) { executaErp(QString("INSERT INTO EST_WMS_SAI(CD_PED_WMS) VALUES (%1)").arg(pedido)); }
    // ERP products of company 1, their weights unknown, and the WMS dictionary's weights in grams.
    void produtos(const QList<int>& codigos, double peso = 1500) {
        // The ERP rows start with weight 9 so that overwriting is visible. The default 1500 g in
        // TBPRODUTO is expected to arrive as 1.5.
        for (int p : codigos) {
            executaErp(
                QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, PESO_PROD_VD_LIQ, PESO_PROD_VD) VALUES (1, %1, 9, 9)").arg(p));
            executaWms(QString("INSERT INTO TBPRODUTO(CDPRODUTO, PESO) VALUES (%1, %2)").arg(p).arg(peso));
        }
    }
    // The default age of 600 s is well past the three-minute cutoff, so plain separations are
    // taken on the first run.
    void separado(qint64 pedido, const QList<ItemSeparado>& itens, int segundos = 600) {
        executaWms(SqlSeparacao(pedido, itens, antes(segundos)));
    }
    long long capturados(const QString& c = {}) { return contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET", c); }
    // True while any queue row for the order remains.
    bool naFila(qint64 pedido) { return contaLinhas(Tipo::Wms, "SAIDA_WMS_PEND", QString("PEDIDO = %1").arg(pedido)) > 0; }
    QString log() const { return Painel().texto(Saida::TXT_LOG); }
    // Keeps the recorded statements of one base that contain the fragment anywhere.
    QStringList comandosCom(Base b, const QString& trecho) const { return gravador.comandos(b).filter(trecho); }

    // Tests move this clock forward to age the audit rows without touching the workstation's
    // clock.
    QDateTime servidor{QDate(2026, 12, 14), QTime(9, 0, 0)};
};

TEST_F(SeparacaoRessuprimento, SoTomaPedidoComAuditoriaQuietaHaMaisDeTresMinutosNoRelogioDoServidor) {
    // The workstation runs ten minutes ahead: only the server's clock counts.
    agora = servidor.addSecs(600);
    struct Caso {
        qint64 pedido;
        int segundos;
        bool tomado, tomadoDepois;  // at this run, and at one 61 s later
    };
    // The cutoff is strictly more than 180 s: 181 is taken now, and 180 is not. After 61 s more,
    // 120 becomes 181, so all four are taken on the second run.
    const Caso casos[] = {{1, 120, false, true}, {2, 179, false, true}, {3, 180, false, true}, {4, 181, true, true}};
    for (const auto& c : casos) {
        conhecido(c.pedido);
        separado(c.pedido, {ItemSeparado{}}, c.segundos);
    }
    // An old audit row and a fresh one; no audit at all; audit but no separated rows.
    conhecido(5);
    // Order 5's newest audit row is 30 s old and decides, despite the 600 s row. Order 6 has no
    // audit row, and order 7 has an audit row but no separated rows.
    separado(5, {ItemSeparado{}}, 600);
    executaWms("INSERT INTO SaidaPendenteAuditoria(CodPedido, DATAHORA) VALUES (5, " + antes(30) +
               ");"
               "INSERT INTO SAIDA_WMS_PEND(PEDIDO) VALUES (6);"
               "INSERT INTO SAIDA_WMS(PEDIDO, COD_PROD, LOTE, QUANTIDADE_E, USUARIO) VALUES (6, 1, 'L1', 2, 7);"
               "INSERT INTO SAIDA_WMS_PEND(PEDIDO) VALUES (7);"
               "INSERT INTO SaidaPendenteAuditoria(CodPedido, DATAHORA) VALUES (7, " +
               antes(600) + ");");
    conhecido(6);
    conhecido(7);

    EXPECT_TRUE(GravaAmbrelWmsSaiRet());
    for (const auto& c : casos) {
        EXPECT_EQ(!naFila(c.pedido), c.tomado) << c.segundos << " s";
        EXPECT_EQ(capturados(QString("CD_PED_WMS = %1").arg(c.pedido)), c.tomado ? 1 : 0) << c.segundos << " s";
    }
    // Ages every audit by 61 s for the second run.
    servidor = servidor.addSecs(61);
    GravaAmbrelWmsSaiRet();
    for (const auto& c : casos) EXPECT_EQ(!naFila(c.pedido), c.tomadoDepois) << c.segundos << " s, 61 s later";
    EXPECT_TRUE(naFila(5)) << "its newest audit row is 91 s old";
    EXPECT_TRUE(naFila(6)) << "no audit row: never";
    EXPECT_TRUE(naFila(7)) << "no separated rows: never";
    // One item row for each of orders 1 to 4, and none for 5, 6 or 7.
    EXPECT_EQ(capturados(), 4);
}

// The ini bound is read as a number. "05000" gives 5000, while non-numeric text, zero or a missing
// key add no condition. A number followed by more text is rejected whole, so none of that text
// reaches the WMS query.
TEST_F(SeparacaoRessuprimento, LimiteDoIniEntraComoNumero) {
    struct Caso {
        std::optional<QString> valor;
        QString condicao;  // in the order query; "" for none
        bool tomaMenor;
    };
    const Caso casos[] = {
        {"5000", "Where SAIDA_WMS.PEDIDO >= 5000", false},
        {"05000", "Where SAIDA_WMS.PEDIDO >= 5000", false},
        {"abc", "", true},
        {"0", "", true},
        {std::nullopt, "", true},
        {"5000;DELETE FROM SAIDA_WMS_PEND", "", true},
    };
    for (const auto& c : casos) {
        const std::string nome = c.valor.value_or("<sem chave>").toStdString();
        // Each case starts from empty tables so that counts cover only its three orders.
        executaErp("DELETE FROM EST_WMS_SAI_RET; DELETE FROM EST_WMS_SAI;");
        executaWms("DELETE FROM SAIDA_WMS_PEND; DELETE FROM SAIDA_WMS; DELETE FROM SaidaPendenteAuditoria;");
        defineChavesIni({{"Outros Parametros", "Integrar Pedido Maior que", c.valor}});
        for (qint64 p : {4999, 5000, 5001}) {
            conhecido(p);
            separado(p, {ItemSeparado{}});
        }
        // Cleared so the query and delete counts below come only from this run.
        gravador.limpa();
        GravaAmbrelWmsSaiRet();
        EXPECT_EQ(naFila(4999), !c.tomaMenor) << nome;
        EXPECT_FALSE(naFila(5000)) << nome;
        EXPECT_FALSE(naFila(5001)) << nome;
        const QString consulta = comandosCom(Base::Wms, "Select DISTINCT SAIDA_WMS.PEDIDO").value(0);
        if (c.condicao.isEmpty())
            EXPECT_FALSE(consulta.contains(" Where ")) << nome << ": " << consulta.toStdString();
        else
            EXPECT_TRUE(consulta.endsWith(c.condicao)) << nome << ": " << consulta.toStdString();
        // One delete per dequeued order: three when 4999 is taken too, otherwise two. The text
        // appended to the ini value never turns into a statement of its own.
        EXPECT_EQ(comandosCom(Base::Wms, "DELETE").size(), c.tomaMenor ? 3 : 2) << nome << ": only the queue rows, one by one";
    }
}

TEST_F(SeparacaoRessuprimento, GravaItensPesosEAvisos) {
    conhecido(6001);
    produtos({11, 12, 13});
    executaErp(
        "INSERT INTO EST_PROD(CD_EMP, CD_PROD, PESO_PROD_VD_LIQ, PESO_PROD_VD) VALUES (1, 14, 9, 9),"
        " (2, 11, 9, 9)");  // 14: not in the WMS dictionary; company 2 left alone
    // Seeded fields in order: product, lot, quantity, volume, fabrication and expiry dates, user.
    // "<null>" means SQL NULL and "" means no date.
    ItemSeparado semLote{11, "<null>", 4, "<null>", "", "2027-03-01 00:00:00", 57};
    ItemSeparado aspas{12, "L'1 --", 2.5, "1", "2026-01-10 00:00:00", "", 57};
    ItemSeparado volume1{13, " B ", 3, "1"};
    volume1.usuario = 57;
    // The same product and lot in a second volume; only the first volume's quantity, 3, is
    // written.
    ItemSeparado volume2 = volume1;
    volume2.volume = "2";
    volume2.quantidade = 4;
    // Product 14 has no TBPRODUTO row, so its weights are set to 0.
    ItemSeparado semPeso{14, "C", 1, "3"};
    semPeso.usuario = 57;
    separado(6001, {semLote, aspas, volume1, volume2, semPeso});

    EXPECT_TRUE(GravaAmbrelWmsSaiRet());
    const auto linhas = executaErp(
        "SELECT CD_IT, CD_PROD, LOTE, QT_PROD, DT_FABR, DT_VENCTO, QT_EMB, CD_EMP, QT_VOLUME,"
        " DT_CONSD IS NOT NULL, CD_USU FROM EST_WMS_SAI_RET WHERE CD_PED_WMS = 6001 ORDER BY CD_IT");
    // Four rows, CD_IT 1 to 4, because the two volumes of product 13 collapse into one.
    ASSERT_EQ(linhas.size(), 4);
    const QStringList lotes = {"ND", "L'1 --", "B", "C"};
    const QList<int> produtosEsperados = {11, 12, 13, 14};
    const QList<double> quantidades = {4, 2.5, 3, 1};
    const QList<double> volumes = {1, 1, 1, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linhas[i][0].toInt(), i + 1);
        EXPECT_EQ(linhas[i][1].toInt(), produtosEsperados[i]);
        EXPECT_EQ(linhas[i][2].toString(), lotes[i]) << "trimmed, ND for none";
        EXPECT_DOUBLE_EQ(linhas[i][3].toDouble(), quantidades[i]) << "the first of two volumes only";
        EXPECT_DOUBLE_EQ(linhas[i][6].toDouble(), 1);
        EXPECT_EQ(linhas[i][7].toInt(), 1);
        EXPECT_DOUBLE_EQ(linhas[i][8].toDouble(), volumes[i]) << "a null volume is 1";
        EXPECT_TRUE(linhas[i][9].toBool());
        EXPECT_EQ(linhas[i][10].toInt(), 1) << "user 57 is unknown to the ERP";
    }
    EXPECT_TRUE(linhas[0][4].isNull()) << "no fabrication date: left out";
    EXPECT_TRUE(linhas[0][5].toString().startsWith("2027-03-01"));
    EXPECT_TRUE(linhas[1][4].toString().startsWith("2026-01-10"));
    EXPECT_TRUE(linhas[1][5].isNull());
    // The WMS total is 4 + 2.5 + 3 + 4 + 1 = 14.5 and the ERP total is 10.5, so the totals warning
    // is logged, yet the order still commits and leaves the queue.
    EXPECT_FALSE(naFila(6001)) << "committed despite the totals warning";

    const auto pesos = executaErp(
        "SELECT CD_EMP, CD_PROD, PESO_PROD_VD_LIQ, PESO_PROD_VD FROM EST_PROD ORDER BY CD_EMP, CD_PROD");
    // Ordered by company and product: (1,11), (1,12) and (1,13) take 1.5, (1,14) takes 0, and
    // (2,11) keeps 9.
    ASSERT_EQ(pesos.size(), 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(pesos[i][2].toDouble(), 1.5) << pesos[i][1].toInt();
        EXPECT_DOUBLE_EQ(pesos[i][3].toDouble(), 1.5) << pesos[i][1].toInt();
    }
    EXPECT_DOUBLE_EQ(pesos[3][2].toDouble(), 0) << "missing in TBPRODUTO";
    EXPECT_DOUBLE_EQ(pesos[3][3].toDouble(), 0);
    EXPECT_DOUBLE_EQ(pesos[4][2].toDouble(), 9) << "another company's product";
    // Items run in order 11, 12, 13, 13, 14, and the weight update fires only when the product
    // changes, giving four updates.
    EXPECT_EQ(comandosCom(Base::Erp, "UPDATE EST_PROD").size(), 4) << "once per product change";

    const QString entrada = log();
    EXPECT_TRUE(entrada.contains("[GravaAmbrelWmsSaiRet] - ")) << entrada.toStdString();
    // The unknown-user entry carries the plain order number and an empty last SQL.
    EXPECT_TRUE(entrada.contains("\r\nUsuário 57 não encontrado no ambrel. Pedido do WMS número: 6001.\r\nÚltima SQL = \r\n"))
        << entrada.toStdString();
    EXPECT_TRUE(entrada.contains("[SAIDA_WMS=>EST_WMS_SAI_RET] - "));
    EXPECT_TRUE(
        entrada.contains("\r\nQuantidade de produtos invalida entre o WMS e o Ambrel pedido  0006001\r\n"
                         "Última SQL = DELETE FROM SAIDA_WMS_PEND WHERE PEDIDO = '0006001'\r\n"))
        << entrada.toStdString();

    // The WMS is addressed with the padded number; the stand-in's numeric columns would match a
    // number of any width, so the statements themselves are what shows it.
    EXPECT_EQ(comandosCom(Base::Wms, "SAIDA_WMS.PEDIDO = '0006001' GROUP BY").size(), 1);
    // The WMS statements carry the padded order as a quoted string.
    EXPECT_EQ(comandosCom(Base::Wms, "QUANTIDADE_E > 0 AND PEDIDO='0006001'").size(), 1);
    EXPECT_TRUE(comandosCom(Base::Erp, "0006001").isEmpty()) << "ERP keys are plain";
    // The lot's single quote is doubled inside the ERP insert.
    EXPECT_EQ(comandosCom(Base::Erp, "Values (6001,2,12,'L''1 --',2.5,").size(), 1) << "the lot's quote doubled";

    // Queued again: every item is found again, only the weights are written.
    executaErp("UPDATE EST_PROD SET PESO_PROD_VD = 9");
    executaWms("INSERT INTO SAIDA_WMS_PEND(PEDIDO) VALUES ('0006001')");
    gravador.limpa();
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados(), 4);
    // Every item is found already captured, so no insert is issued.
    EXPECT_TRUE(comandosCom(Base::Erp, "Insert Into").isEmpty());
    // The existence check matches the lot with its quote doubled too.
    EXPECT_EQ(comandosCom(Base::Erp, "AND LOTE = 'L''1 --'").size(), 1);
    EXPECT_DOUBLE_EQ(valorSql(Tipo::Erp, "SELECT PESO_PROD_VD FROM EST_PROD WHERE CD_EMP = 1 AND CD_PROD = 12").toDouble(), 1.5);
    EXPECT_FALSE(naFila(6001));
}

TEST_F(SeparacaoRessuprimento, UsuarioConhecidoETotaisIguaisSemAviso) {
    conhecido(30);
    produtos({1});
    // User 7 is known and both totals are 7, so nothing is logged. Product 1 appears twice in a
    // row but is updated once.
    separado(30, {ItemSeparado{1, "A", 5}, ItemSeparado{1, "B", 2}});
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados("CD_USU = 7"), 2);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(comandosCom(Base::Erp, "UPDATE EST_PROD").size(), 1) << "one product, one update";
}

TEST_F(SeparacaoRessuprimento, PedidoDesconhecidoSaiDaFilaComPesosEAviso) {
    // With this five-digit mask, order 40 is padded to '00040' in both the delete and the log
    // text.
    Painel().MascaraPedidoWms = "00000";  // the run's setting decides the width
    produtos({1});
    separado(40, {ItemSeparado{}});
    // The order is unknown to the ERP: nothing is written and it is dequeued, but the weights are
    // still copied and the totals warning compares ERP 0 with WMS 1.
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados(), 0);
    EXPECT_FALSE(naFila(40));
    EXPECT_DOUBLE_EQ(valorSql(Tipo::Erp, "SELECT PESO_PROD_VD_LIQ FROM EST_PROD WHERE CD_PROD = 1").toDouble(), 1.5);
    EXPECT_TRUE(log().contains("Ambrel pedido  00040\r\nÚltima SQL = DELETE FROM SAIDA_WMS_PEND WHERE PEDIDO = '00040'\r\n"))
        << "ERP total 0: " << log().toStdString();
}

// A failed check is no answer: the order's unit of work ends rolled back, nothing logged, and the
// queue keeps it; a clean run then captures it once.
TEST_F(SeparacaoRessuprimento, ConsultaQueFalhaDesfazOPedido) {
    struct Caso {
        const char* nome;
        Base base;
        QString trecho;
    };
    // Each case makes one query fail: the captured-item check, the known-order check, the user
    // lookup, or either total.
    const Caso casos[] = {
        {"já capturado", Base::Erp, "From EST_WMS_SAI_RET Where CD_PED_WMS =50 AND CD_PROD = 2"},
        {"pedido conhecido", Base::Erp, "From EST_WMS_SAI Where"},
        {"usuário", Base::Erp, "From GLB_USU"},
        {"total do ERP", Base::Erp, "ISNULL(SUM(QT_PROD),0)"},
        {"total do WMS", Base::Wms, "ISNULL(SUM(QUANTIDADE_E),0)"},
    };
    conhecido(50);
    produtos({1, 2});
    separado(50, {ItemSeparado{1, "A", 1}, ItemSeparado{2, "A", 1}});
    for (const auto& c : casos) {
        // Clears the previous case's failure before arming the next one.
        gravador.semFalhas();
        conecta();  // a failed lookup leaves its link closed
        // Only the statement containing this case's fragment fails.
        gravador.corta(GravadorComandos::comandoQue(c.base, [&](const QString& s) { return s.contains(c.trecho); }));
        GravaAmbrelWmsSaiRet();
        EXPECT_EQ(capturados(), 0) << c.nome;
        EXPECT_TRUE(naFila(50)) << c.nome;
        EXPECT_EQ(log(), "") << c.nome;
        EXPECT_FALSE(G().ConexaoERP().emTransacao()) << c.nome;
        EXPECT_FALSE(G().ConexaoWMS().emTransacao()) << c.nome;
        // No error dialog is raised for the operator.
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0) << c.nome;
    }
    gravador.semFalhas();
    // A run without failures captures both items once and dequeues the order.
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados(), 2);
    EXPECT_FALSE(naFila(50));
}

// ERP first: a WMS commit that fails leaves the rows committed and the order queued; the next run
// finds every item captured and only dequeues it.
TEST_F(SeparacaoRessuprimento, FalhaEntreOsCommitsNaoGravaDuasVezes) {
    conhecido(60);
    produtos({1, 2});
    separado(60, {ItemSeparado{1, "A", 1}, ItemSeparado{2, "B", 1}});
    // Only the WMS commit fails, and it comes after the ERP commit.
    gravador.recusa(GravadorComandos::quando([](const GravadorComandos::Registro& r) {
        return r.base == Base::Wms && r.operacao == GravadorComandos::Operacao::Confirmacao;
    }));
    // The step reports failure: the ERP rows stay committed while the queue row remains.
    EXPECT_FALSE(GravaAmbrelWmsSaiRet());
    EXPECT_EQ(capturados(), 2);
    EXPECT_TRUE(naFila(60));
    EXPECT_TRUE(log().startsWith("[GravaAmbrelWmsSaiRet] - "));
    gravador.semFalhas();
    // The rerun finds CD_IT 1 and 2 already present, so it only dequeues; the count stays at two,
    // with no duplicates.
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados(), 2);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_SAI_RET", "CD_PED_WMS = 60 AND CD_IT IN (1, 2)"), 2);
    EXPECT_FALSE(naFila(60));
}

// A refused insert is an error of the step: the current order rolls back and stays queued, the
// orders committed before stay committed.
TEST_F(SeparacaoRessuprimento, InsercaoRecusadaDesfazSoOPedidoCorrente) {
    for (qint64 p : {70, 71}) {
        conhecido(p);
        separado(p, {ItemSeparado{1, "A", 1}, ItemSeparado{2, "A", 1}});
    }
    produtos({1, 2});
    // Order 70 is processed first and commits. The refused insert is order 71's second item, so
    // its first item rolls back with it.
    gravador.recusa(GravadorComandos::comandoQue(Base::Erp, [](const QString& s) {
        return s.startsWith(
            "Insert Into EST_WMS_SAI_RET(CD_PED_WMS,CD_IT,CD_PROD,LOTE,QT_PROD,DT_FABR,DT_VENCTO,QT_EMB,CD_EMP,QT_VOLUME,DT_CONSD,CD_USU) Values (71,2,");
    }));
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados("CD_PED_WMS = 70"), 2);
    EXPECT_EQ(capturados("CD_PED_WMS = 71"), 0);
    EXPECT_FALSE(naFila(70));
    EXPECT_TRUE(naFila(71));
    EXPECT_TRUE(log().startsWith("[GravaAmbrelWmsSaiRet] - "));
}

// A queue delete that reports failure rolls the order back; the totals are still weighed.
TEST_F(SeparacaoRessuprimento, ExclusaoQueFalhaDesfazEAindaAvisa) {
    conhecido(80);
    // A single item with quantity 0 makes both totals 0.
    separado(80, {ItemSeparado{1, "A", 0}});
    gravador.recusa(
        GravadorComandos::comandoQue(Base::Wms, [](const QString& s) { return s.startsWith("DELETE FROM SAIDA_WMS_PEND"); }));
    GravaAmbrelWmsSaiRet();
    EXPECT_EQ(capturados(), 0);
    EXPECT_TRUE(naFila(80));
    // The first log entry is the totals check, which still runs even though the queue delete is
    // refused and the order rolls back.
    EXPECT_TRUE(log().startsWith("[SAIDA_WMS=>EST_WMS_SAI_RET] - ")) << "both totals 0";
}

}  // namespace
