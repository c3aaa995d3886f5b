/*
 * Drives the stored procedures, views, trigger and table function in the ERP and WMS SQLite files
 * through db::Conexao, using the statement texts the program sends. ObjetosBases opens one
 * connection to each file once TesteComBases has prepared them, and points both clocks at its
 * `agora` field, so timestamps written by the bodies are predictable and moving `agora` forward
 * between calls tells those calls apart. Free helpers build the inbound sending's UNION ALL query
 * and flatten recordsets to "a|b;c|d" text, which the tests compare with expected strings. Derived
 * fixtures seed rows in SetUp and wrap each procedure call in a transaction. The last plan test
 * bypasses the connections and asks SQLite directly how each statement would run.
 */
#include "databases/criacao_bases.h"
#include "platform/db/conexao.h"
#include "support/bases_teste.h"
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

// The stored procedures, views, trigger and table function of the stand-in databases, driven
// with the statement texts the program sends, through its own data-access layer.

using bases::Tipo;

namespace {

// Puts the read-uncommitted prefix and a trailing COMMIT around one statement, giving the same
// three-part text the program sends; the tests read the wrapped SELECT's rows from the recordset
// the connection returns.
QString semBloqueio(const QString& sql) {
    return QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; ") + sql + QStringLiteral(";COMMIT;");
}

// The inbound sending's source query: one SELECT per enabled kind of order, joined by UNION ALL.
enum class TipoEntrada { Fornecedor, TransferenciaNota, TransferenciaRequisicao, TelaEstoque };

// All four kinds share the item, header, product and pending-queue joins and differ only in the
// document column and in the join that ties a WMS order to its source. A lot-less item reads as
// 'ND', and the barcode is the highest of the product's codes or '' when it has none. For example,
// product 123 seeded with two codes yields the later one, 7890000000024, in the expected row.
QString selectEntrada(TipoEntrada tipo, int deposito) {
    QString documento, juncao;
    switch (tipo) {
    case TipoEntrada::Fornecedor:
        documento = "PRE_ENT.NR_NF";
        juncao = " INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_WMS ON EST_WMS_ENT.CD_PED_WMS = PRE_WMS.CD_PED_WMS"
                 " INNER JOIN EST_NF_ENT_PRE_ENTRADA PRE_ENT ON PRE_WMS.CD_EMP = PRE_ENT.CD_EMP AND"
                 " PRE_WMS.CD_CTR_PRE_ENTRADA = PRE_ENT.CD_CTR_PRE_ENTRADA";
        break;
    case TipoEntrada::TransferenciaNota:
        documento = "EST_NF_SAI.NF_NF AS NR_NF";
        juncao = " INNER JOIN EST_NF_SAI_EST_WMS_ENT SAI_WMS ON EST_WMS_ENT.CD_PED_WMS = SAI_WMS.CD_PED_WMS"
                 " INNER JOIN EST_NF_SAI ON EST_NF_SAI.CD_EMP = SAI_WMS.CD_EMP AND EST_NF_SAI.CD_FILIAL = SAI_WMS.CD_FILIAL_ORIG"
                 " AND EST_NF_SAI.CD_NF = SAI_WMS.CD_NF_ORIG";
        break;
    case TipoEntrada::TransferenciaRequisicao:
        documento = "REQ_LIB.CD_REQ AS NR_NF";
        juncao = " INNER JOIN EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT REQ_LIB ON EST_WMS_ENT.CD_PED_WMS = REQ_LIB.CD_PED_WMS";
        break;
    case TipoEntrada::TelaEstoque:
        documento = "ENT_WMS.CD_CTR";
        juncao = " INNER JOIN EST_WMS_ENT_VORTELO_EST_WMS_ENT ENT_WMS ON EST_WMS_ENT.CD_PED_WMS = ENT_WMS.CD_PED_WMS";
        break;
    }
    // UNION ALL matches columns by position, so the document column is always 12th whatever its
    // alias; only a kind queried alone shows its own column name.
    QString s = QStringLiteral(
                    "SELECT EST_WMS_ENT_IT.CD_PED_WMS AS CD_PED_WMS, EST_WMS_ENT_IT.CD_PROD, ISNULL(EST_WMS_ENT_IT.LOTE,'ND') AS LOTE,"
                    " EST_WMS_ENT_IT.DT_FABRIC, EST_WMS_ENT_IT.DT_VALID, EST_PROD.DS_PROD, EST_WMS_ENT_IT.QT_PROD,"
                    " ISNULL((SELECT MAX(EST_PROD_CD_BARRA.CD_BARRA) FROM EST_PROD_CD_BARRA"
                    " WHERE EST_PROD_CD_BARRA.CD_EMP = EST_WMS_ENT_IT.CD_EMP AND EST_PROD_CD_BARRA.CD_PROD = EST_WMS_ENT_IT.CD_PROD),'')"
                    " AS CD_BARRA, EST_PROD.CD_FABRIC, EST_WMS_ENT.CD_DEST_ORIG, EST_WMS_ENT.NM_DEST_ORIG, ") +
                documento +
                QStringLiteral(", EST_WMS_ENT.DT_EMI_DOC, 0 AS CONF"
                               " FROM EST_WMS_ENT_PEND INNER JOIN EST_WMS_ENT_IT ON EST_WMS_ENT_PEND.CD_PED_WMS = EST_WMS_ENT_IT.CD_PED_WMS"
                               " INNER JOIN EST_WMS_ENT ON EST_WMS_ENT_IT.CD_PED_WMS = EST_WMS_ENT.CD_PED_WMS"
                               " INNER JOIN EST_PROD ON EST_WMS_ENT_IT.CD_EMP = EST_PROD.CD_EMP AND EST_WMS_ENT_IT.CD_PROD = EST_PROD.CD_PROD") +
                juncao;
    // A deposit of 0 or less adds no filter, so every destination is read; consultaEntradas passes
    // the same deposit to each SELECT, so every branch of the union is filtered alike.
    if (deposito > 0) s += QStringLiteral(" WHERE EST_WMS_ENT.CD_DEPO_DEST=") + QString::number(deposito);
    return s;
}

// The final ORDER BY applies to the whole union and names CD_PED_WMS, the alias the first SELECT
// gives its first column.
QString consultaEntradas(const QList<TipoEntrada>& tipos, int deposito) {
    QStringList partes;
    for (TipoEntrada t : tipos) partes << selectEntrada(t, deposito);
    return partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY CD_PED_WMS");
}

// The sending with every kind enabled, in declaration order; the plan test and the demo test read
// through it as well.
const QList<TipoEntrada> TodosOsTipos = {TipoEntrada::Fornecedor, TipoEntrada::TransferenciaNota,
                                         TipoEntrada::TransferenciaRequisicao, TipoEntrada::TelaEstoque};

// Gives every value one fixed text form so rows can be compared as strings: NULL becomes the word
// NULL, so it differs from an empty string, and datetimes use the ISO form with a space.
QString texto(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // QString::number drops trailing zeros, so a stored 6.0 prints as "6" and 2.5 as "2.5", which
    // is the form the expected strings use.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble());
    return v.toString();
}

// Rows as "a|b;c|d".
QString linhas(const QVector<QVector<QVariant>>& ls) {
    // Fields are joined with '|' and rows with ';'; an empty recordset gives an empty string,
    // which tests use to mean "no row".
    QStringList r;
    for (const auto& l : ls) {
        QStringList campos;
        for (const auto& v : l) campos << texto(v);
        r << campos.join(u'|');
    }
    return r.join(u';');
}

// Same flattening, applied to the rows held by a recordset.
QString linhas(const db::Recordset& rs) { return linhas(rs.linhas()); }

// The rows of one order, whatever their order inside it.
QString linhasDoPedido(const db::Recordset& rs, int pedido) {
    // Keeps only rows whose first column equals the order number, then sorts the row texts, so
    // rows come out the same whatever order the union returned them in; the sort is by text, not
    // by number.
    QStringList r;
    for (const auto& l : rs.linhas())
        if (l[0].toInt() == pedido) r << linhas(QVector<QVector<QVariant>>{l});
    r.sort();
    return r.join(u';');
}

// Base for every test here; the fields are shared by the helpers, and `agora` may be changed by a
// test to move both clocks.
class ObjetosBases : public TesteComBases {
protected:
    // A fatal failure while the base prepares the files stops here, before any connection opens.
    // The clock lambdas read `agora` on each call, so a later assignment in a test affects the
    // next statement that asks for the time.
    void SetUp() override {
        TesteComBases::SetUp();
        if (HasFatalFailure()) return;
        erp.abre(stringConexaoErp());
        wms.abre(stringConexaoWms());
        erp.defineRelogio([this] { return agora; });
        wms.defineRelogio([this] { return agora; });
    }
    void TearDown() override {
        // Both connections are closed before the base fixture's own teardown runs.
        erp.fecha();
        wms.fecha();
        TesteComBases::TearDown();
    }

    // These go through the base fixture's executaErp/executaWms helpers rather than the erp/wms
    // members, so they see only committed data, not an open transaction on those members.
    QString erpSql(const QString& sql) const { return linhas(executaErp(sql)); }
    QString wmsSql(const QString& sql) const { return linhas(executaWms(sql)); }

