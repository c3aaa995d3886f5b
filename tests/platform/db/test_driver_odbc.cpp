/*
 * Tests the ODBC driver layer on SQLite files opened through an ODBC SQLite driver, and compares
 * it with the embedded driver where that one exists. The first tests cover pure functions: mapping
 * a SQLSTATE and message to an error number, building the ODBC connection string with brace
 * quoting, and reading the driver name and extra attributes from environment variables. The
 * OdbcSqlite fixture pins those variables, creates empty database files in a temporary folder and
 * opens Conexao through an OLE DB style string. roda and descreve turn each statement's outcome
 * into text that compares across drivers. The later tests cover batches, bound values,
 * transactions, savepoints, per-DBMS session commands, password hiding on failed opens, and
 * accented text under the C locale.
 */
#include "platform/db/conexao.h"
#include "platform/db/driver_odbc.h"
#include "support/fonte_sql_server.h"
#include "support/variavel_ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <clocale>
#include <optional>

using namespace db;

namespace {

// ODBC through Debian's SQLite ODBC driver, on fresh files of a temporary folder.
class OdbcSqlite : public testing::Test {
protected:
    // Pins the driver for the fixture's lifetime, so the strings below reach the SQLite ODBC
    // driver rather than the FreeTDS default that DriverEAtributosVemDoAmbiente shows.
    VariavelAmbiente driver_{"VORTELO_ODBC_DRIVER", QByteArray("SQLite3")};
    // Set to empty rather than left unset: unset attributes bring the TDS_Version and
    // ClientCharset defaults, while an empty value appends nothing.
    VariavelAmbiente atributos_{"VORTELO_ODBC_ATRIBUTOS", QByteArray()};
    QTemporaryDir pasta_;

    // An empty file is an empty SQLite database; the embedded engine, like a server, opens only
    // databases that exist.
    QString arquivo(const QString& nome) const {
        const QString caminho = QDir(pasta_.path()).filePath(nome);
        QFile f(caminho);
        // The file is created only when missing. Calling arquivo again with the same name, as the
        // reopen tests do, therefore keeps what the first connection wrote.
        if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
        return caminho;
    }

    // Mirrors an OLE DB style string, blanks around ConnectionTimeout included, so the parser is
    // exercised too. Data Source "sqlite" selects the embedded engine; the other server names used
    // here go through ODBC.
    static QString stringConexao(const QString& servidor, const QString& banco, const QString& senha = "segredo") {
        return QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=%1;User ID=vortelo;"
                              " ConnectionTimeout =0 ;Network Library=DBMSSOCN;PWD=%2;Data Source=%3")
            .arg(banco, senha, servidor);
    }
    void abreOdbc(Conexao& c, const QString& nome = "odbc.db") { c.abre(stringConexao("odbc-teste", arquivo(nome))); }
};

// Readable form of a value with its type, so that 1 (integer) and "1" (text) differ.
QString descreve(const QVariant& v) {
    // Invalid and null values both print as nulo, so a missing value and SQL NULL compare equal.
    if (!v.isValid() || v.isNull()) return QStringLiteral("nulo");
    switch (v.typeId()) {
    case QMetaType::LongLong: return "inteiro:" + v.toString();
    // 17 significant digits print any double exactly, so -0.125 shows as is and a value that
    // drifted would not match.
    case QMetaType::Double: return "real:" + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QString: return "texto:" + v.toString();
    case QMetaType::QDateTime: return "data:" + v.toDateTime().toString(Qt::ISODateWithMs);
    // Other types print with their Qt type name, so an int 1 reads differently from a LongLong 1.
    default: return QStringLiteral("%1:%2").arg(v.typeName(), v.toString());
    }
}

QStringList descreve(const Recordset& rs) {
    QStringList r;
    // A statement with no result set gives a single marker line, which the scripts expect for
    // CREATE, INSERT, UPDATE and DELETE.
    if (!rs.aberto()) return {QStringLiteral("(sem recordset)")};
    // The header line comes first, so a SELECT with no rows still gives one line, as in the "nome"
    // step of the script.
    r << rs.colunas().join('|');
    for (const auto& linha : rs.linhas()) {
        QStringList l;
        for (const QVariant& v : linha) l << descreve(v);
        r << l.join('|');
    }
    return r;
}

