/*
 * Tests the embedded SQLite driver that answers SQL Server dialect. BaseSqlite builds a fresh
 * database file for each test. The file holds tables, triggers, and the vt_servidor and vt_objetos
 * tables that @@VERSION and EXEC read. SetUp fixes the connection's clock and opens it through an
 * OLE DB style string. Parameterised tables check dialect queries, month/day/year literals stored
 * as dates only in date columns, and error numbers. Other tests cover EXEC, transactions, time
 * limits, locks held by another process, injected failures, cut links, trigger messages, result
 * typing, batches, bound values and the statements the connection keeps prepared. sqlDireto and
 * valorDireto reach the file through the sqlite3 API to set up and check data.
 */
#include "platform/db/conexao.h"
#include "support/trava_processo.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using db::Conexao;
using db::ErroBanco;
namespace erro = db::erro;

// The password in every connection string; the error tests check that no description contains it.
const QString Senha = QStringLiteral("segredo123");
// Stored in vt_servidor. VersaoVemDoBannerDaBase checks that @@VERSION follows whichever banner is
// there.
const QString Banner2019 = QStringLiteral("Microsoft SQL Server 2019 (RTM) - 15.0.2000.5 (X64) \n\tSep 24 2019 13:48:23 \n\tCopyright (C) 2019 Microsoft Corporation\n\tDeveloper Edition (64-bit)");
const QString Banner2008 = QStringLiteral("Microsoft SQL Server 2008 R2 (RTM) - 10.50.1600.1 (X64) \n\tApr  2 2010 15:48:46 \n\tCopyright (c) Microsoft Corporation");
const QString Banner2005 = QStringLiteral("Microsoft SQL Server 2005 - 9.00.1399.06 (Intel X86) \n\tOct 14 2005 00:33:37 \n\tCopyright (c) 1988-2005 Microsoft Corporation");

// Data Source=sqlite selects the embedded engine. The file path goes in unquoted, so it must hold
// no ';' or '='.
QString stringConexao(const QString& arquivo) {
    return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=") + arquivo +
           QStringLiteral(";User ID=sa; ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=") + Senha +
           QStringLiteral(";Data Source=sqlite");
}

// Straight on the file, outside the layer under test.
void sqlDireto(const QString& arquivo, const QString& sql, int flags = SQLITE_OPEN_READWRITE) {
    sqlite3* db = nullptr;
    // The default flags open only an existing file; criaBase adds SQLITE_OPEN_CREATE for its first
    // call. The handle is closed even on failure, since sqlite3_open_v2 can allocate one when it
    // fails.
    if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("open");
    }
    char* msg = nullptr;
    // sqlite3_exec runs each statement of the text in turn, which the multi-statement script in
    // criaBase needs.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    const std::string erro = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    // The message is copied before sqlite3_free, so the exception keeps it.
    if (rc != SQLITE_OK) throw std::runtime_error(erro);
}

// Reads the first column of the first row as text, opening the file read-only. It gives <erro>
// when the statement does not prepare and <nada> when there is no row; a NULL first column reads
// as empty text.
QString valorDireto(const QString& arquivo, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString r = QStringLiteral("<erro>");
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        r = sqlite3_step(st) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                           : QStringLiteral("<nada>");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

void criaBase(const QString& arquivo, const QString& banner) {
    // vt_objetos names are NOCASE, so "exec p_zera" finds P_ZERA. P_BAIXA's body uses ?1 to ?4, so
    // EXEC arguments bind by position. vt_aviso is not built into SQLite; through Conexao its text
    // arrives as a warning. TR_BLOQUEIO rejects every insert into BLOQUEIO.
    QString sql = QStringLiteral(R"(
        CREATE TABLE vt_servidor(versao TEXT);
        CREATE TABLE vt_objetos(nome TEXT PRIMARY KEY COLLATE NOCASE, tipo TEXT, corpo TEXT);
        CREATE TABLE PEDIDO(CD INTEGER PRIMARY KEY, DT_CAD DATETIME, OBS VARCHAR(40), QT NUMERIC);
        CREATE TABLE ESTOQUE(CD_EMP INTEGER, CD_FILIAL INTEGER, CD_PROD INTEGER, QT_EST NUMERIC, QT_PEND NUMERIC,
                             PRIMARY KEY (CD_EMP, CD_FILIAL, CD_PROD));
        CREATE TABLE BLOQUEIO(CD INTEGER);
        CREATE TRIGGER TR_PEDIDO AFTER INSERT ON PEDIDO
        BEGIN
            SELECT vt_aviso('pedido ' || NEW.CD || ' gravado');
        END;
        CREATE TRIGGER TR_BLOQUEIO BEFORE INSERT ON BLOQUEIO
        BEGIN
            SELECT RAISE(ABORT, 'bloqueado pela regra');
        END;
        INSERT INTO ESTOQUE VALUES (1, 0, 123, 50, 8), (1, 5, 123, 10, 0), (1, 0, 999, 1, 1);
        INSERT INTO vt_objetos VALUES
          ('P_BAIXA', 'P', 'UPDATE ESTOQUE SET QT_EST = QT_EST - ?4 WHERE CD_EMP = ?1 AND CD_FILIAL = ?2 AND CD_PROD = ?3;'),
          ('P_NADA', 'P', ''),
          ('UFD_BUSCA_QT_EST_PROD_PAD', 'F',
           'SELECT QT_EST AS QT_EST_FIL, QT_PEND AS QT_PEND_SAI FROM ESTOQUE WHERE CD_EMP = ?1 AND CD_FILIAL = ?2 AND CD_PROD = ?3');
    )");
    // The script runs first with create allowed. The banner then goes into the file that now
    // exists.
    sqlDireto(arquivo, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The banner is spliced in with arg, so it must hold no single quote.
    sqlDireto(arquivo, QStringLiteral("INSERT INTO vt_servidor VALUES ('%1')").arg(banner));
}

// Date-times print without milliseconds and doubles through QString::number, whose default is six
// significant digits. NULL prints as the word NULL.
QString renderiza(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble());
    return v.toString();
}

// Rows as "a|b;c|d".
QString renderiza(const db::Recordset& rs) {
    QStringList linhas;
    for (const auto& l : rs.linhas()) {
        QStringList campos;
        for (const auto& v : l) campos << renderiza(v);
        linhas << campos.join('|');
    }
    return linhas.join(';');
}

class BaseSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pasta_.isValid());
        arquivo_ = pasta_.filePath(QStringLiteral("erp.db"));
        criaBase(arquivo_, Banner2019);
        // The clock is read on each call, so a test that moves agora_ moves GETDATE() too, as
        // ComandoRepetidoVeOEstadoDoMomento does.
        conexao_.defineRelogio([this] { return agora_; });
        conexao_.abre(stringConexao(arquivo_));
    }

    // Orders written by the program as SQL Server literals: across a month and a year.
    void gravaPedidos() {
        // One batch of five inserts. Order 5 has no date and no quantity, and the month/day/year
        // texts must be stored as dates for the date queries to work.
        conexao_.executa(QStringLiteral(
            "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (1, '12/31/2025 23:59:59', 'virada', 10);"
            "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (2, '01/05/2026', 'janeiro', 10);"
            "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (3, '02/01/2026 08:00:00', NULL, 20);"
            "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (4, '11/30/2025', 'novembro', 30);"
            "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (5, NULL, 'sem data', NULL);"));
    }

    // Returns the ErroBanco the statement threw. When the statement succeeds, it records a test
    // failure and returns a default ErroBanco.
    ErroBanco erroDe(const QString& sql) {
        try {
            conexao_.executa(sql);
        } catch (const ErroBanco& e) {
            return e;
        }
        ADD_FAILURE() << "no error for " << sql.toStdString();
        return {};
    }

    QTemporaryDir pasta_;
    QString arquivo_;
    // The fixed server clock that GETDATE() returns. The expected rows of the clock queries come
    // from it.
    QDateTime agora_{QDate(2026, 1, 5), QTime(15, 0, 0)};
    // Declared last, so it is destroyed first and the database closes before pasta_ removes the
    // folder.
    Conexao conexao_;
};