    // The plan SQLite picks for each statement of `sql`, one detail line per step. Straight on
    // the file, as the sqlite3 shell would show it; vt_getdate exists so that bodies compile.
    QStringList plano(Tipo tipo, const QString& sql) const {
        // The file is opened read-only: each statement is prepared only, never stepped, so DELETE
        // and UPDATE texts can be planned without changing data. On a failed open the handle is
        // still closed, as SQLite requires.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(caminho(tipo)).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("open");
        }
        // Procedure bodies call vt_getdate, and preparing them fails if the function is unknown;
        // it returns a constant because its value never matters while planning.
        sqlite3_create_function_v2(
            db, "vt_getdate", 0, SQLITE_UTF8, nullptr,
            [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "2026-01-05 10:00:00", -1, SQLITE_STATIC); },
            nullptr, nullptr, nullptr);
        QStringList r;
        const QByteArray todo = sql.toUtf8();
        const char* resto = todo.constData();
        // Walks a multi-statement text one statement at a time; sqlite3_prepare_v2 sets `proximo`
        // just past the statement it consumed. A body with several statements therefore yields the
        // plan steps of all of them in sequence.
        while (resto && *resto) {
            sqlite3_stmt* st = nullptr;
            const char* proximo = nullptr;
            // A statement that does not compile stops the whole run, and the message carries the
            // unparsed remainder so the failing statement can be found.
            if (sqlite3_prepare_v2(db, resto, -1, &st, &proximo) != SQLITE_OK) {
                const std::string msg = sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error(msg + " in: " + resto);
            }
            // The exact text of the statement just consumed, cut out by the two pointers so it can
            // be prepared again with the EXPLAIN prefix.
            const QByteArray comando(resto, int(proximo - resto));
            resto = proximo;
            // Trailing whitespace or a comment compiles to no statement; it has no plan, so it is
            // skipped.
            if (!st) continue;
            // The first prepare only finds the statement's end and checks that it compiles; its
            // handle is released before the plan is asked for.
            sqlite3_finalize(st);
            sqlite3_stmt* ep = nullptr;
            // Each EXPLAIN QUERY PLAN row has four columns, and column 3 holds the step's detail
            // text, such as "SCAN x" or "SEARCH x USING INDEX ...", which the plan test checks.
            if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + comando).constData(), -1, &ep, nullptr) != SQLITE_OK) {
                const std::string msg = sqlite3_errmsg(db);
                sqlite3_close(db);
                throw std::runtime_error(msg);
            }
            while (sqlite3_step(ep) == SQLITE_ROW) r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ep, 3)));
            sqlite3_finalize(ep);
        }
        sqlite3_close(db);
        return r;
    }

    db::Conexao erp;
    db::Conexao wms;
    // The one instant both clocks return until a test moves it; expected timestamps are built from
    // it.
    QDateTime agora{QDate(2026, 1, 5), QTime(10, 0, 0)};
};

// ---------------------------------------------------------------------------------------------
// P_INCLUI_PEDIDO_ENTRADA_VORTELO

class InclusaoPedidoEntrada : public ObjetosBases {
protected:
    void SetUp() override {
        // Branch 1 has deposits 10 and 12 while branch 4 has none, which the second test uses.
        // Order 900, of the supplier kind and already queued, makes the new order take the next
        // number, 901, and gives the union a row of another kind. Product 125 has no EST_PROD row
        // and a zero quantity.
        ObjetosBases::SetUp();
        if (HasFatalFailure()) return;
        executaErp(
            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT) VALUES (1, 1, 'CENTRO DE DISTRIBUICAO'), (1, 4, 'LOJA NOVA');"
            "INSERT INTO PRC_FILIAL_DEPOSITO (CD_EMP, CD_FILIAL, CD_CTR_DEPO) VALUES (1, 1, 10), (1, 1, 12);"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, CD_FABRIC) VALUES (1, 123, 'PARAFUSO', 7), (1, 124, 'PORCA', NULL);"
            "INSERT INTO EST_PROD_CD_BARRA (CD_EMP, CD_PROD, CD_BARRA) VALUES (1, 123, '7890000000017'), (1, 123, '7890000000024');"
            // Orders of the other kinds: the new order must get a number of its own and be sent beside them.
            "INSERT INTO EST_WMS_ENT (CD_PED_WMS, CD_DEST_ORIG, NM_DEST_ORIG, CD_DEPO_DEST) VALUES (900, 3001, 'FORNECEDOR', 10);"
            "INSERT INTO EST_WMS_ENT_IT (CD_PED_WMS, CD_EMP, CD_PROD, LOTE, QT_PROD) VALUES (900, 1, 124, 'L9', 1);"
            "INSERT INTO EST_NF_ENT_PRE_ENTRADA (CD_EMP, CD_CTR_PRE_ENTRADA, NR_NF) VALUES (1, 50, 777);"
            "INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (900, 1, 50);"
            "INSERT INTO EST_WMS_ENT_PEND (CD_PED_WMS) VALUES (900);"
            // Request 5 as the stock screen writes it: 123 listed twice (two addresses), an item without quantity.
            "INSERT INTO EST_WMS_ENT_VORTELO (CD_CTR, DT_CAD, CD_USU) VALUES (5, '2026-01-04 00:00:00', 1);"
            "INSERT INTO EST_WMS_ENT_VORTELO_IT (CD_CTR, CD_EMP, CD_FILIAL, CD_PROD, QTDE_PROD) VALUES"
            " (5, 1, 1, 123, 6), (5, 1, 1, 123, 6), (5, 1, 1, 124, 2.5), (5, 1, 1, 125, 0);");
    }

    void inclui(int cdCtr) {
        // Runs the procedure as the program does, inside its own committed transaction.
        erp.iniciaTransacao();
        erp.executa(QStringLiteral("EXECUTE P_INCLUI_PEDIDO_ENTRADA_VORTELO ") + QString::number(cdCtr));
        erp.confirmaTransacao();
    }

    QString estado() const {
        return erpSql("SELECT 'L', CD_PED_WMS, CD_CTR FROM EST_WMS_ENT_VORTELO_EST_WMS_ENT UNION ALL "
                      "SELECT 'E', CD_PED_WMS, COUNT(*) FROM EST_WMS_ENT GROUP BY CD_PED_WMS UNION ALL "
                      "SELECT 'I', CD_PED_WMS, COUNT(*) FROM EST_WMS_ENT_IT GROUP BY CD_PED_WMS UNION ALL "
                      "SELECT 'P', CD_PED_WMS, COUNT(*) FROM EST_WMS_ENT_PEND GROUP BY CD_PED_WMS ORDER BY 1, 2");
    }
};

TEST_F(InclusaoPedidoEntrada, PedidoDaTelaDeEstoqueSaiNoEnvioDeEntradas) {
    // Request 5 becomes order 901, the number after order 900 from SetUp. Its header takes the
    // request's DT_CAD as the document date, while the queue row takes the clock's time.
    inclui(5);
    EXPECT_EQ(erpSql("SELECT CD_PED_WMS, CD_CTR FROM EST_WMS_ENT_VORTELO_EST_WMS_ENT").toStdString(), "901|5");
    EXPECT_EQ(erpSql("SELECT CD_DEST_ORIG, NM_DEST_ORIG, DT_EMI_DOC, CD_DEPO_DEST FROM EST_WMS_ENT WHERE CD_PED_WMS = 901")
                  .toStdString(),
              "1|CENTRO DE DISTRIBUICAO|2026-01-04 00:00:00|10")
        << "the branch is the counterpart, its first deposit the destination";
    EXPECT_EQ(erpSql("SELECT CD_EMP, CD_PROD, LOTE, QT_PROD FROM EST_WMS_ENT_IT WHERE CD_PED_WMS = 901 ORDER BY CD_PROD")
                  .toStdString(),
              "1|123|NULL|6;1|124|NULL|2.5")
        << "the product listed twice is ordered once, the item without quantity not at all";
    EXPECT_EQ(erpSql("SELECT CD_PED_WMS, DT_CAD FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS <> 900").toStdString(),
              "901|2026-01-05 10:00:00");

    // What the sending reads, the way it reads it: with every kind, and with the stock screen's alone.
    const QString esperado = "901|123|ND|NULL|NULL|PARAFUSO|6|7890000000024|7|1|CENTRO DE DISTRIBUICAO|5|2026-01-04 00:00:00|0;"
                             "901|124|ND|NULL|NULL|PORCA|2.5||NULL|1|CENTRO DE DISTRIBUICAO|5|2026-01-04 00:00:00|0";
    // Three rows: one from order 900 and two from 901. Deposit 10 keeps all three because both
    // orders go there; deposit 12 keeps none, although branch 1 owns it, because only the first
    // deposit becomes the destination.
    const db::Recordset todos = erp.executa(semBloqueio(consultaEntradas(TodosOsTipos, 0)));
    EXPECT_EQ(todos.contagem(), 3);
    EXPECT_EQ(linhasDoPedido(todos, 901), esperado);
    // Reading through the stock screen's SELECT alone returns the same two rows as the full union,
    // so its branch needs no other kind to appear.
    EXPECT_EQ(linhasDoPedido(erp.executa(semBloqueio(consultaEntradas({TipoEntrada::TelaEstoque}, 0))), 901), esperado);
    EXPECT_EQ(erp.executa(semBloqueio(consultaEntradas(TodosOsTipos, 10))).contagem(), 3);
    EXPECT_EQ(erp.executa(semBloqueio(consultaEntradas(TodosOsTipos, 12))).contagem(), 0);
}