// What one statement gave: rows, rows touched or the error number.
struct Resultado {
    QStringList linhas;
    long long afetados = 0;
    // The ErroBanco number, zero when the statement succeeded. operator<< prints it in hex.
    std::int32_t erro = 0;
    bool operator==(const Resultado&) const = default;
};

// Captures either the rows and the affected count, or the thrown error's number. A failed step
// therefore compares as empty rows, zero affected and its number.
Resultado roda(Conexao& c, const QString& sql, const QVariantList& parametros = {}) {
    Resultado r;
    try {
        r.linhas = descreve(c.executa(sql, parametros, &r.afetados));
    } catch (const ErroBanco& e) {
        r.erro = e.numero();
        // Reset in case executa wrote a count before throwing, so a failed step compares the same
        // on both drivers.
        r.afetados = 0;
    }
    return r;
}

// Lets gtest print a Resultado in failed EXPECT_EQ messages.
std::ostream& operator<<(std::ostream& o, const Resultado& r) {
    return o << "{" << r.linhas.join(" / ").toStdString() << "; afetados " << r.afetados << "; erro " << std::hex
             << r.erro << std::dec << "}";
}

// A reference reader of ODBC connection strings: {...} values with }} for }.
QList<QPair<QString, QString>> leStringOdbc(const QString& s) {
    QList<QPair<QString, QString>> r;
    qsizetype i = 0;
    while (i < s.size()) {
        // A key runs untrimmed up to the next '='. Trailing text with no '=' ends the reading.
        const qsizetype eq = s.indexOf('=', i);
        if (eq < 0) break;
        const QString chave = s.mid(i, eq - i);
        QString valor;
        i = eq + 1;
        // A braced value ends at a lone '}', and "}}" stands for one '}'. For example, {a;b}}c}
        // reads as a;b}c.
        if (i < s.size() && s[i] == '{') {
            ++i;
            for (; i < s.size(); ++i) {
                if (s[i] == '}') {
                    if (i + 1 < s.size() && s[i + 1] == '}') {
                        valor += '}';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    valor += s[i];
                }
            }
        } else {
            while (i < s.size() && s[i] != ';') valor += s[i++];
        }
        r.append({chave, valor});
        // Skips the separator, so the next key starts right after it.
        if (i < s.size() && s[i] == ';') ++i;
    }
    return r;
}

}  // namespace

