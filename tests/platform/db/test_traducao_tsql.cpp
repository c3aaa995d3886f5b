/*
 * Checks db::traduzTsql, which rewrites T-SQL text into another SQL dialect, against a table of
 * input and expected-output pairs, plus a few tests of how it behaves. Each run builds a Busca
 * whose two lambdas answer object and table-column look-ups from the fixed hashes objetos() and
 * tabelas(), and count how often they are asked. The parameterised suite sends every Caso through
 * the translator. The extra tests check four things: text with nothing to change comes back
 * unchanged and without look-ups, unknown procedures raise db::ErroBanco, runaway nesting raises
 * db::ErroBanco, and an empty look-up behaves as if no object exists.
 */
#include "platform/db/erro_banco.h"
#include "platform/db/traducao_tsql.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

using db::ObjetoBanco;

// The objects a stand-in database could hold.
const QHash<QString, ObjetoBanco>& objetos() {
    // Built once, on the first call. Keys are lower case because Busca::funcao lowers the
    // requested name before the look-up. In a body, ?N is replaced by the Nth EXEC argument, so
    // for EXEC P_BAIXA 1,5,123,2 the ?4 becomes 2. The second member is true only for ufd_est, the
    // one entry that the cases expand as a subquery inside FROM and that EXEC refuses.
    static const QHash<QString, ObjetoBanco> o = {
        {QStringLiteral("p_baixa"), {QStringLiteral("UPDATE E SET QT = QT - ?4 WHERE EMP = ?1 AND FIL = ?2 AND PROD = ?3;"), false}},
        {QStringLiteral("p_log"), {QStringLiteral("INSERT INTO LOG (MSG, DT) VALUES (?1, GETDATE()); -- registra\n"), false}},
        {QStringLiteral("p_dois"), {QStringLiteral("UPDATE A SET X = ?1; UPDATE B SET Y = '?1' WHERE Z = ?1"), false}},
        {QStringLiteral("p_aninhada"), {QStringLiteral("EXEC P_LOG ?1"), false}},
        {QStringLiteral("p_nada"), {QString(), false}},
        {QStringLiteral("p_data"), {QStringLiteral("UPDATE LOG SET DT = ?1 WHERE MSG = ?2"), false}},
        {QStringLiteral("ufd_est"),
         {QStringLiteral("SELECT QT AS QT_EST_FIL, PEND AS QT_PEND_SAI FROM E WHERE EMP = ?1 AND FIL = ?2 AND PROD = ?3;"), true}},
    };
    // Returning a reference to the static hash keeps the &it.value() pointers handed out by Busca
    // valid for the whole run.
    return o;
}

// The tables of that database: d, DT and DT_CAD are dates.
const QHash<QString, QVector<db::ColunaBanco>>& tabelas() {
    // Unlike objetos(), this hash is searched by Busca::colunas without lowering the name. So the
    // cases that match LOG, T or dbo.[T] show that the translator passes a bare, lower-case table
    // name.
    static const QHash<QString, QVector<db::ColunaBanco>> t = {
        {QStringLiteral("t"), {{"a", false}, {"b", false}, {"d", true}, {"x", false}}},
        {QStringLiteral("log"), {{"msg", false}, {"dt", true}}},
        {QStringLiteral("u"), {{"b", false}, {"dt_cad", true}}},
    };
    return t;
}