TEST_F(InclusaoPedidoEntrada, SegundaChamadaNaoGeraNemReenfileiraNada) {
    // Calling the procedure twice for the same request must leave the fingerprint unchanged: no
    // second order, item or queue row.
    inclui(5);
    const QString depois = estado();
    inclui(5);
    EXPECT_EQ(estado(), depois);
    // Sent and dequeued: calling again does not queue it anew.
    executaErp("DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = 901");
    const QString enviado = estado();
    inclui(5);
    EXPECT_EQ(estado(), enviado);

    // The next request gets the next number.
    executaErp("INSERT INTO EST_WMS_ENT_VORTELO (CD_CTR, DT_CAD) VALUES (6, '2026-01-05 00:00:00');"
               "INSERT INTO EST_WMS_ENT_VORTELO_IT (CD_CTR, CD_EMP, CD_FILIAL, CD_PROD, QTDE_PROD) VALUES (6, 1, 4, 124, 1)");
    // Request 6 becomes order 902. Its branch 4 has no deposit, so CD_DEPO_DEST stays NULL instead
    // of the call failing.
    inclui(6);
    EXPECT_EQ(erpSql("SELECT CD_PED_WMS, CD_CTR FROM EST_WMS_ENT_VORTELO_EST_WMS_ENT ORDER BY 1").toStdString(), "901|5;902|6");
    EXPECT_EQ(erpSql("SELECT CD_DEST_ORIG, NM_DEST_ORIG, CD_DEPO_DEST FROM EST_WMS_ENT WHERE CD_PED_WMS = 902").toStdString(),
              "4|LOJA NOVA|NULL")
        << "a branch without deposit: no destination deposit";
}

TEST_F(InclusaoPedidoEntrada, PedidoDesfeitoComATransacaoOuSemItensNaoDeixaNada) {
    // The fingerprint is taken before any call; it must hold after the rolled-back call and after
    // both calls that have nothing to do.
    const QString antes = estado();
    erp.iniciaTransacao();
    erp.executa("EXECUTE P_INCLUI_PEDIDO_ENTRADA_VORTELO 5");
    erp.desfazTransacao();
    EXPECT_EQ(estado(), antes);

    // Request 7 exists but its only item has zero quantity, so nothing is ordered; request 8 has
    // no rows at all. Neither call may leave a header, link or queue row.
    executaErp("INSERT INTO EST_WMS_ENT_VORTELO (CD_CTR) VALUES (7);"
               "INSERT INTO EST_WMS_ENT_VORTELO_IT (CD_CTR, CD_EMP, CD_FILIAL, CD_PROD, QTDE_PROD) VALUES (7, 1, 1, 123, 0)");
    for (int cdCtr : {7, 8}) {  // nothing to order; no such request
        SCOPED_TRACE(cdCtr);
        inclui(cdCtr);
        EXPECT_EQ(estado(), antes);
    }
}

// ---------------------------------------------------------------------------------------------
// P_TRANSF_ENT_LEG_ENTRADA

class TransferenciaEntLeg : public ObjetosBases {
protected:
    // As the inbound sending writes the rows: bare padded order number, empty values left out.
    void gravaEntLeg(const QString& colunas, const QString& valores) {
        // The affected count reported by the connection must be exactly 1. ASSERT_EQ returns only
        // from this helper, so callers check HasFatalFailure before going on.
        long long afetados = 0;
        wms.executa(QStringLiteral("Insert Into ENT_LEG(") + colunas + QStringLiteral(") Values (") + valores + u')', &afetados);
        ASSERT_EQ(afetados, 1);
    }
    void gravaItem(const char* pedido, int produto, const char* lote, const char* quantidade) {
        // The order number is spliced in unquoted, so a padded "0000123" reaches SQL as a numeric
        // literal and is stored as order 123, as the expectations show. %2 appears twice, which
        // makes the description "ITEM <product>". Document, group, client and check flag are the
        // same for every item.
        gravaEntLeg("PEDIDO,COD_PROD,LOTE,DESCRICAO,QUANTIDADE_C,COD_GRUPO,DOCUMENTO,NR_CLI,NM_CLI,CONFERIDOERP",
                    QString("%1,%2,'%3','ITEM %2',%4,0,'000777',3001,'FORNECEDOR DOESTE',0").arg(pedido).arg(produto).arg(lote, quantidade));
    }
    void transfere() {
        // Runs the take-over in a committed transaction, as the program does.
        wms.iniciaTransacao();
        wms.executa("EXECUTE P_TRANSF_ENT_LEG_ENTRADA");
        wms.confirmaTransacao();
    }
    QString pedidos() const {
        // Sorted by order so that comparisons do not depend on insertion order; itens() sorts by
        // order, product and lot for the same reason.
        return wmsSql("SELECT PEDIDO, DOCUMENTO, NR_CLI, NM_CLI, DT_EMI_DOC FROM PEDIDOE ORDER BY PEDIDO");
    }
    QString itens() const {
        return wmsSql("SELECT PEDIDO, COD_PROD, LOTE, DESCRICAO, QUANTIDADE, COD_BARRA, COD_GRUPO, DT_FABRIC, DT_VALID "
                      "FROM PEDIDOE_ITEM ORDER BY PEDIDO, COD_PROD, LOTE");
    }
};

TEST_F(TransferenciaEntLeg, LevaAsLinhasProntasAoPedidoDoWmsUmaVezSo) {
    // A row with every column filled. Its dates are written month first and come back as ISO
    // timestamps in PEDIDOE and PEDIDOE_ITEM, while missing values in the other rows come back as
    // NULL.
    gravaEntLeg("PEDIDO,COD_PROD,LOTE,DESCRICAO,QUANTIDADE_C,COD_BARRA,COD_GRUPO,DOCUMENTO,NR_CLI,NM_CLI,CONFERIDOERP,"
                "DT_EMI_DOC,DT_FABRIC,DT_VALID",
                "0000123,45,'L1','PARAFUSO 8MM',10.5,'7890000000017',7,'000123',3001,'FORNECEDOR DOESTE',0,"
                "'01/05/2026','12/01/2025','12/01/2027'");
    gravaItem("0000123", 46, "ND", "3");
    gravaItem("0000124", 45, "L2", "1");
    // Stops here if any gravaEntLeg call failed its own assertion.
    ASSERT_FALSE(HasFatalFailure());
    transfere();
    // Order 123 takes its header from the first row, including its own document '000123'; order
    // 124 has only gravaItem rows, hence '000777' and no emission date.
    EXPECT_EQ(pedidos().toStdString(),
              "123|000123|3001|FORNECEDOR DOESTE|2026-01-05 00:00:00;124|000777|3001|FORNECEDOR DOESTE|NULL");
    const QString itensAntes = itens();
    EXPECT_EQ(itensAntes.toStdString(),
              "123|45|L1|PARAFUSO 8MM|10.5|7890000000017|7|2025-12-01 00:00:00|2027-12-01 00:00:00;"
              "123|46|ND|ITEM 46|3|NULL|0|NULL|NULL;124|45|L2|ITEM 45|1|NULL|0|NULL|NULL");
    // The interface rows stay, so that the sending's existence check keeps finding them.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG"), 3);
    // The sending's existence check with a bare '123' still finds the row written from the padded
    // number.
    EXPECT_EQ(wms.executa("Select PEDIDO From ENT_LEG Where PEDIDO = '123' AND COD_PROD  = 45 AND LOTE  = 'L1'").contagem(), 1);
    // All three interface rows get the clock's time as DT_INTEGRACAO when they are taken.
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "DT_INTEGRACAO = '2026-01-05 10:00:00'"), 3);

    // Moving the clock an hour forward shows that the second run stamps nothing: rows already
    // stamped are not taken again, so items, orders and stamps stay as they were.
    agora = agora.addSecs(3600);
    transfere();
    EXPECT_EQ(itens(), itensAntes);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE"), 2);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "DT_INTEGRACAO = '2026-01-05 10:00:00'"), 3) << "taken over once";

    // A retransmission adds the item the order lacked: it joins the order already there.
    gravaItem("0000123", 47, "ND", "2");
    // Only the new row is pending; it becomes product 47 of the existing order 123 and carries the
    // later stamp, while no second PEDIDOE row appears.
    transfere();
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE"), 2);
    EXPECT_EQ(wmsSql("SELECT COD_PROD, QUANTIDADE FROM PEDIDOE_ITEM WHERE PEDIDO = 123 ORDER BY COD_PROD").toStdString(),
              "45|10.5;46|3;47|2");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG", "COD_PROD = 47 AND DT_INTEGRACAO = '2026-01-05 11:00:00'"), 1);
}