struct CasoConsulta {
    const char* nome;
    const char* sql;
    const char* linhas;
};

// As text, January's literals would sort below December's, so the result 1;2;3 proves date
// comparison. Convert112MesmoDia matches only order 2, whose day is the clock's day. DATEADD of -3
// minutes on 15:00:00 gives 14:57:00. The table function row of firm 1, branch 0, product 123
// gives 50 - 8 = 42, and branch 7 has no row. TOP applies only to the union's first SELECT, giving
// 1 and then 4 and 5.
const CasoConsulta consultas[] = {
    {"DatasComparamComoDatas", "SELECT CD FROM PEDIDO WHERE DT_CAD > '12/01/2025' ORDER BY DT_CAD", "1;2;3"},
    {"DatasOrdenamComoDatas", "SELECT CD FROM PEDIDO WHERE DT_CAD IS NOT NULL ORDER BY DT_CAD DESC", "3;2;1;4"},
    {"BetweenEntreAnos", "SELECT CD FROM PEDIDO WHERE DT_CAD BETWEEN '12/31/2025' AND '01/31/2026' ORDER BY CD", "1;2"},
    {"DataLidaComoData", "SELECT DT_CAD FROM PEDIDO WHERE CD = 1", "2025-12-31 23:59:59"},
    {"Top", "SELECT TOP 2 CD FROM PEDIDO WHERE DT_CAD IS NOT NULL ORDER BY DT_CAD DESC", "3;2"},
    {"TopMinusculo", "select top 1 CD from PEDIDO order by CD desc", "5"},
    {"TopEmSubSelect", "SELECT CD FROM PEDIDO WHERE CD IN (SELECT TOP 1 CD FROM PEDIDO ORDER BY DT_CAD DESC)", "3"},
    {"DistinctTop", "SELECT DISTINCT TOP 2 QT FROM PEDIDO WHERE QT IS NOT NULL ORDER BY QT", "10;20"},
    {"TopSoDoPrimeiroSelectDaUniao", "SELECT TOP 1 CD FROM PEDIDO ORDER BY CD UNION ALL SELECT CD FROM PEDIDO WHERE CD > 3",
     "1;4;5"},
    {"Isnull", "SELECT CD, ISNULL(QT, -1), ISNULL(OBS, 'x') FROM PEDIDO WHERE CD IN (3, 5) ORDER BY CD", "3|20|x;5|-1|sem data"},
    {"LeftRight", "SELECT left(OBS, 3), right(OBS, 2) FROM PEDIDO WHERE CD = 2", "jan|ro"},
    {"Convert112MesmoDia",
     "SELECT CD FROM PEDIDO WHERE CONVERT(CHAR(10),DT_CAD,112) = CONVERT(CHAR(10),GETDATE(),112)", "2"},
    {"Convert112Valor", "SELECT CONVERT(CHAR(10), DT_CAD, 112), CONVERT(INT, '42'), CONVERT(VARCHAR(3), 'abcdef') FROM PEDIDO WHERE CD = 1",
     "20251231|42|abc"},
    {"DateaddMinutos", "SELECT DATEADD(MINUTE,-3,GETDATE())", "2026-01-05 14:57:00"},
    {"DateaddMesNoFimDoMes", "SELECT DATEADD(MONTH, 2, DT_CAD), DATEADD(yy, 1, DT_CAD) FROM PEDIDO WHERE CD = 1",
     "2026-02-28 23:59:59|2026-12-31 23:59:59"},
    {"DateaddNoFiltro", "SELECT CD FROM PEDIDO WHERE DT_CAD < DATEADD(DAY,-5,GETDATE()) ORDER BY CD", "4"},
    {"Getdate", "SELECT GETDATE()", "2026-01-05 15:00:00"},
    {"FuncaoDeTabelaNoEnvoltorio",
     "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select (QT_EST_FIL  - QT_PEND_SAI) AS QT_EST From  "
     "UFD_BUSCA_QT_EST_PROD_PAD(1,0,123);COMMIT;",
     "42"},
    {"FuncaoDeTabelaSemLinha", "SELECT QT_EST_FIL FROM UFD_BUSCA_QT_EST_PROD_PAD(1,7,123)", ""},
};

class ConsultaSqlite : public BaseSqlite, public ::testing::WithParamInterface<CasoConsulta> {};

