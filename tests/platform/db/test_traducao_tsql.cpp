#include "platform/db/erro_banco.h"
#include "platform/db/traducao_tsql.h"
#include <QHash>
#include <gtest/gtest.h>

namespace {

using db::ObjetoBanco;

// The objects a stand-in database could hold.
const QHash<QString, ObjetoBanco>& objetos() {
    static const QHash<QString, ObjetoBanco> o = {
        {QStringLiteral("p_baixa"), {QStringLiteral("UPDATE E SET QT = QT - ?4 WHERE EMP = ?1 AND FIL = ?2 AND PROD = ?3;"), false}},
        {QStringLiteral("p_log"), {QStringLiteral("INSERT INTO LOG (MSG, DT) VALUES (?1, GETDATE()); -- registra\n"), false}},
        {QStringLiteral("p_dois"), {QStringLiteral("UPDATE A SET X = ?1; UPDATE B SET Y = '?1' WHERE Z = ?1"), false}},
        {QStringLiteral("p_aninhada"), {QStringLiteral("EXEC P_LOG ?1"), false}},
        {QStringLiteral("p_nada"), {QString(), false}},
        {QStringLiteral("ufd_est"),
         {QStringLiteral("SELECT QT AS QT_EST_FIL, PEND AS QT_PEND_SAI FROM E WHERE EMP = ?1 AND FIL = ?2 AND PROD = ?3;"), true}},
    };
    return o;
}

struct Busca {
    int chamadas = 0;
    db::BuscaObjetoBanco funcao() {
        return [this](const QString& nome) -> const ObjetoBanco* {
            ++chamadas;
            auto it = objetos().constFind(nome.toLower());
            return it == objetos().cend() ? nullptr : &it.value();
        };
    }
};

struct Caso {
    const char* nome;
    const char* entrada;
    const char* saida;
};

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
    {"SemEnvoltorioBeginECommitFicam", "BEGIN TRAN; SELECT 1; COMMIT;", "BEGIN TRAN; SELECT 1; COMMIT;"},
    {"SoOCommitFinalSai", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; SELECT 1; COMMIT; SELECT 2;",
     "SELECT 1; COMMIT; SELECT 2;"},
    // Date literals
    {"DataSemHora", "WHERE D = '01/05/2024'", "WHERE D = '2024-01-05 00:00:00'"},
    {"DataComHora", "VALUES ('12/14/2026 13:05:07', 'x')", "VALUES ('2026-12-14 13:05:07', 'x')"},
    {"DataEntreDatas", "WHERE D BETWEEN '12/31/2025' AND '1/2/2026 7:05'",
     "WHERE D BETWEEN '2025-12-31 00:00:00' AND '2026-01-02 07:05:00'"},
    {"NaoDatasFicam", "VALUES ('13/01/2024', '02/30/2024', '1/2/24', 'it''s 01/05/2024', '01/05/2024x', '2024-01-05')",
     "VALUES ('13/01/2024', '02/30/2024', '1/2/24', 'it''s 01/05/2024', '01/05/2024x', '2024-01-05')"},
    {"BissextoValido", "WHERE D = '02/29/2024'", "WHERE D = '2024-02-29 00:00:00'"},
    // Procedures
    {"ExecComArgumentos", "EXEC P_BAIXA 1,5,123,2", "UPDATE E SET QT = QT - 2 WHERE EMP = 1 AND FIL = 5 AND PROD = 123"},
    {"ExecuteFaltandoArgumentos", "execute p_baixa 1, 5", "UPDATE E SET QT = QT - NULL WHERE EMP = 1 AND FIL = 5 AND PROD = NULL"},
    {"ExecExpressaoEntreParenteses", "EXEC P_BAIXA 1,5,123,-3;", "UPDATE E SET QT = QT - (-3) WHERE EMP = 1 AND FIL = 5 AND PROD = 123;"},
    {"ExecNomeQualificado", "EXEC [dbo].[P_BAIXA] 1,2,3,4", "UPDATE E SET QT = QT - 4 WHERE EMP = 1 AND FIL = 2 AND PROD = 3"},
    {"ExecCorpoTraduzidoComArgumentoData", "EXECUTE P_LOG '01/05/2026'",
     "INSERT INTO LOG (MSG, DT) VALUES ('2026-01-05 00:00:00', vt_getdate())"},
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

class TraducaoTsql : public ::testing::TestWithParam<Caso> {};

TEST_P(TraducaoTsql, TraduzComoOServidorEntenderia) {
    Busca b;
    const QString entrada = QString::fromUtf8(GetParam().entrada);
    EXPECT_EQ(db::traduzTsql(entrada, b.funcao()).toStdString(), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Casos, TraducaoTsql, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

TEST(TraducaoTsqlExtra, TextoSemNadaATraduzirVoltaSemCopiaENaoProcuraObjetos) {
    Busca b;
    const QString sql = QStringLiteral("SELECT count(*), max(x) FROM t WHERE a IN (1, 2) AND b = 'x' ORDER BY 1");
    const QString r = db::traduzTsql(sql, b.funcao());
    EXPECT_EQ(r, sql);
    EXPECT_EQ(r.constData(), sql.constData());
    // Function calls outside FROM never cost a look-up (the driver reloads its objects on a miss).
    EXPECT_EQ(b.chamadas, 0);
}

TEST(TraducaoTsqlExtra, ProcedimentoDesconhecidoComoOServidor) {
    Busca b;
    for (const char* sql : {"EXEC P_NAO_HA 1", "EXECUTE dbo.P_NAO_HA", "EXEC UFD_EST 1,2,3"}) {
        SCOPED_TRACE(sql);
        try {
            db::traduzTsql(QString::fromUtf8(sql), b.funcao());
            ADD_FAILURE() << "no error";
        } catch (const db::ErroBanco& e) {
            EXPECT_EQ(e.numero(), db::erro::Sintaxe);
            EXPECT_EQ(e.origem(), db::OrigemProvedor);
            const QString nome = QString::fromUtf8(sql).section(' ', 1, 1);
            EXPECT_EQ(e.descricao(), QStringLiteral("Could not find stored procedure '%1'.").arg(nome));
        }
    }
}

TEST(TraducaoTsqlExtra, SemBuscaNenhumObjetoExiste) {
    EXPECT_EQ(db::traduzTsql(QStringLiteral("SELECT * FROM UFD_EST(1)"), {}), QStringLiteral("SELECT * FROM UFD_EST(1)"));
    EXPECT_THROW(db::traduzTsql(QStringLiteral("EXEC P_BAIXA"), {}), db::ErroBanco);
}

TEST(TraducaoTsqlExtra, ProcedimentoQueChamaASiMesmoParaNoLimiteDoServidor) {
    const ObjetoBanco laco{QStringLiteral("EXEC P_LACO"), false};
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