TEST_F(TransferenciaEntLeg, CancelamentoApagaOPedidoESeusItens) {
    gravaItem("0000123", 45, "L1", "1");
    gravaItem("0000123", 46, "ND", "2");
    gravaItem("0000124", 45, "L1", "3");
    transfere();
    long long afetados = 0;
    // The padded text '0000123' matches the two interface rows written from the bare number, while
    // order 124's row stays.
    wms.executa("DELETE FROM ENT_LEG WHERE PEDIDO = '0000123'", &afetados);
    EXPECT_EQ(afetados, 2);
    // Deleting the header also removes order 123's items from PEDIDOE_ITEM, leaving only order
    // 124's item.
    wms.executa("DELETE FROM PEDIDOE WHERE PEDIDO = '0000123'", &afetados);
    EXPECT_EQ(afetados, 1);
    EXPECT_EQ(wmsSql("SELECT PEDIDO, COD_PROD FROM PEDIDOE_ITEM").toStdString(), "124|45");

    // Sent again after the cancellation: a new order.
    gravaItem("0000123", 46, "ND", "5");
    // With the old header gone, the resent item creates order 123 again with only product 46 and
    // the new quantity.
    transfere();
    EXPECT_EQ(wmsSql("SELECT PEDIDO, COD_PROD, QUANTIDADE FROM PEDIDOE_ITEM ORDER BY PEDIDO").toStdString(), "123|46|5;124|45|3");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "PEDIDOE"), 2);
}

TEST_F(TransferenciaEntLeg, ItemJaGravadoNaoEntraDeNovoNaInterface) {
    // The same order, product and lot in any case of letters is one item, as the existence check sees it.
    gravaItem("0000123", 45, "L1", "1");
    // The lot 'l1' differs from the stored 'L1' only in letter case, and the insert is rejected
    // with db::ErroBanco.
    EXPECT_THROW(wms.executa("Insert Into ENT_LEG(PEDIDO,COD_PROD,LOTE) Values (0000123,45,'l1')"), db::ErroBanco);
    // Lookup with the lower-case lot finds the one stored row, matching what the insert treated as
    // a duplicate.
    EXPECT_EQ(wms.executa("Select PEDIDO From ENT_LEG Where PEDIDO = '123' AND COD_PROD  = 45 AND LOTE  = 'l1'").contagem(), 1);
    // A different lot for the same order and product is a separate item and is accepted.
    gravaItem("0000123", 45, "L2", "1");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "ENT_LEG"), 2);
}

// ---------------------------------------------------------------------------------------------
// P_TRANSF_SAIDA_LEG_SEPARACAO

class TransferenciaSaidaLeg : public ObjetosBases {
protected:
    // As the replenishment sending writes the rows: one batch, an order without date as ''.
    void gravaLote(const QStringList& linhasLote) {
        // All rows go in a single INSERT with a VALUES list, joined by comma and CRLF as in the
        // program's text.
        wms.executa(QStringLiteral("Insert Into SAIDA_LEG(PEDIDO,COD_PROD,QUANTIDADE,ROTA,NR_CLI,NM_CLI,CROSSDOCKING,DT_PEDIDO,"
                                   "EMBALAGEM)  Values ") +
                    linhasLote.join(QStringLiteral(",\r\n")));
    }
    void transfere() {
        // Committed transaction around the procedure, as the program runs it.
        wms.iniciaTransacao();
        wms.executa("EXECUTE P_TRANSF_SAIDA_LEG_SEPARACAO");
        wms.confirmaTransacao();
    }
    // What the replenishment check screen compares with the ERP, for one order typed as text.
    QString totais(const QString& pedido) {
        // The order number is bound as a text parameter; the test shows both the bare and the
        // padded form match order 201.
        return linhas(wms.executa(semBloqueio("SELECT TBSAIDA.CDSAIDA, SUM (TBSAIDAPRODUTO.QTSOLICITADA) AS QT_ITEM,"
                                              " COUNT (TBSAIDAPRODUTO.QTSOLICITADA) AS QT_PRODUTOS FROM TBSAIDA INNER JOIN"
                                              " TBSAIDAPRODUTO ON TBSAIDA.CDSAIDA = TBSAIDAPRODUTO.CDSAIDA WHERE TBSAIDA.CDSAIDA = ?"
                                              " GROUP BY TBSAIDA.CDSAIDA"),
                                  {pedido}));
    }
};

TEST_F(TransferenciaSaidaLeg, LevaOsPedidosAoWmsUmaVezSo) {
    // Order 202 lists product 1001 twice (4 and 1) with an empty date. The dates are month first,
    // as the program writes them.
    gravaLote({"(0000201,1001,10,5,2,'LOJA CENTRO',0,'01/08/2026',12)", "(0000201,1002,2.5,5,2,'LOJA CENTRO',0,'01/08/2026',1)",
               "(0000202,1001,4,0,3,'LOJA DITALIA',1,'',1)", "(0000202,1001,1,0,3,'LOJA DITALIA',1,'',1)"});
    transfere();
    // The empty date becomes NULL, and ROTA 0 and CROSSDOCKING 1 are copied as given.
    EXPECT_EQ(wmsSql("SELECT CDSAIDA, DTSAIDA, ROTA, NR_CLI, NM_CLI, CROSSDOCKING FROM TBSAIDA ORDER BY 1").toStdString(),
              "201|2026-01-08 00:00:00|5|2|LOJA CENTRO|0;202|NULL|0|3|LOJA DITALIA|1");
    // The two 1001 lines of order 202 merge into one line of 5 (4 + 1), while order 201 keeps its
    // two products.
    EXPECT_EQ(wmsSql("SELECT CDSAIDA, CDPRODUTO, QTSOLICITADA, EMBALAGEM FROM TBSAIDAPRODUTO ORDER BY 1, 2").toStdString(),
              "201|1001|10|12;201|1002|2.5|1;202|1001|5|1")
        << "one line per product";
    // Order 201 sums 10 + 2.5 = 12.5 over two product lines.
    EXPECT_EQ(totais("201").toStdString(), "201|12.5|2");
    // The date filter with month-first text on both ends finds the one order whose date was
    // written that way.
    EXPECT_EQ(wms.executa(semBloqueio("SELECT TBSAIDA.CDSAIDA FROM TBSAIDA WHERE TBSAIDA.DTSAIDA BETWEEN '01/08/2026' AND "
                                      "'01/08/2026'"))
                  .contagem(),
              1);
    EXPECT_EQ(contaLinhas(Tipo::Wms, "SAIDA_LEG", "DT_INTEGRACAO IS NOT NULL"), 4) << "the rows stay, stamped";

    // Snapshot of both outbound tables; a second run over stamped rows must reproduce it exactly.
    const QString antes = wmsSql("SELECT * FROM TBSAIDA ORDER BY 1") + wmsSql("SELECT * FROM TBSAIDAPRODUTO ORDER BY 1, 2");
    transfere();
    EXPECT_EQ(wmsSql("SELECT * FROM TBSAIDA ORDER BY 1") + wmsSql("SELECT * FROM TBSAIDAPRODUTO ORDER BY 1, 2"), antes);
}

TEST_F(TransferenciaSaidaLeg, RetransmissaoTrocaOPedidoPeloNovo) {
    // The first version of order 201 has 2.5 of product 1002; the resend changes it to 3.
    gravaLote({"(0000201,1001,10,5,2,'LOJA CENTRO',0,'01/08/2026',12)", "(0000201,1002,2.5,5,2,'LOJA CENTRO',0,'01/08/2026',1)"});
    transfere();
    // The check screen removes the order from the interface and the outbound tables by number.
    for (const char* sql : {"DELETE FROM SAIDA_LEG WHERE PEDIDO = 201", "DELETE FROM TBSAIDA WHERE cdSaida = 201",
                            "DELETE FROM TBSAIDAPRODUTO WHERE cdSaida = 201"}) {
        // SQLite matches column names without regard to case, so cdSaida finds CDSAIDA. Each
        // delete must remove at least one row, which proves the order was there to be replaced.
        long long afetados = 0;
        wms.executa(sql, &afetados);
        EXPECT_GT(afetados, 0) << sql;
    }
    gravaLote({"(0000201,1001,10,5,2,'LOJA CENTRO',0,'01/08/2026',12)", "(0000201,1002,3,5,2,'LOJA CENTRO',0,'01/08/2026',1)"});
    transfere();
    // The new version replaces the old one: 10 + 3 = 13 over the same two products, not added to
    // the previous 12.5.
    EXPECT_EQ(totais("201").toStdString(), "201|13|2");
    EXPECT_EQ(totais("0000201").toStdString(), "201|13|2");
}

// ---------------------------------------------------------------------------------------------
// P_EST_PROD_EXTRATO_CALC

