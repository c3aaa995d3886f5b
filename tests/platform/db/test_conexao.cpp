/*
 * Checks the connection string helpers in db. citaValorConexao must quote a value so that
 * analisaStringConexao reads it back unchanged. The parser must lowercase and trim keys, skip
 * empty or keyless parts, and honour quotes.
 */
#include "platform/db/conexao.h"
#include <gtest/gtest.h>

namespace {

// Only values holding ';', '=', a quote, or a leading or trailing blank get quoted. Double quotes
// are used unless the value holds only double quotes, in which case single quotes are used. A
// value with both kinds gets double quotes and its inner double quotes doubled, as in a'b"c.
TEST(StringConexao, CitaValorPelaRegraDoProvedor) {
    const struct {
        QString valor, citado;
    } casos[] = {
        {"vortelo#demo", "vortelo#demo"},
        {"", ""},
        {"a b", "a b"},
        {"}{x}", "}{x}"},
        {"a;b", "\"a;b\""},
        {"a=b", "\"a=b\""},
        {"it's", "\"it's\""},
        {"o\"brien", "'o\"brien'"},
        {"a'b\"c", "\"a'b\"\"c\""},
        {" x", "\" x\""},
        {"x ", "\"x \""},
        {"x;Initial Catalog=outra.db", "\"x;Initial Catalog=outra.db\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor.toStdString());
        EXPECT_EQ(db::citaValorConexao(c.valor), c.citado);
        // Read back unchanged, and nothing in it becomes a key of its own.
        const auto chaves = db::analisaStringConexao("Initial Catalog=erp.db;User ID=" + db::citaValorConexao(c.valor) +
                                                     "; PWD =" + db::citaValorConexao(c.valor) + ";Data Source=sqlite");
        EXPECT_EQ(chaves.keys(), QStringList({"data source", "initial catalog", "pwd", "user id"}));
        EXPECT_EQ(chaves.value("user id"), c.valor);
        EXPECT_EQ(chaves.value("pwd"), c.valor);
        EXPECT_EQ(chaves.value("initial catalog"), "erp.db");
    }
}

// Chave==Dupla shows a doubled '=' in a key standing for one '='. pwd2="""" shows a doubled quote
// inside quotes standing for one.
TEST(StringConexao, AnalisaChavesSemCaixaBrancosEAspas) {
    const auto chaves = db::analisaStringConexao(
        " Provider=SQLOLEDB.1;;  User ID = sa ;sem par; PWD='a;b' ; Data Source=\"srv;1\" x;Chave==Dupla=1;pwd2=\"\"\"\"");
    EXPECT_EQ(chaves.value("provider"), "SQLOLEDB.1");
    EXPECT_EQ(chaves.value("user id"), "sa");
    EXPECT_EQ(chaves.value("pwd"), "a;b");
    EXPECT_EQ(chaves.value("data source"), "srv;1") << "only blanks count after the closing quote";
    EXPECT_EQ(chaves.value("chave=dupla"), "1");
    EXPECT_EQ(chaves.value("pwd2"), "\"");
    EXPECT_FALSE(chaves.contains("sem par"));
    EXPECT_EQ(db::analisaStringConexao("A=1;a=2").value("a"), "2") << "a key given twice keeps the last";
    EXPECT_EQ(db::analisaStringConexao("PWD=\"aberta").value("pwd"), "aberta");
}

}  // namespace