// The lambdas capture this, so a Busca must outlive every traduzTsql call that uses them; each
// test keeps one on its stack. The counters let
// TextoSemNadaATraduzirVoltaSemCopiaENaoProcuraObjetos assert how many look-ups a translation
// made.
struct Busca {
    int chamadas = 0;
    int tabelasProcuradas = 0;
    db::BuscaObjetoBanco funcao() {
        // A null result means no such object. The translator then leaves a call in FROM as written
        // and makes EXEC throw.
        return [this](const QString& nome) -> const ObjetoBanco* {
            ++chamadas;
            auto it = objetos().constFind(nome.toLower());
            return it == objetos().cend() ? nullptr : &it.value();
        };
    }
    db::BuscaColunasBanco colunas() {
        // Returns the column list of a table, or null for an unknown table. With a null list, a
        // date-like literal near that table is left alone, as in the SemTabelaConhecida and
        // InsertEmTabelaDesconhecida cases.
        return [this](const QString& tabela) -> const QVector<db::ColunaBanco>* {
            ++tabelasProcuradas;
            auto it = tabelas().constFind(tabela);
            return it == tabelas().cend() ? nullptr : &it.value();
        };
    }
};

struct Caso {
    // Becomes the gtest name of the case through the lambda in INSTANTIATE_TEST_SUITE_P. It must
    // be unique and contain only letters, digits and underscores.
    const char* nome;
    // T-SQL handed to traduzTsql as UTF-8.
    const char* entrada;
    // The exact expected text, spaces and terminators included. For EXEC P_BAIXA 1,5,123,-3; the
    // body's ?1 to ?4 take 1, 5, 123 and (-3): a negative argument is wrapped in parentheses, and
    // a missing argument becomes NULL. The body's own final semicolon, and its trailing line
    // comment, are dropped, while the caller's semicolon stays. An EXEC followed by another
    // statement gets "; " inserted between them. A ?1 inside a quoted literal of the body stays as
    // it is.
    const char* saida;
};