TEST_F(ObjetosBases, RecalculoDoExtratoNaoMexeNoEstoque) {
    // Three stock rows in two branches; the whole table is snapshotted and must be unchanged after
    // both passes.
    executaErp("INSERT INTO EST_PROD_CPL (CD_EMP, CD_FILIAL, CD_PROD, QT_EST) VALUES (1, 2, 123, 17.5), (1, 2, 124, 3), (1, 5, 123, 9)");
    const QString estoque = erpSql("SELECT * FROM EST_PROD_CPL ORDER BY CD_FILIAL, CD_PROD");
    const QString leitura = "Select QT_EST From  EST_PROD_CPL Where  EST_PROD_CPL.CD_EMP=1 AND EST_PROD_CPL.CD_FILIAL= 2 AND "
                            "EST_PROD_CPL.CD_PROD= 123";
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // As the inventory adjustment runs it: inside its transaction, without a time-out, then reads the stock.
        erp.iniciaTransacao();
        // Time-out 0 during the call and 60 afterwards, as the program sets them around this
        // procedure.
        erp.defineTempoLimite(0);
        erp.executa("EXEC P_EST_PROD_EXTRATO_CALC 1,2,0,1,123,1");
        erp.defineTempoLimite(60);
        // The read happens inside the still-open transaction and still sees 17.5, so the procedure
        // left the stock untouched even before the commit.
        EXPECT_EQ(linhas(erp.executa(leitura)), "17.5");
        erp.confirmaTransacao();
        // The recalculation table holds one row for company 1, branch 2 and product 123: it
        // carries the time of the last call and a counter equal to the pass number, so a second
        // call updates that row rather than adding another.
        EXPECT_EQ(erpSql("SELECT CD_EMP, CD_FILIAL, CD_PROD, DT_RECALCULO, QT_RECALCULOS FROM EST_PROD_EXTRATO_RECALCULO").toStdString(),
                  "1|2|123|" + agora.toString("yyyy-MM-dd HH:mm:ss").toStdString() + "|" + std::to_string(vez));
        // Moving the clock a minute makes the second pass's time differ from the first.
        agora = agora.addSecs(60);
    }
    EXPECT_EQ(erpSql("SELECT * FROM EST_PROD_CPL ORDER BY CD_FILIAL, CD_PROD"), estoque);
}

// ---------------------------------------------------------------------------------------------
// V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV

TEST_F(ObjetosBases, DivergenciaDaConferenciaDaPreEntrada) {
    // Pre-entry 501: two orders, 12.5 of product 1 (in both) and 5 of product 2. Pre-entry 502
    // diverges and must not count for 501.
    executaErp("INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES"
               " (700, 1, 501), (701, 1, 501), (702, 1, 502);"
               "INSERT INTO EST_WMS_ENT_IT (CD_PED_WMS, CD_EMP, CD_PROD, LOTE, QT_PROD) VALUES"
               " (700, 1, 1, 'A', 10), (700, 1, 2, NULL, 5), (701, 1, 1, 'B', 2.5), (702, 1, 1, NULL, 8);"
               "INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF (CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM, CD_PROD, QT_IT_CONF) VALUES"
               " (1, 502, 1, 1, 7)");
    // Pre-entry 501 ordered 12.5 of product 1 (10 + 2.5 over two orders) and 5 of product 2. Each
    // case lists what was checked in and the number of divergent products the view must report.
    // For example, "1:6 1:6.5 2:5" sums to 12.5 and 5, so 0, while an empty list leaves both
    // products unchecked, so 2.
    struct {
        const char* caso;
        const char* conferido;  // CD_PROD:QT_IT_CONF pairs of pre-entry 501
        int divergencias;
    } casos[] = {
        {"igual ao pedido, lotes somados", "1:6 1:6.5 2:5", 0},
        {"decimais que somam o pedido", "1:0.1 1:0.2 1:12.2 2:5", 0},
        {"quantidade a menos", "1:12.5 2:4", 1},
        {"quantidade a mais", "1:13 2:5", 1},
        {"produto não recebido", "1:12.5", 1},
        {"produto que não foi pedido", "1:12.5 2:5 3:1", 1},
        {"nada conferido", "", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Only 501's rows are cleared per case; pre-entry 502's row from the seed stays
        // throughout.
        executaErp("DELETE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF WHERE CD_CTR_PRE_ENTRADA = 501");
        int item = 0;
        // SkipEmptyParts makes the empty case insert nothing, instead of one malformed pair.
        for (const QString& par : QString::fromUtf8(c.conferido).split(u' ', Qt::SkipEmptyParts)) {
            const QStringList pq = par.split(u':');
            // CD_ITEM counts up from 1 within the case; the first arg fills %1, the two-string arg
            // fills %2 and %3.
            executaErp(QString("INSERT INTO EST_NF_ENT_PRE_ENTRADA_CPL_CONF (CD_EMP, CD_CTR_PRE_ENTRADA, CD_ITEM, CD_PROD, QT_IT_CONF,"
                               " DT_VENCTO, CD_USU) VALUES (1, 501, %1, %2, %3, NULL, 1)")
                           .arg(++item)
                           .arg(pq[0], pq[1]));
        }
        // As the release reads it.
        const db::Recordset rs =
            erp.executa("Select Count(1) From V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV Where CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 501");
        EXPECT_EQ(rs.campo(0).toInt(), c.divergencias);
    }
    // Pre-entry 502 ordered 8 of product 1 and checked in 7, so it has one divergence, and none of
    // 501's rows leak into it.
    EXPECT_EQ(erp.executa("Select Count(1) From V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV Where CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 502")
                  .campo(0)
                  .toInt(),
              1);
}

// ---------------------------------------------------------------------------------------------
// EST_WMS_ENT_RET -> EST_WMS_ENT_RET_PEND

TEST_F(ObjetosBases, RetornoCapturadoEntraNaFilaDaConferencia) {
    // The padded order number is a numeric literal and is stored as 123; GETDATE() is sent as the
    // program writes it.
    const QString comLote = "Insert Into EST_WMS_ENT_RET(CD_PED_WMS,CD_IT,CD_PROD,LOTE,CD_BARRA,QT_PROD,QT_EMB,DT_CONSD,CD_EMP)"
                            " Values (0000123,1,45,'L1','7890000000017',10.5,12,GETDATE(),1)";
    // An empty lot and barcode are left out of the statement.
    const QString semLote = "Insert Into EST_WMS_ENT_RET(CD_PED_WMS,CD_IT,CD_PROD,QT_PROD,QT_EMB,DT_CONSD,CD_EMP)"
                            " Values (0000123,2,46,3,1,GETDATE(),1)";
    // Opens a transaction on both connections, then inserts both rows on the ERP one. A queue row
    // is added for each insert, as the later checks on EST_WMS_ENT_RET_PEND show.
    auto captura = [&] {
        erp.iniciaTransacao();
        wms.iniciaTransacao();
        for (const QString& sql : {comLote, semLote}) {
            long long afetados = 0;
            erp.executa(sql, &afetados);
            EXPECT_EQ(afetados, 1) << "the queue row is not counted as the statement's own";
        }
    };
    captura();
    // Inside the capture's transaction: the item without lot is found again, and numbering goes on.
    EXPECT_EQ(erp.executa("Select CD_PED_WMS From EST_WMS_ENT_RET Where CD_PED_WMS =123 AND CD_PROD = 46 AND LOTE = ''")
                  .contagem(),
              1);
    // Item numbering for the next row reads the highest CD_IT of the order, here 2, inside the
    // same transaction.
    EXPECT_EQ(linhas(erp.executa("select max(cd_it) as ultcod from est_wms_ent_ret where cd_ped_wms = 123")), "2");
    // Rolling back the capture must also drop the queue rows it caused; the affected count above
    // already showed they are not part of the statement's own count.
    erp.desfazTransacao();
    wms.desfazTransacao();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET_PEND"), 0) << "rolled back with the capture";

    // Second capture, this time committed on both connections: two queue rows, one per item.
    captura();
    erp.confirmaTransacao();
    wms.confirmaTransacao();
    EXPECT_EQ(erpSql("SELECT CD_PED_WMS, CD_IT FROM EST_WMS_ENT_RET_PEND ORDER BY CD_IT").toStdString(), "123|1;123|2");

    // The conference reads them through the queue; the release then empties it by order.
    executaErp("INSERT INTO EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT (CD_PED_WMS, CD_EMP, CD_CTR_PRE_ENTRADA) VALUES (123, 1, 501)");
    // The conference reads returns only through the queue join, and the link table ties order 123
    // to pre-entry 501.
    const QString origem = "From EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON     RET.CD_PED_WMS = PEND.CD_PED_WMS"
                           "     AND RET.CD_IT = PEND.CD_IT  INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON"
                           "     RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS Order By PRE_ENT.CD_CTR_PRE_ENTRADA";
    // The lot-less item shows an empty lot, not NULL, in the conference row.
    EXPECT_EQ(linhas(erp.executa(semBloqueio(" Select RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD,"
                                             " RET.QT_PROD, RET.LOTE, RET.CD_IT " + origem))),
              "123|1|501|45|10.5|L1|1;123|1|501|46|3||2");
    // The release empties the queue for the order; an item captured afterwards is queued by itself
    // while all three return rows remain.
    erp.executa("DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 123");
    erp.executa("Insert Into EST_WMS_ENT_RET(CD_PED_WMS,CD_IT,CD_PROD,QT_PROD,QT_EMB,DT_CONSD,CD_EMP) Values (123,3,47,1,1,GETDATE(),1)");
    EXPECT_EQ(erpSql("SELECT CD_PED_WMS, CD_IT FROM EST_WMS_ENT_RET_PEND").toStdString(), "123|3") << "only the new item waits";
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_RET"), 3);
}

// ---------------------------------------------------------------------------------------------
// V_ESTOQUE, vwEstoqueIntegracao, UFD_BUSCA_QT_EST_PROD_PAD

TEST_F(ObjetosBases, EstoqueDoWmsPelasViews) {
    // Product '1230' shares a prefix with '123', and its 50 must not be counted: 7 + 3.5 = 10.5.
    executaWms("INSERT INTO ESTOQUE (COD_PROD, LOTE, LOCALIZACAO, QUANTIDADE) VALUES"
               " ('123', 'A', '01010101', 7), ('123', 'B', '99999999', 3.5), ('124', '', '01010102', 2), ('1230', '', '01', 50)");
    const QString soma = "SELECT SUM(QUANTIDADE) AS QTDE_PROD FROM V_ESTOQUE WHERE COD_PROD = %1 GROUP BY COD_PROD";
    // The code as quoted text, as a bound parameter and as a bare number all give the same sum.
    EXPECT_EQ(linhas(wms.executa(soma.arg("'123'"))), "10.5");
    EXPECT_EQ(linhas(wms.executa(soma.arg("?"), {QStringLiteral("123")})), "10.5");
    EXPECT_EQ(linhas(wms.executa(soma.arg("123"))), "10.5");
    // No stock rows means no group, so the recordset is empty rather than holding a zero.
    EXPECT_EQ(wms.executa(soma.arg("'999'")).contagem(), 0);

    // Requests as the stock screen writes them; 125 held back by the WMS; 999 without stock.
    for (const char* sql : {"DELETE FROM EstoqueIntegracao WHERE CODPRODUTO=123", "Insert Into EstoqueIntegracao(CODPRODUTO) Values (123)",
                            "Insert Into EstoqueIntegracao(CODPRODUTO) Values (124)", "Insert Into EstoqueIntegracao(CODPRODUTO) Values (124)",
                            "Insert Into EstoqueIntegracao(CODPRODUTO) Values (999)", "Insert Into EstoqueIntegracao(CODPRODUTO) Values (125)"})
        wms.executa(sql);
    // A non-zero MOTIVO keeps 125 out of the answer below while the view still shows it with that
    // reason.
    executaWms("UPDATE EstoqueIntegracao SET MOTIVO = 3 WHERE CODPRODUTO = 125");
    // Product 124 was requested twice yet appears once. Product 999 has no stock and answers 0,
    // while 125 is held back.
    const QString resposta = " Select  CodProduto,QtdEstoque, 'AJUSTE ESTOQUE WMS ' AS HIST From  vwEstoqueIntegracao Where motivo = 0"
                             " and CodProduto> 0 Order By CodProduto";
    EXPECT_EQ(linhas(wms.executa(resposta)), "123|10.5|AJUSTE ESTOQUE WMS ;124|2|AJUSTE ESTOQUE WMS ;999|0|AJUSTE ESTOQUE WMS ");
    EXPECT_EQ(linhas(wms.executa("SELECT CodProduto, motivo FROM vwEstoqueIntegracao WHERE CodProduto = 125")), "125|3");
    // Both forms the program deletes a product's requests with.
    wms.executa("DELETE FROM EstoqueIntegracao WHERE  CODPRODUTO='123'");
    // One delete uses the quoted code and the other the bare number; both clear their product's
    // requests, leaving only 999.
    wms.executa("DELETE FROM EstoqueIntegracao WHERE CODPRODUTO=124");
    EXPECT_EQ(linhas(wms.executa(resposta)), "999|0|AJUSTE ESTOQUE WMS ");
}

TEST_F(ObjetosBases, EstoqueDoProdutoPelaFuncaoDeTabela) {
    // Company 1 has product 123 in branches 1 and 2; company 2 has its own 123. The expected cases
    // follow from these numbers: branch 0 sums every branch, so for 123 it is (40 - 5) + (10 - 0)
    // = 45. Product 124 gives 3 - 3 = 0, and an unknown branch, product or company gives no row.
    executaWms("INSERT INTO ESTOQUE_FILIAL (CD_EMP, CD_PROD, CD_FILIAL, QT_EST_FIL, QT_PEND_SAI) VALUES"
               " (1, 123, 1, 40, 5), (1, 123, 2, 10, 0), (1, 124, 1, 3, 3), (2, 123, 1, 99, 0)");
    struct {
        const char* argumentos;
        const char* estoque;  // "" for no row
    } casos[] = {
        {"1,0,123", "45"}, {"1,1,123", "35"}, {"1,2,123", "10"}, {"1,0,124", "0"},
        {"1,3,123", ""},   {"1,0,999", ""},   {"3,0,123", ""},   {"2,0,123", "99"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.argumentos);
        // As the product chooser reads it, on the WMS connection.
        const db::Recordset rs = wms.executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select "
                                                            "(QT_EST_FIL  - QT_PEND_SAI) AS QT_EST From  UFD_BUSCA_QT_EST_PROD_PAD(") +
                                             QString::fromLatin1(c.argumentos) + QStringLiteral(");COMMIT;"));
        EXPECT_EQ(linhas(rs).toStdString(), c.estoque);
    }
    // Unwrapped, branch 0 returns one row with both columns summed across branches (40 + 10 and 5
    // + 0); the query above subtracts them.
    EXPECT_EQ(linhas(wms.executa("SELECT QT_EST_FIL, QT_PEND_SAI FROM UFD_BUSCA_QT_EST_PROD_PAD(1,0,123)")), "50|5");
}