TEST_P(ConsultaSqlite, DaAsLinhasDoServidor) {
    gravaPedidos();
    // The second time from the statement the connection kept prepared.
    for (int vez = 1; vez <= 2; ++vez) {
        const db::Recordset rs = conexao_.executa(QString::fromUtf8(GetParam().sql));
        ASSERT_TRUE(rs.aberto()) << vez;
        // The same rows are expected on the first run and on the second, kept-prepared run.
        EXPECT_EQ(renderiza(rs).toStdString(), GetParam().linhas) << vez;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ConsultaSqlite, ::testing::ValuesIn(consultas),
                         [](const ::testing::TestParamInfo<CasoConsulta>& i) { return std::string(i.param.nome); });

// Texts that look like dates become dates only where they meet one; each line runs on its own.
struct CasoDataTexto {
    const char* nome;
    const char* comandos;
    const char* consulta;  // straight on the file: what was stored
    const char* esperado;
};

// In WhereEmDataEEmTexto, QT starts at 0 and gains 1 from the date match, 10 from the text match
// and 100 when both hold, so 111 proves each comparison matched. In LiteralDentroDeFuncao, style
// 103 reads the literal day first, matching the DATEADD result.
// ColunaAcrescentadaDepoisDoPrimeiroUso needs the date column added later to be seen.
const CasoDataTexto casosDataTexto[] = {
    {"InsertEmDataEEmTexto", "INSERT INTO PEDIDO (CD, DT_CAD, OBS) VALUES (1, '01/02/2026', '01/02/2026')",
     "SELECT DT_CAD || '|' || OBS FROM PEDIDO", "2026-01-02 00:00:00|01/02/2026"},
    {"InsertDeVariasLinhas",
     "INSERT INTO PEDIDO (CD, DT_CAD, OBS) VALUES (1, '01/02/2026 10:30', '01/02/2026 10:30'), (2, '12/31/2025', '12/31/2025')",
     "SELECT group_concat(DT_CAD || '|' || OBS, ';') FROM (SELECT * FROM PEDIDO ORDER BY CD)",
     "2026-01-02 10:30:00|01/02/2026 10:30;2025-12-31 00:00:00|12/31/2025"},
    {"Update",
     "INSERT INTO PEDIDO (CD) VALUES (1)\n"
     "UPDATE PEDIDO SET DT_CAD = '03/04/2026 08:00:00', OBS = '03/04/2026 08:00:00' WHERE CD = 1",
     "SELECT DT_CAD || '|' || OBS FROM PEDIDO", "2026-03-04 08:00:00|03/04/2026 08:00:00"},
    {"WhereEmDataEEmTexto",
     "INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (1, '01/02/2026', '01/02/2026', 0)\n"
     "UPDATE PEDIDO SET QT = QT + 1 WHERE DT_CAD = '01/02/2026'\n"
     "UPDATE PEDIDO SET QT = QT + 10 WHERE OBS = '01/02/2026'\n"
     "UPDATE PEDIDO SET QT = QT + 100 WHERE DT_CAD BETWEEN '01/01/2026' AND '01/31/2026' AND OBS IN ('01/02/2026')",
     "SELECT QT FROM PEDIDO", "111"},
    {"LiteralDentroDeFuncao",
     "INSERT INTO PEDIDO (CD, DT_CAD, OBS) VALUES (1, DATEADD(DAY, 1, '01/31/2026'), UPPER('01/02/2026'))\n"
     "UPDATE PEDIDO SET QT = 5 WHERE DT_CAD = CONVERT(DATETIME, '01/02/2026', 103)",
     "SELECT DT_CAD || '|' || OBS || '|' || QT FROM PEDIDO", "2026-02-01 00:00:00|01/02/2026|5"},
    {"ColunaAcrescentadaDepoisDoPrimeiroUso",
     "CREATE TABLE NOVA (T TEXT)\n"
     "INSERT INTO NOVA (T) VALUES ('01/02/2026')\n"
     "ALTER TABLE NOVA ADD COLUMN D DATETIME\n"
     "INSERT INTO NOVA (T, D) VALUES ('01/02/2026', '01/02/2026')",
     "SELECT group_concat(T || '|' || ifnull(D, '-'), ';') FROM NOVA", "01/02/2026|-;01/02/2026|2026-01-02 00:00:00"},
};

class DataTextoSqlite : public BaseSqlite, public ::testing::WithParamInterface<CasoDataTexto> {};

TEST_P(DataTextoSqlite, SoViraDataOndeEncontraUmaData) {
    // Each line runs as its own call; a throw stops the case at that line.
    for (const QString& comando : QString::fromUtf8(GetParam().comandos).split(u'\n'))
        ASSERT_NO_THROW(conexao_.executa(comando)) << comando.toStdString();
    // Read straight from the file, so the check sees what was stored, not what the layer returns.
    EXPECT_EQ(valorDireto(arquivo_, QString::fromUtf8(GetParam().consulta)), QString::fromUtf8(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(Casos, DataTextoSqlite, ::testing::ValuesIn(casosDataTexto),
                         [](const ::testing::TestParamInfo<CasoDataTexto>& i) { return std::string(i.param.nome); });

TEST_F(BaseSqlite, VersaoVemDoBannerDaBase) {
    const QString consulta = QStringLiteral(
        "SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'");
    // The banner changes through sqlDireto between runs, so the same query text must read the
    // current value each time.
    for (const auto& [banner, esperado] : {std::pair{Banner2019, "2019"}, std::pair{Banner2008, "2008"}, std::pair{Banner2005, "2005"}}) {
        sqlDireto(arquivo_, QStringLiteral("UPDATE vt_servidor SET versao = '%1'").arg(banner));
        const db::Recordset rs = conexao_.executa(consulta);
        ASSERT_EQ(rs.colunas(), QStringList{QStringLiteral("Version")});
        // Read back by "version" although the column is named Version: field lookup ignores case.
        EXPECT_EQ(rs.texto(QStringLiteral("version")).toStdString(), esperado);
    }
}

TEST_F(BaseSqlite, ExecComArgumentosMudaLinhasEContaAsAfetadas) {
    long long afetados = -1;
    // P_BAIXA binds 1, 0, 123 and 7 as ?1 to ?4. Only the branch 0 row of product 123 matches, so
    // 50 - 7 = 43, while branch 5 stays at 10.
    const db::Recordset rs = conexao_.executa(QStringLiteral("EXEC P_BAIXA 1,0,123,7"), &afetados);
    // An EXEC that only updates gives no open recordset.
    EXPECT_FALSE(rs.aberto());
    EXPECT_EQ(afetados, 1);
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT QT_EST FROM ESTOQUE WHERE CD_FILIAL = 0 AND CD_PROD = 123")), "43");
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT QT_EST FROM ESTOQUE WHERE CD_FILIAL = 5")), "10");

    // An empty body affects 0 rows.
    conexao_.executa(QStringLiteral("EXECUTE P_NADA"), &afetados);
    EXPECT_EQ(afetados, 0);
    const ErroBanco e = erroDe(QStringLiteral("EXEC P_QUE_NAO_HA 1"));
    EXPECT_EQ(e.numero(), erro::Sintaxe);
    // An unknown procedure is a Sintaxe error with this exact description.
    EXPECT_EQ(e.descricao(), QStringLiteral("Could not find stored procedure 'P_QUE_NAO_HA'."));
}

TEST_F(BaseSqlite, ProcedimentoCriadoDepoisDoPrimeiroUsoEAchado) {
    // Runs an object first, so the later insert of P_ZERA happens after the connection has already
    // read vt_objetos.
    conexao_.executa(QStringLiteral("EXEC P_NADA"));  // objects loaded
    sqlDireto(arquivo_, QStringLiteral("INSERT INTO vt_objetos VALUES ('P_ZERA', 'P', 'UPDATE ESTOQUE SET QT_PEND = 0')"));
    long long afetados = 0;
    conexao_.executa(QStringLiteral("exec p_zera"), &afetados);
    // P_ZERA is found by its lower-case name, and its UPDATE without WHERE touches all 3 ESTOQUE
    // rows.
    EXPECT_EQ(afetados, 3);
}

TEST_F(BaseSqlite, EnvoltorioDentroDeTransacaoNaoAFechaENemAbreOutra) {
    conexao_.iniciaTransacao();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD, DT_CAD) VALUES (10, '03/01/2026')"));
    // Inside the caller's transaction the wrapper must neither commit nor nest. The count sees the
    // uncommitted order 10, and the transaction stays open until the rollback empties PEDIDO.
    const db::Recordset rs = conexao_.executa(QStringLiteral(
        "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select Count(1) AS N From PEDIDO;COMMIT;"));
    EXPECT_EQ(rs.campo(0).toLongLong(), 1);
    conexao_.executa(QStringLiteral(
        "set transaction isolation level read uncommitted begin tran; select CD from PEDIDO;commit;"));
    EXPECT_TRUE(conexao_.emTransacao());
    conexao_.desfazTransacao();
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT count(*) FROM PEDIDO")), "0");

    // Outside a transaction the wrapper leaves none open behind it.
    conexao_.executa(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select 1;COMMIT;"));
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (11)"));
    // The direct read sees order 11 only because no transaction was left open after the wrapper.
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT count(*) FROM PEDIDO")), "1");
}

// Two files with two connections: the commit on one and the rollback on the other do not affect
// each other. A second commit without a transaction gives SemTransacao.
TEST_F(BaseSqlite, DuasConexoesDuasTransacoesIndependentes) {
    const QString outro = pasta_.filePath(QStringLiteral("wms.db"));
    criaBase(outro, Banner2008);
    Conexao wms;
    wms.abre(stringConexao(outro));
    conexao_.iniciaTransacao();
    wms.iniciaTransacao();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)"));
    wms.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (2)"));
    conexao_.confirmaTransacao();
    wms.desfazTransacao();
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT group_concat(CD) FROM PEDIDO")), "1");
    EXPECT_EQ(valorDireto(outro, QStringLiteral("SELECT count(*) FROM PEDIDO")), "0");

    try {
        wms.confirmaTransacao();
        ADD_FAILURE() << "commit without a transaction";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.numero(), erro::SemTransacao);
    }
    // Each connection still works on its own.
    conexao_.iniciaTransacao();
    conexao_.executa(QStringLiteral("DELETE FROM PEDIDO"));
    conexao_.desfazTransacao();
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT count(*) FROM PEDIDO")), "1");
}

TEST_F(BaseSqlite, TempoLimiteInterrompeOComando) {
    // A one-second limit. The recursive count would run far longer, so the interrupt must fire
    // between 0.9 and 5 seconds.
    conexao_.defineTempoLimite(1);
    QElapsedTimer t;
    t.start();
    const ErroBanco e = erroDe(QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000000000000) SELECT count(*) FROM c"));
    const qint64 ms = t.elapsed();
    EXPECT_EQ(e.numero(), erro::TempoEsgotado);
    EXPECT_EQ(e.descricao(), QStringLiteral("Query timeout expired"));
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 5000);  // a loaded machine, or the sanitizers, wake the interrupt late
    // A timeout leaves the connection open, unlike a lost link.
    EXPECT_TRUE(conexao_.estaAberta());

    // The limit counts from each command, and 0 means none. The second command must finish well inside the
    // second, even under the sanitizers on a loaded machine, so it stays small.
    conexao_.defineTempoLimite(0);
    const QString pesada = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT count(*) FROM c");
    // With no limit the 100000-step count runs to its end.
    EXPECT_EQ(conexao_.executa(pesada).campo(0).toLongLong(), 100000);
    conexao_.defineTempoLimite(1);
    EXPECT_EQ(conexao_.executa(pesada).campo(0).toLongLong(), 100000);

    // An interrupted write takes the engine's transaction with it: the caller's rollback must still work.
    conexao_.iniciaTransacao();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)"));
    EXPECT_EQ(erroDe(QStringLiteral("INSERT INTO PEDIDO (CD) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                                    "WHERE x < 1000000000000) SELECT max(x) FROM c"))
                  .numero(),
              erro::TempoEsgotado);
    EXPECT_NO_THROW(conexao_.desfazTransacao());
    // The rollback also removed order 1, written earlier in the same transaction.
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT count(*) FROM PEDIDO")), "0");

    // Waiting for another connection's lock is bounded by the same limit, and is no lost link.
    Conexao outra;
    outra.abre(stringConexao(arquivo_));
    outra.iniciaTransacao();
    outra.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (2)"));
    t.restart();
    // Order 2, held uncommitted by outra, blocks this write. It must fail as TempoEsgotado within
    // 2.5 s for the 1 s limit, and leave this connection open.
    EXPECT_EQ(erroDe(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (3)")).numero(), erro::TempoEsgotado);
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_TRUE(conexao_.estaAberta());
    outra.confirmaTransacao();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (3)"));
    // After outra commits, the same insert succeeds, so the file holds 2 and 3.
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT group_concat(CD) FROM PEDIDO")), "2,3");
}

TEST_F(BaseSqlite, FalhaInjetadaNoEnesimoComandoNaoORoda) {
    // The second command throws the given error without running. Order 2 is never written, while
    // orders 1 and 3 are.
    conexao_.falhaNoComando(2, ErroBanco(erro::Integridade, db::OrigemProvedor, QStringLiteral("injetada")));
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)"));
    try {
        conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (2)"));
        ADD_FAILURE() << "no error";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.numero(), erro::Integridade);
    }
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (3)"));
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT group_concat(CD) FROM (SELECT CD FROM PEDIDO ORDER BY CD)")), "1,3");
}

TEST_F(BaseSqlite, LigacaoCortadaFechaEReabre) {
    conexao_.iniciaTransacao();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)"));
    // After the cut, the next statement throws ConexaoPerdida, closes the connection and clears
    // its transaction state.
    conexao_.corta();
    const ErroBanco e = erroDe(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (2)"));
    EXPECT_EQ(e.numero(), erro::ConexaoPerdida);
    EXPECT_FALSE(conexao_.estaAberta());
    EXPECT_FALSE(conexao_.emTransacao());

    // Reopened with the same string; the uncommitted order 1 is gone.
    conexao_.abre(stringConexao(arquivo_));
    ASSERT_TRUE(conexao_.estaAberta());
    // The transaction went with the link.
    EXPECT_EQ(conexao_.executa(QStringLiteral("SELECT count(*) FROM PEDIDO")).campo(0).toLongLong(), 0);
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (3)"));
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT group_concat(CD) FROM PEDIDO")), "3");
}

TEST_F(BaseSqlite, AvisoDoGatilhoFicaNaListaDeErrosAteOProximoComando) {
    // TR_PEDIDO's text arrives as one entry of erros(), with number 0, provider origin and
    // SQLSTATE 01000, and the insert does not throw.
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (6)"));
    ASSERT_EQ(conexao_.erros().size(), 1);
    const db::ErroInfo& a = conexao_.erros().front();
    EXPECT_EQ(a.numero, 0);
    EXPECT_EQ(a.origem, db::OrigemProvedor);
    EXPECT_EQ(a.descricao, QStringLiteral("pedido 6 gravado"));
    EXPECT_EQ(a.estadoSql, QStringLiteral("01000"));

    // Two rows fire the trigger twice, giving two entries. The next statement, which fires no
    // trigger, clears the list.
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (7), (8)"));
    EXPECT_EQ(conexao_.erros().size(), 2);
    conexao_.executa(QStringLiteral("SELECT 1"));
    EXPECT_TRUE(conexao_.erros().isEmpty());
}

struct CasoErro {
    const char* nome;
    const char* sql;
    std::int32_t numero;
};

// RAISE(ABORT) from a trigger counts as Sintaxe, not Integridade. A negative length in left is
// Sintaxe, and an unknown DATEADD unit is too.
const CasoErro casosErro[] = {
    {"Sintaxe", "SELEC CD FROM PEDIDO", erro::Sintaxe},
    {"ColunaDesconhecida", "SELECT NAO_HA FROM PEDIDO", erro::Sintaxe},
    {"TabelaInexistente", "SELECT * FROM NAO_EXISTE", erro::TabelaInexistente},
    {"ChaveDuplicada", "INSERT INTO PEDIDO (CD) VALUES (1); INSERT INTO PEDIDO (CD) VALUES (1)", erro::Integridade},
    {"ChaveDuplicadaComposta", "INSERT INTO ESTOQUE (CD_EMP, CD_FILIAL, CD_PROD) VALUES (1, 0, 123)", erro::Integridade},
    {"RaiseNoGatilho", "INSERT INTO BLOQUEIO VALUES (1)", erro::Sintaxe},
    {"ConversaoDeTexto", "SELECT CONVERT(INT, 'abc')", erro::ConversaoInvalida},
    {"DataInvalida", "SELECT DATEADD(DAY, 1, 'amanha')", erro::ConversaoInvalida},
    {"UnidadeDesconhecida", "SELECT DATEADD(fortnight, 1, GETDATE())", erro::Sintaxe},
    {"LeftNegativo", "SELECT left('abc', -1)", erro::Sintaxe},
    {"ProcedimentoDesconhecido", "EXEC P_NAO_HA", erro::Sintaxe},
};

class ErroSqlite : public BaseSqlite, public ::testing::WithParamInterface<CasoErro> {};

TEST_P(ErroSqlite, NumeroDoProvedorSemSenhaEConexaoAberta) {
    QString primeira;
    // Repeated, the same error, also from a statement kept prepared.
    for (int vez = 1; vez <= 2; ++vez) {
        // Each run must give the same number and description, keep the password out of the
        // description, and leave the connection open.
        const ErroBanco e = erroDe(QString::fromUtf8(GetParam().sql));
        EXPECT_EQ(e.numero(), GetParam().numero) << e.descricao().toStdString();
        EXPECT_EQ(e.origem(), db::OrigemProvedor);
        EXPECT_FALSE(e.descricao().isEmpty());
        EXPECT_FALSE(e.descricao().contains(Senha));
        if (vez == 1) primeira = e.descricao();
        EXPECT_EQ(e.descricao(), primeira);
        // Only a lost link closes: callers reconnect and repeat on that number.
        EXPECT_TRUE(conexao_.estaAberta());
        // Exactly one entry in erros(), carrying the thrown number.
        ASSERT_EQ(conexao_.erros().size(), 1);
        EXPECT_EQ(conexao_.erros().front().numero, GetParam().numero);
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ErroSqlite, ::testing::ValuesIn(casosErro),
                         [](const ::testing::TestParamInfo<CasoErro>& i) { return std::string(i.param.nome); });

TEST_F(BaseSqlite, ArquivoAusenteRecusaComoOServidorSemCriarNemMostrarASenha) {
    const QString ausente = pasta_.filePath(QStringLiteral("nao_existe.db"));
    Conexao c;
    try {
        c.abre(stringConexao(ausente));
        ADD_FAILURE() << "opened a missing file";
    } catch (const ErroBanco& e) {
        // A missing file is refused as a lost link. The description names the file but not the
        // password, and the file is not created.
        EXPECT_EQ(e.numero(), erro::ConexaoPerdida);
        EXPECT_EQ(e.origem(), db::OrigemProvedor);
        EXPECT_TRUE(e.descricao().contains(QLatin1String("nao_existe.db")));
        EXPECT_FALSE(e.descricao().contains(Senha));
    }
    EXPECT_FALSE(c.estaAberta());
    EXPECT_FALSE(QFile::exists(ausente));

    // A file that is not a database is refused the same way.
    const QString lixo = pasta_.filePath(QStringLiteral("lixo.db"));
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes that are no database must be refused at open as well.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_THROW(c.abre(stringConexao(lixo)), ErroBanco);
    EXPECT_FALSE(c.estaAberta());
}

TEST_F(BaseSqlite, ArquivoOcupadoPorOutroProcessoAoAbrir) {
    const struct {
        // The first case's 300 ms lock ends within its 2 s limit. The second case's 5000 ms lock
        // outlasts its 1 s limit.
        int trava;  // ms the other process keeps the write lock
        int limite; // the connection's command time-out, seconds
        bool abre;
    } casos[] = {
        {300, 2, true},    // a writer that ends within the time-out is waited for
        {5000, 1, false},  // one that does not: busy, no refused login
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.trava);
        Conexao c;
        c.defineTempoLimite(caso.limite);
        // Another process takes the write lock before abre; travado() confirms that it holds it.
        TravaDeOutroProcesso trava(arquivo_, caso.trava);
        ASSERT_TRUE(trava.travado());
        QElapsedTimer t;
        t.start();
        try {
            c.abre(stringConexao(arquivo_));
            EXPECT_TRUE(caso.abre) << "opened a file another process holds";
            // At least 150 ms of the 300 ms lock shows that abre waited rather than reading past
            // it.
            EXPECT_GE(t.elapsed(), 150) << "it waited for the writer";
            EXPECT_EQ(c.executa(QStringLiteral("SELECT count(*) FROM ESTOQUE")).campo(0).toLongLong(), 3);
        } catch (const ErroBanco& e) {
            EXPECT_FALSE(caso.abre) << e.descricao().toStdString();
            EXPECT_EQ(e.numero(), erro::TempoEsgotado);
            EXPECT_NE(e.info().nativo, 4060);
            EXPECT_FALSE(e.descricao().contains(QLatin1String("login"))) << e.descricao().toStdString();
            // The 1 s limit bounds the wait: at least 900 ms and under 2500 ms.
            EXPECT_GE(t.elapsed(), 900);
            EXPECT_LT(t.elapsed(), 2500);
            EXPECT_FALSE(c.estaAberta());
            // Once the writer is done the same connection opens.
            trava.libera();
            EXPECT_NO_THROW(c.abre(stringConexao(arquivo_)));
        }
    }
}

TEST_F(BaseSqlite, ValoresNulosNomesSemCaixaEFimDosRegistros) {
    gravaPedidos();
    // Column names keep their alias case. For order 3, QT * 1.5 is 20 * 1.5 = 30; order 5 has NULL
    // QT, so Metade is null there.
    db::Recordset rs = conexao_.executa(QStringLiteral("SELECT P.CD, P.OBS, P.QT * 1.5 AS Metade, x'0102' AS B FROM PEDIDO P WHERE CD IN (3, 5) ORDER BY CD"));
    EXPECT_EQ(rs.colunas(), (QStringList{"CD", "OBS", "Metade", "B"}));
    EXPECT_EQ(rs.contagem(), 2);
    // An INTEGER column comes back as LongLong and the product as Double, even when the field is
    // looked up in another case.
    EXPECT_EQ(rs.campo(QStringLiteral("cd")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.campo(QStringLiteral("Cd")).toLongLong(), 3);
    EXPECT_TRUE(rs.nulo(QStringLiteral("obs")));
    EXPECT_EQ(rs.campo(QStringLiteral("METADE")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(rs.campo(QStringLiteral("metade")).toDouble(), 30.0);
    // A blob literal reads back as its bytes.
    EXPECT_EQ(rs.campo(QStringLiteral("b")).toByteArray(), QByteArray("\x01\x02"));
    rs.moveProximo();
    EXPECT_TRUE(rs.nulo(QStringLiteral("METADE")));
    EXPECT_EQ(rs.campo(QStringLiteral("obs")).typeId(), QMetaType::QString);
    rs.moveProximo();
    ASSERT_TRUE(rs.eof());
    try {
        rs.campo(QStringLiteral("CD"));
        ADD_FAILURE() << "read at EOF";
    } catch (const ErroBanco& e) {
        // Reading past the last row throws SemRegistroAtual.
        EXPECT_EQ(e.numero(), erro::SemRegistroAtual);
    }
    // A SELECT without rows still gives an open, empty recordset.
    rs = conexao_.executa(QStringLiteral("SELECT CD FROM PEDIDO WHERE CD = -1"));
    EXPECT_TRUE(rs.aberto());
    EXPECT_TRUE(rs.eof());
}

TEST_F(BaseSqlite, DatasVoltamComoDataEHora) {
    gravaPedidos();
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD, DT_CAD, OBS) VALUES (20, '2026-03-04', '2026-03-04 10:00:00')"));
    const db::Recordset rs = conexao_.executa(
        QStringLiteral("SELECT DT_CAD, OBS, GETDATE() AS AGORA, (SELECT MAX(DT_CAD) FROM PEDIDO WHERE CD < 20) AS ULTIMA, "
                       "CONVERT(CHAR(8), DT_CAD, 112) AS DIA FROM PEDIDO WHERE CD = 20"));
    // DT_CAD is declared DATETIME, so it comes back as QDateTime. MAX over the earlier orders
    // picks order 3, and style 112 gives yyyymmdd text.
    EXPECT_EQ(rs.campo(QStringLiteral("DT_CAD")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.campo(QStringLiteral("DT_CAD")).toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(rs.campo(QStringLiteral("AGORA")).toDateTime(), agora_);
    EXPECT_EQ(rs.campo(QStringLiteral("AGORA")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(rs.campo(QStringLiteral("ULTIMA")).toDateTime(), QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    // A text column keeps its text, whatever it looks like.
    EXPECT_EQ(rs.campo(QStringLiteral("OBS")).typeId(), QMetaType::QString);
    EXPECT_EQ(rs.campo(QStringLiteral("DIA")), QVariant(QStringLiteral("20260304")));
}

TEST_F(BaseSqlite, LoteDevolveOPrimeiroResultadoESomaAsLinhasAfetadas) {
    gravaPedidos();
    QStringList vistos;
    conexao_.defineObservador([&](const QString& s) { vistos << s; });
    long long afetados = 0;
    const db::Recordset rs = conexao_.executa(
        QStringLiteral("UPDATE PEDIDO SET QT = 0 WHERE QT = 10; SELECT TOP 1 CD FROM PEDIDO ORDER BY CD; "
                       "DELETE FROM PEDIDO WHERE CD = 5; SELECT 'outro'"),
        &afetados);
    // Only the first SELECT's rows come back. Affected counts add up across statements: the 2
    // orders with QT 10 plus 1 deleted give 3.
    EXPECT_EQ(renderiza(rs), QStringLiteral("1"));
    EXPECT_EQ(afetados, 3);
    // Each statement is sent on its own, with TOP 1 rewritten as LIMIT 1.
    EXPECT_EQ(vistos, (QStringList{"UPDATE PEDIDO SET QT = 0 WHERE QT = 10;", "SELECT CD FROM PEDIDO ORDER BY CD LIMIT 1;",
                                   "DELETE FROM PEDIDO WHERE CD = 5;", "SELECT 'outro'"}));
}

TEST_F(BaseSqlite, ParametrosLigadosEmOrdem) {
    gravaPedidos();
    const QVariantList p{QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QStringLiteral("novembro"), QVariant()};
    const db::Recordset rs = conexao_.executa(
        QStringLiteral("SELECT CD FROM PEDIDO WHERE DT_CAD > ? OR OBS = ? OR OBS = ? ORDER BY CD"), p);
    // Values bind in order. The first-of-year date matches orders 2 and 3, and "novembro" matches
    // 4. The NULL bound for OBS = ? matches no row.
    EXPECT_EQ(renderiza(rs), QStringLiteral("2;3;4"));
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO (CD, DT_CAD, OBS) VALUES (?, ?, ?)"),
                     {9, QDate(2026, 3, 2), QVariant()});
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT DT_CAD || '|' || ifnull(OBS, 'NULL') FROM PEDIDO WHERE CD = 9")),
              "2026-03-02 00:00:00|NULL");
    // One value for two placeholders throws.
    EXPECT_THROW(conexao_.executa(QStringLiteral("SELECT ? + ?"), {1}), ErroBanco);
}

// A text sent again runs from the statement kept prepared the first time: it must behave as a
// fresh one, with the data, schema, values and clock of the moment, and hold no lock in between.
TEST_F(BaseSqlite, ComandoRepetidoVeOEstadoDoMomento) {
    const QString conta = QStringLiteral("SELECT count(*) AS N FROM PEDIDO");
    const QString insere = QStringLiteral("INSERT INTO PEDIDO (CD, OBS) VALUES (?, ?)");
    QStringList vistos;
    conexao_.defineObservador([&](const QString& s) { vistos << s; });
    EXPECT_EQ(conexao_.executa(conta).campo(0).toLongLong(), 0);
    long long afetados = 0;
    conexao_.executa(insere, {1, QStringLiteral("um")}, &afetados);
    EXPECT_EQ(afetados, 1);
    conexao_.executa(insere, {2, QVariant()}, &afetados);
    EXPECT_EQ(afetados, 1);
    EXPECT_EQ(conexao_.executa(conta).campo(QStringLiteral("N")).toLongLong(), 2);
    // The observer sees every run's text, including runs that reuse the prepared statement.
    EXPECT_EQ(vistos, (QStringList{conta, insere, insere, conta}));
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT group_concat(CD || ifnull(OBS, '-')) FROM PEDIDO")), "1um,2-");

    // Too few values, a broken key, then the same text right again.
    try {
        conexao_.executa(insere, {3});
        ADD_FAILURE() << "no error without every value";
    } catch (const ErroBanco& e) {
        // Missing values give SQLSTATE 07002.
        EXPECT_EQ(e.info().estadoSql, QStringLiteral("07002"));
    }
    EXPECT_EQ(erroDe(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)")).numero(), erro::Integridade);
    // The same failing text, sent twice, fails the same way from the kept statement.
    EXPECT_EQ(erroDe(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (1)")).numero(), erro::Integridade);
    conexao_.executa(insere, {3, QStringLiteral("tres")}, &afetados);
    EXPECT_EQ(afetados, 1);
    conexao_.executa(QStringLiteral("UPDATE PEDIDO SET QT = 1 WHERE CD = 99"), &afetados);
    EXPECT_EQ(afetados, 0);
    // The second run of the same UPDATE reports its own 0 rather than a count left from before.
    conexao_.executa(QStringLiteral("UPDATE PEDIDO SET QT = 1 WHERE CD = 99"), &afetados);
    EXPECT_EQ(afetados, 0);

    // The server's clock of each run.
    const QString hora = QStringLiteral("SELECT GETDATE()");
    EXPECT_EQ(renderiza(conexao_.executa(hora)), QStringLiteral("2026-01-05 15:00:00"));
    // Moving the clock 61 s takes GETDATE() from 15:00:00 to 15:01:01 in the same kept statement.
    agora_ = agora_.addSecs(61);
    EXPECT_EQ(renderiza(conexao_.executa(hora)), QStringLiteral("2026-01-05 15:01:01"));

    // No lock left behind: another connection writes, this one drops the table it just read.
    const QString lista = QStringLiteral("SELECT * FROM PEDIDO ORDER BY CD");
    conexao_.executa(lista);
    conexao_.executa(lista);
    Conexao outra;
    outra.defineTempoLimite(1);
    outra.abre(stringConexao(arquivo_));
    // Two reads through the kept statement must leave no read lock behind, or this insert would
    // wait out outra's 1 s limit.
    EXPECT_NO_THROW(outra.executa(QStringLiteral("INSERT INTO PEDIDO (CD) VALUES (4)")));
    outra.fecha();

    // The schema of the moment: a column added shows, a table gone is an error, and back again.
    conexao_.executa(QStringLiteral("ALTER TABLE PEDIDO ADD COLUMN EXTRA TEXT DEFAULT 'x'"));
    db::Recordset rs = conexao_.executa(lista);
    ASSERT_EQ(rs.quantidadeCampos(), 5);
    EXPECT_EQ(rs.nomeCampo(4), QStringLiteral("EXTRA"));
    EXPECT_EQ(rs.contagem(), 4);
    EXPECT_EQ(rs.campo(QStringLiteral("EXTRA")).toString(), QStringLiteral("x"));
    conexao_.executa(QStringLiteral("DROP TABLE PEDIDO"));
    // After DROP, both kept texts must report TabelaInexistente.
    EXPECT_EQ(erroDe(lista).numero(), erro::TabelaInexistente);
    EXPECT_EQ(erroDe(conta).numero(), erro::TabelaInexistente);
    conexao_.executa(QStringLiteral("CREATE TABLE PEDIDO (CD INTEGER PRIMARY KEY, DT_CAD DATETIME)"));
    conexao_.executa(QStringLiteral("INSERT INTO PEDIDO VALUES (7, '2026-01-02 03:04:05')"));
    rs = conexao_.executa(lista);
    ASSERT_EQ(rs.quantidadeCampos(), 2);
    // In the recreated table, DT_CAD is again typed as a date-time by its new declaration.
    EXPECT_EQ(rs.campo(QStringLiteral("DT_CAD")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(conexao_.executa(conta).campo(0).toLongLong(), 1);

    // More texts than are kept, then the first ones again.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(conexao_.executa(QStringLiteral("SELECT %1 + CD FROM PEDIDO").arg(i)).campo(0).toInt(), 7 + i);
    EXPECT_EQ(conexao_.executa(conta).campo(0).toLongLong(), 1);
    EXPECT_EQ(conexao_.executa(QStringLiteral("SELECT 0 + CD FROM PEDIDO")).campo(0).toInt(), 7);
}

// Statements that differ only in their values share one prepared form: each run stores and finds
// exactly what the engine makes of the same text, and the observer sees the text as it was sent.
TEST_F(BaseSqlite, ComandosQueSoDiferemNosValoresGuardamOQueOTextoDiria) {
    sqlDireto(arquivo_, QStringLiteral("CREATE TABLE GEMEO(CD INTEGER PRIMARY KEY, DT_CAD DATETIME, OBS VARCHAR(40), QT NUMERIC)"));
    QStringList vistos;
    conexao_.defineObservador([&](const QString& s) { vistos << s; });
    // The values include a doubled quote, text '7' in a NUMERIC column, 1.15, text '4' as the key,
    // and ';' and "--" inside a literal. GEMEO receives the same text straight, so typeof must
    // match per column.
    const QStringList valores = {QStringLiteral("1, '2026-01-02 03:04:05', 'um', 5"), QStringLiteral("2, NULL, 'O''Brien', '7'"),
                                 QStringLiteral("3, NULL, '12', 1.15"), QStringLiteral("'4', NULL, '', -3"),
                                 QStringLiteral("5, NULL, 'a;b -- c', 'x'")};
    QStringList enviados;
    for (const QString& v : valores) {
        enviados << QStringLiteral("INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (%1)").arg(v);
        conexao_.executa(enviados.back());
        sqlDireto(arquivo_, QStringLiteral("INSERT INTO GEMEO (CD, DT_CAD, OBS, QT) VALUES (%1)").arg(v));
    }
    const auto linhas = [&](const QString& tabela) {
        return valorDireto(arquivo_, QStringLiteral("SELECT group_concat(typeof(CD) || CD || typeof(DT_CAD) || ifnull(DT_CAD, '') || "
                                                    "typeof(OBS) || OBS || typeof(QT) || QT, ';') FROM (SELECT * FROM %1 ORDER BY CD)")
                                         .arg(tabela));
    };
    EXPECT_EQ(linhas(QStringLiteral("PEDIDO")), linhas(QStringLiteral("GEMEO")));
    EXPECT_EQ(vistos, enviados);

    // Read back by value: a text compared with a number column, the caller's values among the taken ones.
    const QString busca = QStringLiteral("SELECT CD, OBS AS NOME, 'fixo' FROM PEDIDO WHERE QT = %1 AND OBS <> ? ORDER BY CD");
    // QT = '7' compares text with the NUMERIC column and must find order 2 as the engine would.
    // The bound 'zz' excludes nothing.
    db::Recordset rs = conexao_.executa(busca.arg(QStringLiteral("'7'")), {QStringLiteral("zz")});
    EXPECT_EQ(renderiza(rs), QStringLiteral("2|O'Brien|fixo"));
    // A literal column is named by its text, quotes included.
    EXPECT_EQ(rs.nomeCampo(2), QStringLiteral("'fixo'"));
    EXPECT_EQ(renderiza(conexao_.executa(busca.arg(5), {QStringLiteral("zz")})), QStringLiteral("1|um|fixo"));
    // The bound 'um' now excludes order 1, so no row remains.
    EXPECT_EQ(renderiza(conexao_.executa(busca.arg(5), {QStringLiteral("um")})), QString());
    EXPECT_EQ(renderiza(conexao_.executa(QStringLiteral("SELECT CD FROM PEDIDO WHERE OBS IN ('12', 'um') ORDER BY 1"))),
              QStringLiteral("1;3"));

    // The same form after the table changed under it, and an error of one of its runs.
    conexao_.executa(QStringLiteral("ALTER TABLE PEDIDO ADD COLUMN EXTRA TEXT DEFAULT 'e'"));
    rs = conexao_.executa(QStringLiteral("SELECT * FROM PEDIDO WHERE CD = 2"));
    ASSERT_EQ(rs.quantidadeCampos(), 5);
    EXPECT_EQ(rs.campo(QStringLiteral("EXTRA")).toString(), QStringLiteral("e"));
    // The shared form must still report a duplicate key as Integridade.
    EXPECT_EQ(erroDe(QStringLiteral("INSERT INTO PEDIDO (CD, DT_CAD, OBS, QT) VALUES (1, NULL, 'dup', 0)")).numero(), erro::Integridade);
    long long afetados = 0;
    conexao_.executa(QStringLiteral("UPDATE PEDIDO SET OBS = 'seis' WHERE CD = 6"), &afetados);
    // No order 6, so 0 affected; the next UPDATE finds order 5 and changes exactly it.
    EXPECT_EQ(afetados, 0);
    conexao_.executa(QStringLiteral("UPDATE PEDIDO SET OBS = 'cinco' WHERE CD = 5"), &afetados);
    EXPECT_EQ(afetados, 1);
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT OBS FROM PEDIDO WHERE CD = 5")), "cinco");
}

TEST_F(BaseSqlite, NulNoComandoRecusadoEmVezDeCortado) {
    gravaPedidos();
    const QString nul(QChar(u'\0'));
    // Read up to the NUL this would change every order.
    EXPECT_EQ(erroDe("UPDATE PEDIDO SET QT = 0" + nul + " WHERE CD = 2").numero(), erro::Sintaxe);
    // A NUL inside a literal is refused too, so the row with the value cut at the NUL is never
    // written.
    EXPECT_EQ(erroDe("INSERT INTO PEDIDO (CD, OBS) VALUES (7, 'a" + nul + "b')").numero(), erro::Sintaxe);
    // Neither statement wrote anything: no QT became 0 and no order 7 exists.
    EXPECT_EQ(valorDireto(arquivo_, QStringLiteral("SELECT count(*) FROM PEDIDO WHERE QT = 0 OR CD = 7")), "0");
    EXPECT_TRUE(conexao_.estaAberta());
}

}  // namespace
