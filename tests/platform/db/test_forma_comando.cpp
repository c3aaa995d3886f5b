/*
 * Runs a table of SQL statements through db::FormaParametrizada and checks that literal values in
 * conditions, SET assignments and VALUES lists become "?" markers. Select-list items, ORDER BY
 * positions, decimals, negatives, hex numbers, blobs, function arguments, quoted names and
 * comments stay as written. Statements the function declines give no form. Each case is rendered
 * into one string by forma, so a single comparison covers both the rewritten text and the marker
 * list.
 */
#include "platform/db/forma_comando.h"
#include <gtest/gtest.h>

namespace {

// The form's text and its markers: T:text, I:number, C<n> for the caller's n-th value; "-" when
// the statement has no form.
std::string forma(const char* sql) {
    db::FormaComando f;
    // When FormaParametrizada returns false, the contents of f are ignored, and "-" is what cases
    // such as DoisComandos or TextoSemFim expect.
    if (!db::FormaParametrizada(QByteArray(sql), f)) return "-";
    // The " |" separator comes before the markers, and each marker adds its own leading space, so
    // "VALUES (1, 'x', NULL)" renders as "VALUES (?, ?, NULL) | I:1 T:x".
    std::string r = f.texto.toStdString() + " |";
    // Markers follow the order of the "?" in the text, so the caller's own "?" come out
    // interleaved with extracted values, e.g. C0 T:k C1.
    for (const auto& m : f.marcadores) {
        r += ' ';
        // A text marker does not hold its string; it points into the shared f.textos buffer, which
        // stores the value with doubled quotes undone, e.g. O'Brien.
        if (m.tipo == db::MarcadorForma::Texto) r += "T:" + f.textos.mid(m.inicio, m.tamanho).toStdString();
        else if (m.tipo == db::MarcadorForma::Inteiro) r += "I:" + std::to_string(m.inteiro);
        else r += "C" + std::to_string(m.indice);
    }
    return r;
}

// nome becomes the test name, so each entry needs a distinct name usable as a gtest identifier.
struct Caso {
    const char* nome;
    const char* sql;
    const char* esperado;
};

const Caso casos[] = {
    {"InsertValores", "INSERT INTO T (A, B, C) VALUES (1, 'x', NULL)", "INSERT INTO T (A, B, C) VALUES (?, ?, NULL) | I:1 T:x"},
    {"VariasLinhas", "insert into T values (1,'a'),(2,'b')", "insert into T values (?,?),(?,?) | I:1 T:a I:2 T:b"},
    {"AspasDobradasDesfeitas", "UPDATE T SET A = 'O''Brien' WHERE B = 3", "UPDATE T SET A = ? WHERE B = ? | T:O'Brien I:3"},
    {"ComparacoesEListaIn", "DELETE FROM T WHERE A <> 'x' AND B IN (1, 2) AND C >= 7",
     "DELETE FROM T WHERE A <> ? AND B IN (?, ?) AND C >= ? | T:x I:1 I:2 I:7"},
    {"ValoresDoChamadorEmOrdem", "UPDATE T SET A = ? WHERE B = 'k' AND C = ?", "UPDATE T SET A = ? WHERE B = ? AND C = ? | C0 T:k C1"},
    // Names of result columns and positions of ORDER BY stay as written.
    {"ListaDoSelectFica", "SELECT 'a', 1, A = 2 FROM T WHERE B = 3 ORDER BY 1", "SELECT 'a', 1, A = 2 FROM T WHERE B = ? ORDER BY 1 | I:3"},
    {"SubconsultaNaListaNaoContaminaOChamador",
     "SELECT (SELECT X FROM U WHERE K = 1), CASE WHEN A = 2 THEN 3 END FROM T WHERE B = 4",
     "SELECT (SELECT X FROM U WHERE K = ?), CASE WHEN A = 2 THEN 3 END FROM T WHERE B = ? | I:1 I:4"},
    {"InsertSelectSoNaCondicao", "INSERT INTO T (A, B) SELECT 'f', X FROM U WHERE Y = 'z'",
     "INSERT INTO T (A, B) SELECT 'f', X FROM U WHERE Y = ? | T:z"},
    {"DecimalENegativoFicam", "UPDATE T SET A = 1.15, B = -3 WHERE C = 2e3 OR D = 0x1F OR E = 5", "UPDATE T SET A = 1.15, B = -3 WHERE C = 2e3 OR D = 0x1F OR E = ? | I:5"},
    {"LikeBetweenELimitFicam", "SELECT A FROM T WHERE B LIKE 'a%' ESCAPE '\\' AND C BETWEEN 1 AND 2 LIMIT 10",
     "-"},
    {"FuncoesNosValoresFicam", "INSERT INTO T (A, B) VALUES (vt_convert(8, 'x', 112), 4)", "INSERT INTO T (A, B) VALUES (vt_convert(8, 'x', 112), ?) | I:4"},
    {"NomesEntreAspasEColchetes", "SELECT [a = 'b'] FROM \"T 'x'\" WHERE `c` = 'd' -- = 'e'\n",
     "SELECT [a = 'b'] FROM \"T 'x'\" WHERE `c` = ? -- = 'e'\n | T:d"},
    {"PontoEVirgulaNoFim", "DELETE FROM T WHERE A = 1; ;", "DELETE FROM T WHERE A = ?; ; | I:1"},
    {"InteiroForaDoAlcanceFica", "DELETE FROM T WHERE A = 99999999999999999999", "-"},
    {"DoisComandos", "DELETE FROM T WHERE A = 1; DELETE FROM T WHERE A = 2", "-"},
    {"MarcadoresNumeradosOuComNome", "DELETE FROM T WHERE A = ?1 AND B = 'x'", "-"},
    {"MarcadorComNome", "DELETE FROM T WHERE A = :a AND B = 'x'", "-"},
    {"OutrosComandos", "CREATE TABLE T (A TEXT DEFAULT 'x' CHECK (A <> 'y'))", "-"},
    {"SemValores", "SELECT A FROM T WHERE B IS NULL", "-"},
    {"TextoSemFim", "DELETE FROM T WHERE A = 'x", "-"},
    {"ParentesesDesiguais", "DELETE FROM T WHERE (A = 1", "-"},
    {"BlobFica", "DELETE FROM T WHERE A = X'00' AND B = 2", "DELETE FROM T WHERE A = X'00' AND B = ? | I:2"},
};

class FormaComando : public ::testing::TestWithParam<Caso> {};

// Each row of casos becomes its own test, and a failure prints the full rendered string next to
// the expected one.
TEST_P(FormaComando, TiraSoOsValoresQueNaoMudamOSentido) { EXPECT_EQ(forma(GetParam().sql), GetParam().esperado); }

INSTANTIATE_TEST_SUITE_P(Casos, FormaComando, ::testing::ValuesIn(casos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