// ---------------------------------------------------------------------------------------------
// Plans: every lookup the sending and the capture make per row is an index search; the only
// full passes are over the short queues (and, in the take-overs, over the rows not taken yet).

TEST_F(ObjetosBases, BuscasPorLinhaDoEnvioEDaCapturaUsamIndice) {
    // A missing object records a failure and returns an empty body, which yields no plan steps,
    // and the ASSERT on an empty plan below stops that case.
    auto corpo = [](Tipo tipo, const char* nome) {
        for (const auto& o : bases::objetos(tipo))
            if (o.nome == QLatin1String(nome)) return o.corpo;
        ADD_FAILURE() << nome << " missing";
        return QString();
    };
    // Built with deposit 10 so the destination filter is part of the plan. plano hands the text
    // straight to SQLite, which knows IFNULL but has no ISNULL function.
    QString fonteEntradas = consultaEntradas(TodosOsTipos, 10);
    fonteEntradas.replace("ISNULL(", "IFNULL(");
    struct Caso {
        Tipo tipo;
        QString sql;
        // Entries are compared with what follows "SCAN " and may include an index clause, for a
        // pass that reads an index in full.
        QStringList varreduras;  // what may be read whole: "SCAN <this>..."
    };
    // Two cases plan whole procedure bodies taken from bases::objetos, so every statement in them
    // must meet the same rule.
    const QList<Caso> casos = {
        // Inbound sending.
        {Tipo::Erp, fonteEntradas, {"EST_WMS_ENT_PEND"}},
        {Tipo::Wms, "Select PEDIDO From ENT_LEG Where PEDIDO = '123' AND COD_PROD  = 45 AND LOTE  = 'L1'", {}},
        {Tipo::Erp, "DELETE FROM EST_WMS_ENT_PEND WHERE CD_PED_WMS = 123", {}},
        {Tipo::Wms, corpo(Tipo::Wms, "P_TRANSF_ENT_LEG_ENTRADA"), {"L USING INDEX IX_ENT_LEG_PENDENTE", "ENT_LEG USING INDEX IX_ENT_LEG_PENDENTE"}},
        // Inbound cancellation.
        {Tipo::Wms, "DELETE FROM ENT_LEG WHERE PEDIDO = '0000123'; DELETE FROM PEDIDOE WHERE PEDIDO = '0000123';"
                    " DELETE FROM PEDIDOE_ITEM WHERE PEDIDO = 123",
         {}},
        {Tipo::Erp, "SELECT CD_PED_WMS FROM EST_WMS_ENT_EXCLUSAO WHERE strftime('%Y%m%d', DT_CAD) = strftime('%Y%m%d', vt_getdate())"
                    " AND APLIC = 0",
         {}},
        {Tipo::Erp, "UPDATE EST_WMS_ENT_EXCLUSAO SET APLIC = 1 Where CD_PED_WMS=123", {}},
        // Replenishment cancellation and volume capture.
        {Tipo::Wms, "Select PEDIDO From SAIDA_WMS_CANCELAMENTO_PEND", {"SAIDA_WMS_CANCELAMENTO_PEND"}},
        {Tipo::Erp,
         "Select EST_PROD_TRANSF.CD_EMP, EST_PROD_TRANSF.CD_FILIAL, EST_PROD_TRANSF.CD_CTR From EST_PROD_TRANSF_EST_WMS_SAI INNER JOIN"
         " EST_PROD_TRANSF ON EST_PROD_TRANSF_EST_WMS_SAI.CD_EMP = EST_PROD_TRANSF.CD_EMP AND"
         " EST_PROD_TRANSF_EST_WMS_SAI.CD_FILIAL=EST_PROD_TRANSF.CD_FILIAL AND EST_PROD_TRANSF_EST_WMS_SAI.CD_CTR=EST_PROD_TRANSF.CD_CTR"
         " Where EST_PROD_TRANSF_EST_WMS_SAI.CD_PED_WMS =5001 AND EST_PROD_TRANSF.STS_TRANSF =0",
         {}},
        {Tipo::Erp, "UPDATE EST_PROD_TRANSF SET STS_TRANSF = 4 Where CD_EMP=1 AND CD_FILIAL = 2 AND CD_CTR =10 AND STS_TRANSF = 0", {}},
        {Tipo::Wms, "DELETE FROM SAIDA_WMS_CANCELAMENTO_PEND WHERE PEDIDO = '0005001'", {}},
        {Tipo::Wms, "Select DISTINCT SaidaPendente.CodPedido From SaidaPendente  Order By SaidaPendente.CodPedido", {"SaidaPendente"}},
        {Tipo::Wms,
         "Select v.CodPedido, IFNULL(v.CodBarras,0) CodBarras,v.NumeroVolume, IFNULL(v.Lacre,'') Lacre, vi.NumeroItem, vi.CodProduto,"
         " vi.Lote, vi.DtFabricacao, vi.DtVencimento,vi.QtdItem, 0 AS TipoVolume  From SaidaVolume V  LEFT JOIN SaidaVolumeItem VI ON"
         "    V.CodPedido = VI.CodPedido   AND V.NumeroVolume = VI.NumeroVolume Where V.CodPedido = '0007001'"
         " Order By v.CodPedido, v.CodBarras,v.NumeroVolume, vi.NumeroItem",
         {}},
        {Tipo::Erp, "Select CD_PED_WMS From EST_WMS_SAI Where CD_PED_WMS = 7001", {}},
        {Tipo::Erp, "Select CD_PED_WMS From EST_WMS_SAI_VOLUME Where CD_PED_WMS = 7001 AND NR_VOLUME = 3", {}},
        {Tipo::Erp, "Select CD_IT From EST_WMS_SAI_VOLUME_IT Where CD_PED_WMS = 7001 AND NR_VOLUME = 3 AND CD_IT = 1", {}},
        {Tipo::Wms, "DELETE FROM SaidaPendente WHERE CodPedido = '0007001'", {}},
        // Inbound return capture.
        {Tipo::Wms,
         "Select ENT_WMS.PEDIDO, ENT_WMS.COD_PROD, ENT_WMS.LOTE, ENT_WMS.COD_GRUPO, ENT_WMS.EMBALAGEM, ENT_WMS.DESCRICAO ,"
         " ENT_WMS.QUANTIDADE_R, ENT_WMS.COD_BARRA, ENT_WMS.FLAG From ENT_WMS INNER JOIN ENT_WMS_PEND ON  ENT_WMS.PEDIDO ="
         " ENT_WMS_PEND.PEDIDO AND ENT_WMS.COD_PROD = ENT_WMS_PEND.COD_PROD AND ENT_WMS.LOTE = ENT_WMS_PEND.LOTE Where"
         " ENT_WMS.FLAG = '0'  Order By ENT_WMS.PEDIDO",
         {"ENT_WMS_PEND"}},
        {Tipo::Erp, "Select CD_PED_WMS From EST_WMS_ENT Where CD_PED_WMS = 0000123", {}},
        {Tipo::Erp, "Select CD_NF From EST_NF_ENT_EST_WMS_ENT Where  CD_PED_WMS =0000123", {}},
        {Tipo::Erp, "Select CD_PED_WMS From EST_WMS_ENT_RET Where CD_PED_WMS =0000123 AND CD_PROD = 45 AND LOTE = 'L1'", {}},
        {Tipo::Erp, "select max(cd_it) as ultcod from est_wms_ent_ret where cd_ped_wms = 123", {}},
        {Tipo::Erp, "SELECT 1 FROM EST_WMS_ENT_RET_PEND P WHERE P.CD_PED_WMS = 123 AND P.CD_IT = 1", {}},  // the trigger's check
        {Tipo::Wms, "DELETE FROM ENT_WMS_PEND WHERE PEDIDO = 1234", {}},
        // Conference and release of the captured returns.
        {Tipo::Erp,
         "Select DISTINCT RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA From EST_WMS_ENT_RET RET INNER JOIN"
         " EST_WMS_ENT_RET_PEND PEND ON RET.CD_PED_WMS = PEND.CD_PED_WMS AND RET.CD_IT = PEND.CD_IT INNER JOIN"
         " EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS Order By PRE_ENT.CD_CTR_PRE_ENTRADA",
         {"PEND"}},
        // K: the view's own rows of that pre-entry, already found through the indexes.
        {Tipo::Erp, "Select Count(1) From V_EST_NF_ENT_PRE_ENTRADA_CPL_CONF_DIV Where CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 501", {"K"}},
        {Tipo::Erp, "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS = 123", {}},
        {Tipo::Erp,
         "Select RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD, RET.QT_PROD, RET.LOTE, RET.CD_IT From"
         " EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON RET.CD_PED_WMS = PEND.CD_PED_WMS AND RET.CD_IT = PEND.CD_IT"
         " INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS INNER JOIN EST_WMS_ENT ON"
         " EST_WMS_ENT.CD_PED_WMS = RET.CD_PED_WMS Where EST_WMS_ENT.CD_DEPO_DEST=3 Order By PRE_ENT.CD_CTR_PRE_ENTRADA",
         {"PEND"}},
        {Tipo::Erp, "select max(cd_item) as ultcod from est_nf_ent_pre_entrada_cpl_conf where cd_emp = 1 and cd_ctr_pre_entrada = 501", {}},
        {Tipo::Erp, "DELETE FROM EST_NF_ENT_PRE_ENTRADA_CPL_CONF_LIB WHERE CD_EMP = 1 AND CD_CTR_PRE_ENTRADA = 501", {}},
        {Tipo::Erp, "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_EST_NF_ENT_PRE_ENTRADA Where CD_EMP=1 AND CD_CTR_PRE_ENTRADA=501", {}},
        {Tipo::Erp, "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA Where  CD_CTR =880", {}},
        // The check-in's quantities: the pre-entry without its company, and the row's order.
        {Tipo::Erp,
         "Select RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD, RET.QT_PROD, RET.LOTE, RET.CD_IT From"
         " EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON RET.CD_PED_WMS = PEND.CD_PED_WMS AND RET.CD_IT = PEND.CD_IT"
         " INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS"
         " Where  PRE_ENT.CD_CTR_PRE_ENTRADA=501 AND RET.CD_PED_WMS=123",
         {}},
        {Tipo::Erp,
         "Select RET.CD_PED_WMS, PRE_ENT.CD_EMP, PRE_ENT.CD_CTR_PRE_ENTRADA, RET.CD_PROD, RET.QT_PROD, RET.LOTE, RET.CD_IT From"
         " EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON RET.CD_PED_WMS = PEND.CD_PED_WMS AND RET.CD_IT = PEND.CD_IT"
         " INNER JOIN EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT PRE_ENT ON RET.CD_PED_WMS = PRE_ENT.CD_PED_WMS"
         " Where  PRE_ENT.CD_CTR_PRE_ENTRADA=501",
         {}},
        {Tipo::Erp, "Select CD_CTR From EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL Where CD_CTR=880 AND CD_EMP =1 AND CD_PROD =45", {}},
        {Tipo::Erp, "UPDATE EST_NF_ENT_DANFE_PROVISORIO_CHECKIN_ENTRADA_CPL SET QT_IT_CHECK = QT_IT_CHECK + 2.5"
                    " Where CD_CTR=880 AND CD_EMP =1 AND CD_PROD =45", {}},
        // Requisition stock entries and the stock posting.
        {Tipo::Erp,
         "Select RET.CD_PED_WMS, REQ_LIB.CD_EMP, REQ_LIB.CD_FILIAL, REQ_LIB.CD_FILIAL_DEST, REQ_LIB.CD_REQ, REQ_LIB.CD_USU, RET.CD_PROD,"
         " SUM(RET.QT_PROD) AS QT_PROD From EST_WMS_ENT_RET RET INNER JOIN EST_WMS_ENT_RET_PEND PEND ON RET.CD_PED_WMS = PEND.CD_PED_WMS"
         " AND RET.CD_IT = PEND.CD_IT INNER JOIN EST_PROD_REQ_TRANSF_LIB_EST_WMS_ENT REQ_LIB_WMS ON RET.CD_PED_WMS = REQ_LIB_WMS.CD_PED_WMS"
         " INNER JOIN EST_PROD_REQ_TRANSF_LIB REQ_LIB ON REQ_LIB_WMS.CD_EMP=REQ_LIB.CD_EMP AND REQ_LIB_WMS.CD_FILIAL=REQ_LIB.CD_FILIAL AND"
         " REQ_LIB_WMS.CD_REQ=REQ_LIB.CD_REQ INNER JOIN EST_WMS_ENT ON EST_WMS_ENT.CD_PED_WMS = RET.CD_PED_WMS Where REQ_LIB.CD_EMP =1"
         " AND EST_WMS_ENT.CD_DEPO_DEST=3 GROUP BY RET.CD_PED_WMS, REQ_LIB.CD_EMP, REQ_LIB.CD_FILIAL, REQ_LIB.CD_FILIAL_DEST,"
         " REQ_LIB.CD_REQ, REQ_LIB.CD_USU, RET.CD_PROD Order By REQ_LIB.CD_FILIAL, REQ_LIB.CD_REQ, RET.CD_PED_WMS",
         {"PEND"}},
        {Tipo::Erp, "select max(cd_imp) as ultcod from est_prod_imp where cd_emp=1 and cd_filial =1", {}},
        {Tipo::Erp,
         "Select EST_PROD_UN_MED.TP_UN From EST_PROD_UN_MED, EST_PROD Where EST_PROD_UN_MED.CD_EMP = EST_PROD.CD_EMP AND"
         " EST_PROD_UN_MED.CD_CTR_UN = EST_PROD.CD_UN_CP AND EST_PROD_UN_MED.CD_EMP =1 AND EST_PROD.CD_PROD =45",
         {}},
        {Tipo::Erp, "Select DS_PROD From EST_PROD Where CD_EMP = 1 AND CD_PROD  = 45", {}},
        {Tipo::Erp, "Select QT_EST AS QT_EST, IFNULL(VLR_CUSTO,0) AS VLR_CUSTO From EST_PROD_CPL Where  CD_PROD = 45 AND CD_Filial =1"
                    " AND CD_EMP = 1", {}},
        {Tipo::Erp, "UPDATE EST_PROD_CPL SET QT_EST = QT_EST + 2.5 Where  CD_PROD = 45 AND CD_FILIAL = 1 AND CD_EMP = 1", {}},
        {Tipo::Erp, "DELETE FROM EST_WMS_ENT_RET_PEND WHERE CD_PED_WMS=123", {}},
        // Stock screen order.
        {Tipo::Erp, corpo(Tipo::Erp, "P_INCLUI_PEDIDO_ENTRADA_VORTELO"), {}},
    };
    // A scan of o is the exact step "SCAN o" or one followed by a space and more text. So "PEND"
    // allows "SCAN PEND" and "SCAN PEND USING INDEX ...", but not a scan of a table whose name
    // merely starts with PEND.
    auto varre = [](const QString& passo, const QString& o) { return passo == "SCAN " + o || passo.startsWith("SCAN " + o + " "); };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        // Any "SEARCH" step passes; only full passes need to be listed as allowed for their case.
        const QStringList passos = plano(c.tipo, c.sql);
        ASSERT_FALSE(passos.isEmpty());
        for (const QString& passo : passos) {
            if (!passo.startsWith("SCAN ")) continue;
            const bool permitida =
                std::any_of(c.varreduras.cbegin(), c.varreduras.cend(), [&](const QString& v) { return varre(passo, v); });
            EXPECT_TRUE(permitida) << passo.toStdString();
        }
        // When scans are allowed, the first listed one must actually appear, which shows the query
        // starts from the queue. K is exempt, because the view's rows for that pre-entry are
        // already reached through indexes.
        if (!c.varreduras.isEmpty() && c.varreduras.front() != "K") {
            EXPECT_TRUE(std::any_of(passos.cbegin(), passos.cend(), [&](const QString& p) { return varre(p, c.varreduras.front()); }))
                << "driven from the queue: " << passos.join(" / ").toStdString();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Demo

class ObjetosBasesDemo : public ObjetosBases {
protected:
    // Overrides TesteComBases::comDemo to return true; the next test's expectations rely on the
    // rows present with that setting.
    bool comDemo() const override { return true; }
};

TEST_F(ObjetosBasesDemo, PedidosNaFilaERecebimentosBatemComOErp) {
    // Every queued order is found by the sending, under one kind only.
    const db::Recordset rs = erp.executa(semBloqueio(consultaEntradas(TodosOsTipos, 0)));
    QMap<int, int> itensPorPedido;
    // Rows counted per order: five orders with 3 + 2 + 1 + 1 + 1 = 8 item rows. Each must appear
    // under one kind only, or its count would double.
    for (const auto& l : rs.linhas()) ++itensPorPedido[l[0].toInt()];
    const QMap<int, int> esperado = {{101, 3}, {102, 2}, {103, 1}, {104, 1}, {105, 1}};
    EXPECT_EQ(itensPorPedido, esperado);
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT_PEND"), 5);

    // Receipts: of orders the ERP knows (one does not, on purpose), each with its queue row.
    QStringList recebidos;
    for (const auto& l : executaWms("SELECT DISTINCT W.PEDIDO FROM ENT_WMS W INNER JOIN ENT_WMS_PEND P ON W.PEDIDO = P.PEDIDO"
                                    " AND W.COD_PROD = P.COD_PROD AND W.LOTE = P.LOTE WHERE W.FLAG = '0' ORDER BY 1"))
        recebidos << l[0].toString();
    EXPECT_EQ(recebidos.join(u',').toStdString(), "90,91,92,93,94,9999");
    // Only the first five receipts are checked, because order 9999 is the one the ERP does not
    // know.
    for (const QString& p : recebidos.mid(0, 5))
        EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_WMS_ENT", "CD_PED_WMS = " + p), 1) << p.toStdString();
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_NF_ENT_EST_WMS_ENT", "CD_PED_WMS = 93"), 1);

    // Received in full: pre-entry 490 through two orders, requisition 70's order with one product in
    // two lots and a fraction of a product whose purchase unit allows it; units 1 whole-only, 2 not.
    EXPECT_EQ(linhas(erp.executa("SELECT CD_CTR_UN, TP_UN FROM EST_PROD_UN_MED ORDER BY CD_CTR_UN")), "1|0;2|1");
    // Splices the given order list into an IN clause and formats each receipt as
    // order/product/lot/quantity.
    const auto recebido = [&](const QString& pedidos) {
        QStringList r;
        for (const auto& l : executaWms("SELECT PEDIDO, COD_PROD, LOTE, QUANTIDADE_R FROM ENT_WMS WHERE FLAG = '0' AND PEDIDO IN (" + pedidos +
                                        ") ORDER BY PEDIDO, COD_PROD, LOTE"))
            r << l[0].toString() + "/" + l[1].toString() + "/" + l[2].toString() + "/" + l[3].toString();
        return r.join(u' ').toStdString();
    };
    // The receipts of 90 and 94 total 60 + 40 + 2 = 102, the same as the sum of items pre-entry
    // 490 ordered through its two orders.
    EXPECT_EQ(recebido("90, 94"), "90/1001/L2512X/60 90/1002/ND/40 94/1004/TB-4480/2");
    EXPECT_EQ(linhas(erp.executa("SELECT L.CD_CTR_PRE_ENTRADA, SUM(I.QT_PROD) FROM EST_NF_ENT_PRE_ENTRADA_EST_WMS_ENT L JOIN EST_WMS_ENT_IT I"
                                 " ON I.CD_PED_WMS = L.CD_PED_WMS WHERE L.CD_CTR_PRE_ENTRADA = 490 GROUP BY 1")),
              "490|102");
    // Order 92 has product 1001 in two lots, an empty lot for 1003, and 1.5 of 1004, whose
    // purchase unit has TP_UN 1.
    EXPECT_EQ(recebido("92"), "92/1001/L2512X/6 92/1001/L2512Y/4 92/1003//30 92/1004/TB-4471/1.5");
    EXPECT_EQ(linhas(erp.executa("SELECT P.CD_PROD, U.TP_UN FROM EST_PROD P JOIN EST_PROD_UN_MED U ON U.CD_EMP = P.CD_EMP"
                                 " AND U.CD_CTR_UN = P.CD_UN_CP WHERE P.CD_PROD IN (1001, 1003, 1004) ORDER BY 1")),
              "1001|0;1003|0;1004|1");
    EXPECT_EQ(contaLinhas(Tipo::Erp, "EST_PROD_CPL", "CD_FILIAL = 1 AND CD_PROD IN (1001, 1003, 1004)"), 3) << "the destination's stock rows";

    // The WMS's views and function answer for the demo products.
    EXPECT_EQ(linhas(wms.executa("SELECT SUM(QUANTIDADE) AS QTDE_PROD FROM V_ESTOQUE WHERE COD_PROD = '1001' GROUP BY COD_PROD")), "240");
    // 1001 held back by the WMS, 1002 without difference, 1004 the ERP's 36 against the WMS's 30.
    EXPECT_EQ(linhas(wms.executa("SELECT CodProduto, QtdEstoque, motivo FROM vwEstoqueIntegracao ORDER BY CodProduto")),
              "1001|240|1;1002|180|0;1004|30|0");
    // The table function for every branch of company 1 gives 250 for product 1001, while V_ESTOQUE
    // sums 240 for the same product.
    EXPECT_EQ(linhas(wms.executa("SELECT (QT_EST_FIL  - QT_PEND_SAI) AS QT_EST FROM  UFD_BUSCA_QT_EST_PROD_PAD(1,0,1001)")), "250");
}

}  // namespace