// TOP n becomes LIMIT n at the end of its own SELECT, placed before a semicolon, line comment or
// closing parenthesis. A TOP select next to UNION is wrapped in SELECT * FROM (...), and TOP with
// PERCENT or a ? marker is left. The read-uncommitted wrapper is removed with its final COMMIT and
// any level reset that follows. A month/day/year literal becomes year-month-day with a zero time
// only where it meets a tabelas() date column or a date-valued function, and only if it is a real
// date with four-digit year.
const Caso casos[] = {
    // TOP
    {"TopSimples", "SELECT TOP 5 a FROM t", "SELECT a FROM t LIMIT 5"},
    {"TopMinusculoComOrdem", "select top 1 * from t order by x desc", "select * from t order by x desc LIMIT 1"},
    {"TopEntreParenteses", "SELECT TOP (10) a FROM t;", "SELECT a FROM t LIMIT 10;"},
    {"TopDepoisDeDistinct", "SELECT DISTINCT TOP 3 a FROM t", "SELECT DISTINCT a FROM t LIMIT 3"},
    {"TopEmSubSelect", "SELECT a FROM t WHERE b IN (SELECT TOP 2 b FROM u ORDER BY b) AND c = 1",
     "SELECT a FROM t WHERE b IN (SELECT b FROM u ORDER BY b LIMIT 2) AND c = 1"},
    {"TopAninhado", "SELECT TOP 1 a FROM (SELECT TOP 5 a FROM t) x ORDER BY a",
     "SELECT a FROM (SELECT a FROM t LIMIT 5) x ORDER BY a LIMIT 1"},
    {"TopAntesDeUnion", "SELECT TOP 2 a FROM t UNION ALL SELECT b FROM u",
     "SELECT * FROM (SELECT a FROM t LIMIT 2) UNION ALL SELECT b FROM u"},
    {"TopDepoisDeUnion", "SELECT a FROM t UNION SELECT TOP 1 b FROM u",
     "SELECT a FROM t UNION SELECT * FROM (SELECT b FROM u LIMIT 1)"},
    {"TopAntesDeComentario", "SELECT TOP 1 a FROM t -- ultimo\n", "SELECT a FROM t LIMIT 1 -- ultimo\n"},
    {"TopNaoTocaLiterais", "SELECT TOP 1000 CD FROM T WHERE X = 'TOP 5'", "SELECT CD FROM T WHERE X = 'TOP 5' LIMIT 1000"},
    {"TopEmCadaComandoDoLote", "SELECT TOP 1 a FROM t; SELECT TOP 2 b FROM u", "SELECT a FROM t LIMIT 1; SELECT b FROM u LIMIT 2"},
    {"TopPercentFicaComoEsta", "SELECT TOP 5 PERCENT a FROM t", "SELECT TOP 5 PERCENT a FROM t"},
    {"TopComMarcadorFicaComoEsta", "SELECT TOP (?) a FROM t WHERE b = ?", "SELECT TOP (?) a FROM t WHERE b = ?"},
    // Functions
    {"Isnull", "SELECT ISNULL(a, 0) FROM t WHERE b IS NULL", "SELECT ifnull(a, 0) FROM t WHERE b IS NULL"},
    {"IsnullComEspaco", "select isnull (a,0) from t", "select ifnull (a,0) from t"},
    {"LeftRightComoFuncoes", "SELECT left(a, 3), RIGHT(b,2) FROM t LEFT JOIN u ON 1=1 RIGHT JOIN v ON 2=2",
     "SELECT vt_left(a, 3), vt_right(b,2) FROM t LEFT JOIN u ON 1=1 RIGHT JOIN v ON 2=2"},
    {"Getdate", "INSERT INTO t (d) VALUES (GETDATE())", "INSERT INTO t (d) VALUES (vt_getdate())"},
    {"Convert112", "WHERE CONVERT(CHAR(10),DT_CAD,112) = CONVERT(CHAR(10),GETDATE(),112) AND APLIC = 0",
     "WHERE vt_convert('CHAR(10)',DT_CAD,112) = vt_convert('CHAR(10)',vt_getdate(),112) AND APLIC = 0"},
    {"ConvertSemEstilo", "SELECT convert(int, x) FROM t", "SELECT vt_convert('int', x) FROM t"},
    {"Dateadd", "having MAX(DATAHORA) < DATEADD(MINUTE,-3,GETDATE()) ) aud on",
     "having MAX(DATAHORA) < vt_dateadd('MINUTE',-3,vt_getdate()) ) aud on"},
    {"DateaddAbreviado", "select dateadd(dd, 1, x) from t", "select vt_dateadd('dd', 1, x) from t"},
    {"Versao", "SELECT left(replace(cast(@@VERSION as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'",
     "SELECT vt_left(replace(cast((SELECT versao FROM vt_servidor) as nvarchar),'Microsoft SQL Server ',''),4) AS 'Version'"},
    // The read-uncommitted wrapper
    {"Envoltorio", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select TOP 1 a From t;COMMIT;",
     "Select a From t LIMIT 1;"},
    {"EnvoltorioMinusculo", "set transaction isolation level read uncommitted begin tran; select a from t where d = '01/31/2026';commit;",
     "select a from t where d = '2026-01-31 00:00:00';"},
    {"EnvoltorioPorExtenso", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED; BEGIN TRANSACTION; SELECT 1; COMMIT TRANSACTION;",
     "SELECT 1; "},
    // The level put back after the read goes with the COMMIT: the same statement as without it.
    {"EnvoltorioComNivelDeVolta",
     "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select TOP 1 a From t;COMMIT;"
     "SET TRANSACTION ISOLATION LEVEL READ COMMITTED;",
     "Select a From t LIMIT 1;"},
    {"EnvoltorioComNivelDeVoltaECriterio",
     "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select a From t Where d = '01/31/2026' Order By a;COMMIT;"
     "SET TRANSACTION ISOLATION LEVEL READ COMMITTED;",
     "Select a From t Where d = '2026-01-31 00:00:00' Order By a;"},
    {"SemEnvoltorioBeginECommitFicam", "BEGIN TRAN; SELECT 1; COMMIT;", "BEGIN TRAN; SELECT 1; COMMIT;"},
    {"SoOCommitFinalSai", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; SELECT 1; COMMIT; SELECT 2;",
     "SELECT 1; COMMIT; SELECT 2;"},
    // Date literals: only where they meet a date column or a date function
    {"DataSemHora", "SELECT a FROM t WHERE D = '01/05/2024'", "SELECT a FROM t WHERE D = '2024-01-05 00:00:00'"},
    {"DataComHora", "INSERT INTO t (d, x) VALUES ('12/14/2026 13:05:07', 'x')",
     "INSERT INTO t (d, x) VALUES ('2026-12-14 13:05:07', 'x')"},
    {"DataEntreDatas", "SELECT a FROM t WHERE D BETWEEN '12/31/2025' AND '1/2/2026 7:05'",
     "SELECT a FROM t WHERE D BETWEEN '2025-12-31 00:00:00' AND '2026-01-02 07:05:00'"},
    {"NaoDatasFicam",
     "SELECT a FROM t WHERE d IN ('13/01/2024', '02/30/2024', '1/2/24', 'it''s 01/05/2024', '01/05/2024x', '2024-01-05')",
     "SELECT a FROM t WHERE d IN ('13/01/2024', '02/30/2024', '1/2/24', 'it''s 01/05/2024', '01/05/2024x', '2024-01-05')"},
    {"BissextoValido", "SELECT a FROM t WHERE D = '02/29/2024'", "SELECT a FROM t WHERE D = '2024-02-29 00:00:00'"},
    {"InsertDataETexto", "INSERT INTO t (x, d, b) VALUES ('01/02/2026', '01/02/2026', '01/02/2026 10:00')",
     "INSERT INTO t (x, d, b) VALUES ('01/02/2026', '2026-01-02 00:00:00', '01/02/2026 10:00')"},
    {"InsertColunasEntreColchetes", "INSERT INTO t ([X], [d], B) VALUES ('01/02/2026', '01/02/2026', '01/02/2026 10:00')",
     "INSERT INTO t ([X], [d], B) VALUES ('01/02/2026', '2026-01-02 00:00:00', '01/02/2026 10:00')"},
    {"InsertSemListaDeColunas", "insert t values (1, '01/02/2026', '01/02/2026', '01/02/2026')",
     "insert t values (1, '01/02/2026', '2026-01-02 00:00:00', '01/02/2026')"},
    {"InsertDeVariasLinhas", "Insert Into dbo.[T](D,X) Values ('01/02/2026','01/02/2026'),\r\n('12/31/2025 23:59:59','12/31/2025')",
     "Insert Into dbo.[T](D,X) Values ('2026-01-02 00:00:00','01/02/2026'),\r\n('2025-12-31 23:59:59','12/31/2025')"},
    {"InsertComFuncoesNaLinha", "INSERT INTO t (x, d, b) VALUES (LTRIM('01/02/2026'), DATEADD(day, 1, '01/31/2026'), '1')",
     "INSERT INTO t (x, d, b) VALUES (LTRIM('01/02/2026'), vt_dateadd('day', 1, '01/31/2026'), '1')"},
    {"InsertSelect", "INSERT INTO t (d, x) SELECT '01/02/2026', '01/02/2026' UNION ALL SELECT '02/03/2026' AS d, '02/03/2026' FROM u",
     "INSERT INTO t (d, x) SELECT '2026-01-02 00:00:00', '01/02/2026' UNION ALL SELECT '2026-02-03 00:00:00' AS d, '02/03/2026' FROM u"},
    {"InsertTerminaNoComando", "INSERT INTO t (d) VALUES ('01/02/2026'); SELECT '01/02/2026', ('01/02/2026')",
     "INSERT INTO t (d) VALUES ('2026-01-02 00:00:00'); SELECT '01/02/2026', ('01/02/2026')"},
    {"InsertEmTabelaDesconhecida", "INSERT INTO nada (d) VALUES ('01/02/2026')", "INSERT INTO nada (d) VALUES ('01/02/2026')"},
    {"Update", "UPDATE t SET d = '01/02/2026', x = '01/02/2026' WHERE a = 1 AND d<>'01/03/2026'",
     "UPDATE t SET d = '2026-01-02 00:00:00', x = '01/02/2026' WHERE a = 1 AND d<>'2026-01-03 00:00:00'"},
    {"UpdateComApelido", "UPDATE v SET v.d = '01/02/2026' FROM t v WHERE v.x = '01/02/2026'",
     "UPDATE v SET v.d = '2026-01-02 00:00:00' FROM t v WHERE v.x = '01/02/2026'"},
    {"WhereEmTexto", "SELECT a FROM t WHERE x = '01/02/2026' OR x BETWEEN '01/01/2026' AND '12/31/2026'",
     "SELECT a FROM t WHERE x = '01/02/2026' OR x BETWEEN '01/01/2026' AND '12/31/2026'"},
    {"WhereComApelidosEJuncao", "SELECT * FROM t a INNER JOIN LOG AS l ON l.MSG = a.x WHERE l.DT >= '01/02/2026' AND a.x <= '01/02/2026'",
     "SELECT * FROM t a INNER JOIN LOG AS l ON l.MSG = a.x WHERE l.DT >= '2026-01-02 00:00:00' AND a.x <= '01/02/2026'"},
    {"ColunaDeOutraTabelaDaLista", "SELECT * FROM t, u WHERE DT_CAD < '01/02/2026' AND [b] > '01/02/2026'",
     "SELECT * FROM t, u WHERE DT_CAD < '2026-01-02 00:00:00' AND [b] > '01/02/2026'"},
    {"LiteralAntesDaColuna", "SELECT a FROM t WHERE '01/02/2026' <= d AND '01/02/2026' != x AND '01/02/2026'=t.d",
     "SELECT a FROM t WHERE '2026-01-02 00:00:00' <= d AND '01/02/2026' != x AND '2026-01-02 00:00:00'=t.d"},
    {"ListaIn", "SELECT a FROM t WHERE d NOT IN ('01/02/2026', '01/03/2026') AND x IN ('01/02/2026')",
     "SELECT a FROM t WHERE d NOT IN ('2026-01-02 00:00:00', '2026-01-03 00:00:00') AND x IN ('01/02/2026')"},
    {"NotBetween", "SELECT a FROM t WHERE d NOT BETWEEN '01/02/2026' AND '01/03/2026'",
     "SELECT a FROM t WHERE d NOT BETWEEN '2026-01-02 00:00:00' AND '2026-01-03 00:00:00'"},
    {"ComparacaoComFuncoes",
     "SELECT a FROM t WHERE GETDATE() > '01/02/2026' AND DATEADD(day, 1, d) < '01/02/2026' AND CONVERT(DATETIME, x) = "
     "'01/02/2026' AND CONVERT(CHAR(10), d, 112) = '01/02/2026' AND CAST(x AS DATETIME) = '01/02/2026' AND UPPER(d) = '01/02/2026'",
     "SELECT a FROM t WHERE vt_getdate() > '2026-01-02 00:00:00' AND vt_dateadd('day', 1, d) < '2026-01-02 00:00:00' AND "
     "vt_convert('DATETIME', x) = '2026-01-02 00:00:00' AND vt_convert('CHAR(10)', d, 112) = '01/02/2026' AND CAST(x AS DATETIME) = "
     "'2026-01-02 00:00:00' AND UPPER(d) = '01/02/2026'"},
    {"LiteralDentroDeConvert", "SELECT CONVERT(DATETIME, '01/02/2026', 103), CONVERT(CHAR(10), '01/02/2026', 112)",
     "SELECT vt_convert('DATETIME', '01/02/2026', 103), vt_convert('CHAR(10)', '01/02/2026', 112)"},
    {"MaximoEIsnullDeData",
     "SELECT a FROM t GROUP BY a HAVING MAX(d) < '01/02/2026' AND MAX(x) < '01/02/2026' AND ISNULL(d, '01/01/1900') < "
     "(('01/02/2026')) AND ISNULL(x, '01/01/1900') = '01/01/1900'",
     "SELECT a FROM t GROUP BY a HAVING MAX(d) < '2026-01-02 00:00:00' AND MAX(x) < '01/02/2026' AND ifnull(d, '1900-01-01 00:00:00') < "
     "(('01/02/2026')) AND ifnull(x, '01/01/1900') = '01/01/1900'"},
    {"ListaDoSelectFica", "SELECT '01/02/2026', d, 'x' + '01/02/2026' FROM t", "SELECT '01/02/2026', d, 'x' + '01/02/2026' FROM t"},
    {"SemTabelaConhecida", "SELECT a FROM nada WHERE d = '01/02/2026'", "SELECT a FROM nada WHERE d = '01/02/2026'"},
    {"Delete", "DELETE t WHERE d < '01/02/2026'; DELETE FROM LOG WHERE MSG < '01/02/2026' OR DT < '01/02/2026'",
     "DELETE t WHERE d < '2026-01-02 00:00:00'; DELETE FROM LOG WHERE MSG < '01/02/2026' OR DT < '2026-01-02 00:00:00'"},
    {"LiteralNoComecoDoTexto", "'01/02/2026' = d", "'01/02/2026' = d"},
    {"ParentesesNoComeco", "('01/02/2026')", "('01/02/2026')"},
    // Procedures
    {"ExecComArgumentos", "EXEC P_BAIXA 1,5,123,2", "UPDATE E SET QT = QT - 2 WHERE EMP = 1 AND FIL = 5 AND PROD = 123"},
    {"ExecuteFaltandoArgumentos", "execute p_baixa 1, 5", "UPDATE E SET QT = QT - NULL WHERE EMP = 1 AND FIL = 5 AND PROD = NULL"},
    {"ExecExpressaoEntreParenteses", "EXEC P_BAIXA 1,5,123,-3;", "UPDATE E SET QT = QT - (-3) WHERE EMP = 1 AND FIL = 5 AND PROD = 123;"},
    {"ExecNomeQualificado", "EXEC [dbo].[P_BAIXA] 1,2,3,4", "UPDATE E SET QT = QT - 4 WHERE EMP = 1 AND FIL = 2 AND PROD = 3"},
    {"ExecArgumentoComCaraDeDataNumaColunaDeTexto", "EXECUTE P_LOG '01/05/2026'",
     "INSERT INTO LOG (MSG, DT) VALUES ('01/05/2026', vt_getdate())"},
    {"ExecArgumentoDataNumaColunaDeData", "EXEC P_DATA '01/05/2026', '01/05/2026'",
     "UPDATE LOG SET DT = '2026-01-05 00:00:00' WHERE MSG = '01/05/2026'"},
    {"ExecMarcadorEmLiteralDoCorpoFica", "EXEC P_DOIS 7", "UPDATE A SET X = 7; UPDATE B SET Y = '?1' WHERE Z = 7"},
    {"ExecAninhada", "EXEC P_ANINHADA 'a'", "INSERT INTO LOG (MSG, DT) VALUES ('a', vt_getdate())"},
    {"ExecSemCorpo", "EXECUTE P_NADA", ""},
    {"ExecSeguidaDeOutroComando", "EXEC P_BAIXA 1,2,3,4 SELECT 1",
     "UPDATE E SET QT = QT - 4 WHERE EMP = 1 AND FIL = 2 AND PROD = 3; SELECT 1"},
    // Table function
    {"FuncaoDeTabela",
     "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select (QT_EST_FIL  - QT_PEND_SAI) AS QT_EST From  "
     "UFD_EST(1,0,123);COMMIT;",
     "Select (QT_EST_FIL  - QT_PEND_SAI) AS QT_EST From  (SELECT QT AS QT_EST_FIL, PEND AS QT_PEND_SAI FROM E WHERE EMP = 1 "
     "AND FIL = 0 AND PROD = 123);"},
    {"FuncaoDeTabelaEmJoinEVirgula", "SELECT * FROM t, ufd_est(1,2,3) f JOIN dbo.UFD_EST(4,5,6) g ON 1=1",
     "SELECT * FROM t, (SELECT QT AS QT_EST_FIL, PEND AS QT_PEND_SAI FROM E WHERE EMP = 1 AND FIL = 2 AND PROD = 3) f JOIN "
     "(SELECT QT AS QT_EST_FIL, PEND AS QT_PEND_SAI FROM E WHERE EMP = 4 AND FIL = 5 AND PROD = 6) g ON 1=1"},
    {"FuncaoForaDoFromFica", "SELECT UFD_EST(1,2,3) FROM t", "SELECT UFD_EST(1,2,3) FROM t"},
    {"TudoEmMinusculas",
     "select top 3 left(replace(cast(@@version as nvarchar),'x',''),4), isnull(a, getdate()), convert(char(10), d, 112), "
     "dateadd(minute, -3, getdate()) from ufd_est(1, 2, 3)",
     "select vt_left(replace(cast((SELECT versao FROM vt_servidor) as nvarchar),'x',''),4), ifnull(a, vt_getdate()), "
     "vt_convert('char(10)', d, 112), vt_dateadd('minute', -3, vt_getdate()) from (SELECT QT AS QT_EST_FIL, PEND AS "
     "QT_PEND_SAI FROM E WHERE EMP = 1 AND FIL = 2 AND PROD = 3) LIMIT 3"},
    {"TopNumSubSelectDentroDeFuncao", "SELECT ISNULL((SELECT TOP 1 x FROM t ORDER BY y), 0) FROM u",
     "SELECT ifnull((SELECT x FROM t ORDER BY y LIMIT 1), 0) FROM u"},
    // Left alone
    {"MarcadoresFicam", "SELECT a FROM t WHERE b = ? AND c = ?2", "SELECT a FROM t WHERE b = ? AND c = ?2"},
    {"ComentariosEIdentificadoresFicam",
     "SELECT 'ISNULL(x)', [TOP], \"GETDATE\"(), [a]]b] /* TOP 5 GETDATE() '01/05/2024' */ -- EXEC P\nFROM t",
     "SELECT 'ISNULL(x)', [TOP], \"GETDATE\"(), [a]]b] /* TOP 5 GETDATE() '01/05/2024' */ -- EXEC P\nFROM t"},
    {"CteRecursiva", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5) SELECT count(*) FROM c",
     "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5) SELECT count(*) FROM c"},
    {"LiteralNaoTerminado", "SELECT 'abc", "SELECT 'abc"},
};