// 08S01, 08003, 08001, 08004, 08007 and HYT01 count as a lost link, matched without case as 08s01
// shows, while 08002 does not. HYT00 is a timeout. Under HY000 the engine's message picks the
// kind; under 42000 the same "no such table" message stays a syntax error.
TEST(MapeamentoEstadoOdbc, CadaSqlstateDaOErroQueOsChamadoresTestam) {
    struct Caso {
        const char* estado;
        const char* mensagem;
        std::int32_t numero;
    };
    const Caso casos[] = {
        {"08S01", "", erro::ConexaoPerdida},      {"08003", "", erro::ConexaoPerdida},
        {"08001", "", erro::ConexaoPerdida},      {"08004", "", erro::ConexaoPerdida},
        {"08007", "", erro::ConexaoPerdida},      {"HYT01", "", erro::ConexaoPerdida},
        {"08s01", "", erro::ConexaoPerdida},      {"HYT00", "", erro::TempoEsgotado},
        {"42S02", "", erro::TabelaInexistente},   {"23000", "", erro::Integridade},
        {"23505", "", erro::Integridade},         {"22003", "", erro::ConversaoInvalida},
        {"22018", "", erro::ConversaoInvalida},   {"22007", "", erro::ConversaoInvalida},
        {"42000", "", erro::Sintaxe},             {"37000", "", erro::Sintaxe},
        {"42S22", "", erro::Sintaxe},             {"HY000", "", erro::Sintaxe},
        {"IM002", "", erro::Sintaxe},             {"08002", "", erro::Sintaxe},
        {"40001", "", erro::Sintaxe},             {"01000", "", erro::Sintaxe},
        {"", "", erro::Sintaxe},
        // The SQLite ODBC driver says HY000 for everything; its engine's message tells the kind.
        {"HY000", "no such table: produto (1)", erro::TabelaInexistente},
        {"HY000", "UNIQUE constraint failed: produto.id (19)", erro::Integridade},
        {"HY000", "near \"SELEC\": syntax error (1)", erro::Sintaxe},
        {"42000", "no such table: x", erro::Sintaxe},
        // A message never turns into a lost link.
        {"HY000", "connection lost 08S01", erro::Sintaxe},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(odbc::numeroDoEstado(c.estado, c.mensagem), c.numero) << c.estado << " " << c.mensagem;
}

// A value gains braces when it holds ';' or '}', starts with '{' or a blank, or ends with a blank,
// and any '}' inside is doubled. A blank in the middle, as in "a b", needs none. The driver name
// always appears braced, and a name given already braced is kept. Attributes follow PWD with a
// leading ';' dropped and one final ';' added.
TEST(StringConexaoOdbc, MontaAtributosECitaValoresPerigosos) {
    struct Caso {
        ParametrosConexao p;
        QString driver;
        QString atributos;
        QString esperado;
    };
    const Caso casos[] = {
        {{"srv01", "ERP", "sa", "x1"}, "FreeTDS", "TDS_Version=7.4;ClientCharset=UTF-8",
         "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD=x1;TDS_Version=7.4;ClientCharset=UTF-8;"},
        {{"srv01", "ERP", "sa", "a;b}c"}, "FreeTDS", "", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD={a;b}}c};"},
        {{"srv01", "ERP", "sa", " ab"}, "FreeTDS", "", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD={ ab};"},
        {{"srv01", "ERP", "sa", "ab "}, "FreeTDS", "", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD={ab };"},
        {{"srv01", "ERP", "sa", "{x"}, "FreeTDS", "", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD={{x};"},
        {{"srv01", "ERP", "sa", "a b"}, "FreeTDS", "", "DRIVER={FreeTDS};SERVER=srv01;DATABASE=ERP;UID=sa;PWD=a b;"},
        {{"srv01", "/d/Meu Banco;1.db", "", ""}, "{SQLite3}", ";A=1",
         "DRIVER={SQLite3};SERVER=srv01;DATABASE={/d/Meu Banco;1.db};UID=;PWD=;A=1;"},
        {{"srv\\inst", "ERP", "sa", "p"}, "Driver}Estranho", "X=1;",
         "DRIVER={Driver}}Estranho};SERVER=srv\\inst;DATABASE=ERP;UID=sa;PWD=p;X=1;"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(odbc::montaStringOdbc(c.p, c.driver, c.atributos), c.esperado) << c.p.senha.toStdString();
}

// Each password is built into a string and read back with the reference reader. The keys must stay
// exactly these five, with the password as the fifth value, so no password adds a key of its own.
TEST(StringConexaoOdbc, SenhaComPontoEVirgulaEChaveNaoAcrescentaAtributos) {
    const QString senhas[] = {"x;DATABASE=outro", "a}b;UID=admin", "}}};{", "fim}", " ;PWD=y "};
    for (const QString& senha : senhas) {
        const ParametrosConexao p{"srv", "ERP", "sa", senha};
        const auto pares = leStringOdbc(odbc::montaStringOdbc(p, "FreeTDS", ""));
        QStringList chaves;
        for (const auto& [k, v] : pares) chaves << k;
        EXPECT_EQ(chaves, QStringList({"DRIVER", "SERVER", "DATABASE", "UID", "PWD"})) << senha.toStdString();
        // Checked before indexing pares[4], so a short list stops this iteration instead of
        // reading out of range.
        ASSERT_EQ(pares.size(), 5);
        EXPECT_EQ(pares[4].second, senha);
        EXPECT_EQ(pares[2].second, "ERP");
    }
}

// With neither variable set, the driver is FreeTDS with TDS_Version and ClientCharset. A given
// driver with empty attributes adds nothing. An empty driver falls back to FreeTDS and still
// appends the given attributes.
TEST(StringConexaoOdbc, DriverEAtributosVemDoAmbiente) {
    const ParametrosConexao p{"srv", "ERP", "sa", "pw"};
    {
        VariavelAmbiente d("VORTELO_ODBC_DRIVER", std::nullopt);
        VariavelAmbiente a("VORTELO_ODBC_ATRIBUTOS", std::nullopt);
        EXPECT_EQ(odbc::stringOdbcDoAmbiente(p),
                  "DRIVER={FreeTDS};SERVER=srv;DATABASE=ERP;UID=sa;PWD=pw;TDS_Version=7.4;ClientCharset=UTF-8;");
    }
    {
        VariavelAmbiente d("VORTELO_ODBC_DRIVER", QByteArray("ODBC Driver 18 for SQL Server"));
        VariavelAmbiente a("VORTELO_ODBC_ATRIBUTOS", QByteArray());
        EXPECT_EQ(odbc::stringOdbcDoAmbiente(p), "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv;DATABASE=ERP;UID=sa;PWD=pw;");
    }
    {
        VariavelAmbiente d("VORTELO_ODBC_DRIVER", QByteArray(""));
        VariavelAmbiente a("VORTELO_ODBC_ATRIBUTOS", QByteArray("Encrypt=no"));
        EXPECT_EQ(odbc::stringOdbcDoAmbiente(p), "DRIVER={FreeTDS};SERVER=srv;DATABASE=ERP;UID=sa;PWD=pw;Encrypt=no;");
    }
}

// The same plain SQL through ODBC and through the embedded engine gives the same answers.
TEST_F(OdbcSqlite, MesmoRoteiroDaOsMesmosResultadosNosDoisDrivers) {
    struct Passo {
        QString sql;
        Resultado esperado;
    };
    const QString cabecalho = "id|nome|preco|obs";
    // The steps run in order on one file and depend on each other. The duplicate insert of id 1
    // fails only because step two stored it. The UPDATE touches 2 rows because ids 2 and 3 meet id
    // >= 2.
    const Passo roteiro[] = {
        {"CREATE TABLE produto (id INTEGER PRIMARY KEY, nome VARCHAR(40) NOT NULL, preco REAL, obs VARCHAR(200))",
         {{"(sem recordset)"}, 0, 0}},
        {"INSERT INTO produto (id, nome, preco, obs) VALUES (1, 'Maçã Ñ', 2.5, NULL)", {{"(sem recordset)"}, 1, 0}},
        {"INSERT INTO produto (id, nome, preco, obs) VALUES (2, 'Pera', NULL, '')", {{"(sem recordset)"}, 1, 0}},
        {"INSERT INTO produto (id, nome, preco, obs) VALUES (3, 'Uva', -0.125, 'ação')", {{"(sem recordset)"}, 1, 0}},
        {"SELECT id, nome, preco, obs FROM produto ORDER BY id",
         {{cabecalho, "inteiro:1|texto:Maçã Ñ|real:2.5|nulo", "inteiro:2|texto:Pera|nulo|texto:",
           "inteiro:3|texto:Uva|real:-0.125|texto:ação"},
          0, 0}},
        {"UPDATE produto SET preco = 7 WHERE id >= 2", {{"(sem recordset)"}, 2, 0}},
        {"DELETE FROM produto WHERE id = 99", {{"(sem recordset)"}, 0, 0}},
        {"SELECT nome FROM produto WHERE id = 99", {{"nome"}, 0, 0}},
        {"SELEC nome FROM produto", {{}, 0, erro::Sintaxe}},
        {"SELECT * FROM nao_existe", {{}, 0, erro::TabelaInexistente}},
        {"INSERT INTO produto (id, nome) VALUES (1, 'repetido')", {{}, 0, erro::Integridade}},
        {"SELECT id, preco FROM produto WHERE nome = 'Maçã Ñ'", {{"id|preco", "inteiro:1|real:2.5"}, 0, 0}},
    };

    Conexao odbc;
    abreOdbc(odbc);
    QList<Resultado> pelaOdbc;
    for (const Passo& p : roteiro) {
        pelaOdbc << roda(odbc, p.sql);
        EXPECT_EQ(pelaOdbc.last(), p.esperado) << p.sql.toStdString();
    }

    // Without the embedded driver the test ends as skipped here, after the ODBC expectations above
    // have already run.
    if (!criaDriverSqlite()) GTEST_SKIP() << "embedded driver not available yet; ODBC side checked alone";
    Conexao embutida;
    embutida.abre(stringConexao("sqlite", arquivo("embutido.db")));
    // Compares with what ODBC gave, not with the script, so the two engines must agree step by
    // step even where a step's expectation failed.
    for (qsizetype i = 0; i < pelaOdbc.size(); ++i)
        EXPECT_EQ(roda(embutida, roteiro[i].sql), pelaOdbc[i]) << roteiro[i].sql.toStdString();
}

// The SQLite ODBC driver takes several statements in one call only when they are DDL
// ("only one SQL statement allowed" otherwise), so the batch here creates tables.
TEST_F(OdbcSqlite, LoteDeDoisComandosRodaInteiro) {
    QList<QString> servidores{"odbc-teste"};
    if (criaDriverSqlite()) servidores << "sqlite";
    for (const QString& servidor : servidores) {
        Conexao c;
        c.abre(stringConexao(servidor, arquivo(servidor + ".db")));
        // Both CREATEs go in one call. The empty SELECT from a then proves the first statement
        // ran.
        c.executa("CREATE TABLE a (id INTEGER); CREATE TABLE b (id INTEGER, nome VARCHAR(10))");
        long long afetados = 0;
        c.executa("INSERT INTO b VALUES (1, 'x')", &afetados);
        EXPECT_EQ(afetados, 1) << servidor.toStdString();
        EXPECT_EQ(descreve(c.executa("SELECT id FROM a")), QStringList({"id"})) << servidor.toStdString();
        // A failure in the second statement is reported, after the first one ran.
        try {
            // Fails on the second statement because table a exists. Table c must still exist
            // afterwards, since the first statement is not undone.
            c.executa("CREATE TABLE c (id INTEGER); CREATE TABLE a (id INTEGER)");
            ADD_FAILURE() << servidor.toStdString() << ": second statement ignored";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.numero(), erro::Sintaxe) << servidor.toStdString() << ": " << e.what();
        }
        EXPECT_EQ(descreve(c.executa("SELECT id FROM c")), QStringList({"id"})) << servidor.toStdString();
    }
}

TEST_F(OdbcSqlite, ParametrosTextoLongoEDatasVoltamComoForam) {
    Conexao c;
    abreOdbc(c);
    c.executa("CREATE TABLE p (id INTEGER, nome VARCHAR(20000), valor REAL, quando DATETIME, nada VARCHAR(5))");
    // Longer than one read of the driver, with characters of two and three UTF-8 bytes at the seams.
    QString longo;
    // 3000 repetitions of four characters give 12000 characters, within the VARCHAR(20000) column.
    for (int i = 0; i < 3000; ++i) longo += QStringLiteral("çã€") + QString::number(i % 10);
    const QDateTime quando(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    long long afetados = 0;
    // QVariant() binds NULL; qlonglong 7 and int 8 both end up stored as integers.
    c.executa("INSERT INTO p VALUES (?, ?, ?, ?, ?)", {qlonglong(7), longo, 1.25, quando, QVariant()}, &afetados);
    // afetados is overwritten by each call, so the check below sees the count from this second
    // insert.
    c.executa("INSERT INTO p VALUES (?, ?, ?, ?, ?)", {8, QString(""), -3.0, QDate(2001, 1, 2), QVariant()}, &afetados);
    EXPECT_EQ(afetados, 1);

    Recordset rs = c.executa("SELECT id, nome, valor, quando, nada FROM p WHERE id = ?", {7});
    ASSERT_EQ(rs.contagem(), 1);
    EXPECT_EQ(descreve(rs.campo("id")), "inteiro:7");
    EXPECT_EQ(rs.campo("nome").toString().size(), longo.size());
    EXPECT_EQ(rs.campo("nome").toString(), longo);
    EXPECT_EQ(descreve(rs.campo("valor")), "real:1.25");
    // The date-time parameter returns with its milliseconds intact.
    EXPECT_EQ(rs.campo("quando").toDateTime(), quando);
    EXPECT_TRUE(rs.nulo("nada"));

    rs = c.executa("SELECT nome, quando FROM p WHERE id = 8");
    ASSERT_EQ(rs.contagem(), 1);
    EXPECT_EQ(descreve(rs.campo("nome")), "texto:");
    // A QDate parameter comes back as a date-time at midnight.
    EXPECT_EQ(rs.campo("quando").toDateTime(), QDateTime(QDate(2001, 1, 2), QTime(0, 0)));
}

TEST_F(OdbcSqlite, TransacaoConfirmaDesfazEVoltaAoAutoCommit) {
    {
        Conexao c;
        abreOdbc(c);
        c.executa("CREATE TABLE t (id INTEGER PRIMARY KEY)");
        // Row 1 is rolled back, row 2 committed, row 3 committed on its own, and row 4 lost with
        // the close. Reopening must show 2 and 3.
        c.iniciaTransacao();
        c.executa("INSERT INTO t VALUES (1)");
        c.desfazTransacao();
        c.iniciaTransacao();
        c.executa("INSERT INTO t VALUES (2)");
        c.confirmaTransacao();
        // Back in autocommit: this row must survive the close without a commit of its own.
        c.executa("INSERT INTO t VALUES (3)");
        c.iniciaTransacao();
        c.executa("INSERT INTO t VALUES (4)");
        c.fecha();  // closing inside a transaction keeps nothing of it
    }
    Conexao c;
    abreOdbc(c);
    EXPECT_EQ(descreve(c.executa("SELECT id FROM t ORDER BY id")), QStringList({"id", "inteiro:2", "inteiro:3"}));
}

// A savepoint undoes one product's writes and keeps the transaction and what came before it.
TEST_F(OdbcSqlite, PontoDeSalvamentoDesfazSoOQueVeioDepoisDele) {
    QList<QString> servidores{"odbc-teste"};
    if (criaDriverSqlite()) servidores << "sqlite";
    for (const QString& servidor : servidores) {
        SCOPED_TRACE(servidor.toStdString());
        {
            Conexao c;
            c.abre(stringConexao(servidor, arquivo(servidor + "-ponto.db")));
            QStringList vistos;
            // Records every statement text sent, to check the savepoint SQL of this dialect below.
            c.defineObservador([&](const QString& sql) { vistos << sql; });
            c.executa("CREATE TABLE t (id INTEGER PRIMARY KEY)");
            EXPECT_THROW(c.marcaPonto("P1"), ErroBanco) << "a savepoint needs an open transaction";
            c.iniciaTransacao();
            c.executa("INSERT INTO t VALUES (1)");
            c.marcaPonto("P1");
            c.executa("INSERT INTO t VALUES (2)");
            // Rolling back to P1 undoes row 2 only. Releasing P1 must leave the transaction open.
            c.voltaAoPonto("P1");
            c.liberaPonto("P1");
            EXPECT_TRUE(c.emTransacao());
            c.executa("INSERT INTO t VALUES (3)");
            c.marcaPonto("P2");
            c.executa("INSERT INTO t VALUES (4)");
            c.liberaPonto("P2");
            c.confirmaTransacao();
            // These are the SQLite forms; DialetoDoSqlServer checks the other dialect.
            EXPECT_TRUE(vistos.contains("SAVEPOINT P1"));
            EXPECT_TRUE(vistos.contains("ROLLBACK TO P1"));
            EXPECT_TRUE(vistos.contains("RELEASE P2"));
        }
        Conexao c;
        c.abre(stringConexao(servidor, arquivo(servidor + "-ponto.db")));
        // Reopened on the same file: rows 1, 3 and 4 are committed and row 2 is undone.
        EXPECT_EQ(descreve(c.executa("SELECT id FROM t ORDER BY id")),
                  QStringList({"id", "inteiro:1", "inteiro:3", "inteiro:4"}));
    }
}

// SQL Server's dialect, which no test engine here speaks: the statements as they go out.
TEST(PontoDeSalvamento, DialetoDoSqlServer) {
    // A Driver whose overrides do nothing, so sqlPonto runs as the base class defines it.
    struct SoDialeto : Driver {
        void abre(const ParametrosConexao&) override {}
        void fecha() override {}
        bool estaAberta() const override { return true; }
        ResultadoExecucao executa(const QString&, const QVariantList&, int, QList<ErroInfo>&) override { return {}; }
        void iniciaTransacao() override {}
        void confirmaTransacao() override {}
        void desfazTransacao() override {}
    } d;
    EXPECT_EQ(d.sqlPonto(Driver::Ponto::Marca, "P1"), "SAVE TRANSACTION P1");
    EXPECT_EQ(d.sqlPonto(Driver::Ponto::Volta, "P1"), "ROLLBACK TRANSACTION P1");
    EXPECT_EQ(d.sqlPonto(Driver::Ponto::Libera, "P1"), "") << "SQL Server has no release";
}

namespace {

// What an engine is sent besides the program's own statements, by the kind of its source: only SQL
// Server is told the order of our date literals, on every open, and has a failed no-lock read
// ended (its BEGIN TRAN and its level would outlive it there).
struct CasoSgbd {
    const char* nome;
    const char* servidor;  // "sqlite": the embedded engine
    const char* sgbd;      // the DBMS the ODBC source is taken for; nullptr: its own (SQLite)
    QStringList esperado;  // over an open, a failed no-lock read, a close and a reopen
};

// A wrapped no-lock read of table NAO_HA, which the fresh sgbd.db lacks, so it fails on every
// engine here.
const QString LidoSemBloqueio = QStringLiteral(
    "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select A From NAO_HA;COMMIT;"
    "SET TRANSACTION ISOLATION LEVEL READ COMMITTED;");

// Under SQL Server the failed read is followed by a statement that rolls back any open transaction
// and restores READ COMMITTED. The embedded engine is sent only the wrapper's inner SELECT.
const CasoSgbd casosSgbd[] = {
    {"SqlServer", "odbc-teste", "Microsoft SQL Server",
     {"SET DATEFORMAT mdy", LidoSemBloqueio,
      "IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;SET TRANSACTION ISOLATION LEVEL READ COMMITTED;", "SET DATEFORMAT mdy",
      "SELECT 1"}},
    {"FonteSqlite", "odbc-teste", nullptr, {LidoSemBloqueio, "SELECT 1"}},
    {"OutroSgbd", "odbc-teste", "PostgreSQL", {LidoSemBloqueio, "SELECT 1"}},
    {"MotorEmbutido", "sqlite", nullptr, {"Select A From NAO_HA;", "SELECT 1"}},
};

// Names each case in gtest output by its nome.
void PrintTo(const CasoSgbd& c, std::ostream* o) { *o << c.nome; }

}  // namespace

class PorSgbd : public OdbcSqlite, public testing::WithParamInterface<CasoSgbd> {};

TEST_P(PorSgbd, SoOSqlServerRecebeOsComandosDeSessao) {
    const CasoSgbd& caso = GetParam();
    std::optional<FonteComoSqlServer> fonte;
    // Present only when the case names a DBMS, so the ODBC source is taken for that DBMS during
    // the test.
    if (caso.sgbd) fonte.emplace(QString::fromLatin1(caso.sgbd));
    Conexao c;
    QStringList vistos;
    c.defineObservador([&](const QString& sql) { vistos << sql; });
    const QString cs = stringConexao(caso.servidor, arquivo("sgbd.db"));
    c.abre(cs);
    EXPECT_THROW(c.executa(LidoSemBloqueio), ErroBanco);
    // Exactly one listed error, so any cleanup that ran after the failure added none.
    ASSERT_EQ(c.erros().size(), 1) << "the read's error, whatever ran after it";
    EXPECT_NE(c.erros()[0].numero, 0);
    c.fecha();
    c.abre(cs);
    c.executa("SELECT 1");
    // Both opens are observed, which is why SET DATEFORMAT appears twice in the SQL Server case.
    EXPECT_EQ(vistos, caso.esperado);
}

INSTANTIATE_TEST_SUITE_P(Casos, PorSgbd, testing::ValuesIn(casosSgbd),
                         [](const testing::TestParamInfo<CasoSgbd>& i) { return std::string(i.param.nome); });

TEST_F(OdbcSqlite, FalhaAoAbrirNaoMostraASenha) {
    const QString senha = QStringLiteral("Sup3rS3cr3ta");
    // Each failed open must give a non-empty description, keep the password fragment out of the
    // description, what() and every listed error, and leave the connection closed.
    auto confereFalha = [&](const QString& cs, const char* caso) {
        Conexao c;
        try {
            c.abre(cs);
            ADD_FAILURE() << caso << ": opened";
        } catch (const ErroBanco& e) {
            EXPECT_FALSE(e.descricao().isEmpty()) << caso;
            EXPECT_FALSE(e.descricao().contains("3cr3t")) << caso << ": " << e.what();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains("3cr3t")) << caso;
            for (const ErroInfo& i : c.erros()) EXPECT_FALSE(i.descricao.contains("3cr3t")) << caso;
        }
        EXPECT_FALSE(c.estaAberta()) << caso;
    };
    // The folder does not exist, so the ODBC SQLite driver cannot open the file.
    confereFalha(stringConexao("odbc-teste", "/nao/existe/pasta/banco.db", senha), "wrong path");
    {
        VariavelAmbiente d("VORTELO_ODBC_DRIVER", QByteArray("DriverQueNaoExiste"));
        confereFalha(stringConexao("odbc-teste", arquivo("x.db"), senha), "unknown driver");
    }

    // Straight to the driver, with the characters the OLE DB string cannot carry.
    ParametrosConexao p{"odbc-teste", "/nao/existe/pasta/banco.db", "vortelo", "a;b}c3cr3t{"};
    // Bypasses Conexao, so the driver itself must keep the password out of its error.
    auto d = criaDriverOdbc();
    try {
        d->abre(p);
        ADD_FAILURE() << "opened";
    } catch (const ErroBanco& e) {
        EXPECT_FALSE(e.descricao().contains("3cr3t")) << e.what();
    }
    EXPECT_FALSE(d->estaAberta());
}

TEST_F(OdbcSqlite, SenhaComCaracteresEspeciaisAindaConecta) {
    auto d = criaDriverOdbc();
    const QString caminho = arquivo("s.db");
    // The password holds ';', '}', '{' and a trailing blank, each of which montaStringOdbc must
    // brace or double for the driver to accept the string.
    d->abre(ParametrosConexao{"odbc-teste", caminho, "vortelo", "p;w}d{x "});
    ASSERT_TRUE(d->estaAberta());
    QList<ErroInfo> avisos;
    d->executa("CREATE TABLE t (id INTEGER)", {}, 0, avisos);
    // registrosAfetados reports the single inserted row.
    EXPECT_EQ(d->executa("INSERT INTO t VALUES (1)", {}, 5, avisos).registrosAfetados, 1);
    EXPECT_GT(QFileInfo(caminho).size(), 0);  // the DATABASE attribute reached the driver intact
    d->fecha();
    EXPECT_FALSE(d->estaAberta());
    // After fecha, executing must throw ErroBanco.
    EXPECT_THROW(d->executa("SELECT 1", {}, 0, avisos), ErroBanco);
}

// Started from a plain "C" locale the driver still moves accented text both ways.
TEST_F(OdbcSqlite, AcentosPassamMesmoComLocaleC) {
    // Copied into a std::string because the pointer setlocale returns may be overwritten by the
    // next call.
    const std::string antes = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    Conexao c;
    abreOdbc(c);
    const QString texto = QStringLiteral("Maçã Ñ ação €");
    c.executa("CREATE TABLE t (id INTEGER, nome VARCHAR(40))");
    // One row carries the text as a literal and one as a bound value, and the SELECT binds it too.
    // Both rows must match, covering both directions.
    c.executa("INSERT INTO t VALUES (1, 'Maçã Ñ ação €')");
    c.executa("INSERT INTO t VALUES (2, ?)", {texto});
    const QStringList obtido = descreve(c.executa("SELECT nome FROM t WHERE nome = ? ORDER BY id", {texto}));
    // Restored before the checks, so later tests run under the locale main set.
    std::setlocale(LC_CTYPE, antes.c_str());
    EXPECT_EQ(obtido, QStringList({"nome", "texto:" + texto, "texto:" + texto}));
}