// Empty fixture; it exists only so that TEST_P can receive a Caso through GetParam().
class TraducaoTsql : public ::testing::TestWithParam<Caso> {};

TEST_P(TraducaoTsql, TraduzComoOServidorEntenderia) {
    // A fresh Busca per case, so the counters from one case never carry into another.
    Busca b;
    const QString entrada = QString::fromUtf8(GetParam().entrada);
    // The comparison is done on std::string so that gtest prints both texts when they differ.
    EXPECT_EQ(db::traduzTsql(entrada, b.funcao(), b.colunas()).toStdString(), GetParam().saida);
}

// The lambda names each instance after Caso::nome rather than after its index, so a failure names
// the rule that broke.
INSTANTIATE_TEST_SUITE_P(Casos, TraducaoTsql, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(TraducaoTsqlExtra, TextoSemNadaATraduzirVoltaSemCopiaENaoProcuraObjetos) {
    Busca b;
    // count and max are calls outside FROM, and 'x' cannot be a date, so there is nothing to
    // rewrite or look up.
    const QString sql = QStringLiteral("SELECT count(*), max(x) FROM t WHERE a IN (1, 2) AND b = 'x' ORDER BY 1");
    const QString r = db::traduzTsql(sql, b.funcao(), b.colunas());
    EXPECT_EQ(r, sql);
    // The same data pointer means the result shares the input's buffer: when nothing changes, the
    // translator must hand back the input string itself.
    EXPECT_EQ(r.constData(), sql.constData());
    // Function calls outside FROM never cost a look-up (the driver reloads its objects on a miss).
    EXPECT_EQ(b.chamadas, 0);
    // Nor does a text that cannot be a date: the driver reads declared types only for a date-like one.
    EXPECT_EQ(b.tabelasProcuradas, 0);
    // Neither literal looks like a date, so even an INSERT into a table with a date column must
    // not ask for its columns.
    db::traduzTsql(QStringLiteral("INSERT INTO t (x, b) VALUES ('a', 'b'), ('c', 'd')"), b.funcao(), b.colunas());
    EXPECT_EQ(b.tabelasProcuradas, 0);
    // One look-up per INSERT, however many rows.
    db::traduzTsql(QStringLiteral("INSERT INTO t (d, b) VALUES ('01/02/2026', 'b'), ('01/03/2026', 'd'), ('01/04/2026', 'd')"),
                   b.funcao(), b.colunas());
    // The counter goes from 0 to 1 here: only this call looked up a table.
    EXPECT_EQ(b.tabelasProcuradas, 1);
}

TEST(TraducaoTsqlExtra, ProcedimentoDesconhecidoComoOServidor) {
    Busca b;
    // UFD_EST exists, but as the kind of object expanded in FROM, so EXEC reports it just like a
    // name that is missing altogether.
    for (const char* sql : {"EXEC P_NAO_HA 1", "EXECUTE dbo.P_NAO_HA", "EXEC UFD_EST 1,2,3"}) {
        SCOPED_TRACE(sql);
        try {
            // Called without the column look-up, so that argument is optional.
            db::traduzTsql(QString::fromUtf8(sql), b.funcao());
            ADD_FAILURE() << "no error";
        } catch (const db::ErroBanco& e) {
            // The error must carry the Sintaxe number and the provider origin, as the tests expect
            // from the server itself.
            EXPECT_EQ(e.numero(), db::erro::Sintaxe);
            EXPECT_EQ(e.origem(), db::OrigemProvedor);
            // The second space-separated word is the name as written, prefix and case included.
            // The message must quote it unchanged, for example dbo.P_NAO_HA.
            const QString nome = QString::fromUtf8(sql).section(' ', 1, 1);
            EXPECT_EQ(e.descricao(), QStringLiteral("Could not find stored procedure '%1'.").arg(nome));
        }
    }
}

// An empty BuscaObjetoBanco acts like one that finds nothing: the FROM call stays as written, and
// EXEC throws.
TEST(TraducaoTsqlExtra, SemBuscaNenhumObjetoExiste) {
    EXPECT_EQ(db::traduzTsql(QStringLiteral("SELECT * FROM UFD_EST(1)"), {}), QStringLiteral("SELECT * FROM UFD_EST(1)"));
    EXPECT_THROW(db::traduzTsql(QStringLiteral("EXEC P_BAIXA"), {}), db::ErroBanco);
}

// The object's body calls itself, and the look-up returns it for every name. So the expansion
// keeps nesting until the translator's limit throws an error whose message mentions "nesting
// level".
TEST(TraducaoTsqlExtra, ProcedimentoQueChamaASiMesmoParaNoLimiteDoServidor) {
    const ObjetoBanco laco{QStringLiteral("EXEC P_LACO"), false};
    // Captures laco by reference; laco lives until the end of the test, past the only call.
    db::BuscaObjetoBanco busca = [&](const QString&) { return &laco; };
    try {
        db::traduzTsql(QStringLiteral("EXEC P_LACO"), busca);
        ADD_FAILURE() << "no error";
    } catch (const db::ErroBanco& e) {
        EXPECT_EQ(e.numero(), db::erro::Sintaxe);
        EXPECT_TRUE(e.descricao().contains(QLatin1String("nesting level")));
    }
}

}  // namespace
