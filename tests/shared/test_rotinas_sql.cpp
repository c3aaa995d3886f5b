/*
 * Exercises the SQL routines shared by the ERP and WMS connections. These are the text builders
 * for INSERT and SELECT, the writers, ProximoCodigo, ExecutaConsulta with its silent retry and
 * error dialog, BuscaValorCampo and DataSQL. The fixture creates identical tables on both
 * databases, connects both, and installs a recorder of every statement each connection is sent.
 * Tests compare those statements with G().UltimoSQL. InteracaoRoteirizada gives scripted answers
 * to dialogs, and EsperaDeTeste records the waits that were asked for. The global state is reset
 * both before and after each test, so settings such as LinhasPorInsert do not carry over.
 */
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/rotinas_sql.h"
#include "support/bases_teste.h"
#include "support/espera_teste.h"
#include "support/gravador_comandos.h"
#include "support/interacao_roteirizada.h"
#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

using bases::Tipo;
using Pedido = InteracaoRoteirizada::Pedido;
using Base = GravadorComandos::Base;

namespace {

class RotinasSql : public TesteComBases {
protected:
    // Tables are created on both databases before connecting. The recorder is emptied last, so
    // each test's lists start empty.
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        // T has five untyped columns. Each trigger on AVISA calls vt_aviso on insert, update and
        // delete, so any write to AVISA makes the database raise its warning, used by
        // ListaDeErrosNaoVazia.
        const char* tabelas =
            "CREATE TABLE T(A, B, C, D, E);"
            "CREATE TABLE AVISA(A);"
            "CREATE TRIGGER AVISA_I AFTER INSERT ON AVISA BEGIN SELECT vt_aviso('aviso do banco'); END;"
            "CREATE TRIGGER AVISA_U AFTER UPDATE ON AVISA BEGIN SELECT vt_aviso('aviso do banco'); END;"
            "CREATE TRIGGER AVISA_D AFTER DELETE ON AVISA BEGIN SELECT vt_aviso('aviso do banco'); END;";
        executaErp(tabelas);
        executaWms(tabelas);
        ASSERT_TRUE(ConectaErp());
        ASSERT_TRUE(ConectaWms());
        gravador.instala();
        gravador.limpa();
    }
    void TearDown() override {
        ReiniciaEstado();
        TesteComBases::TearDown();
    }

    // Shorthand that turns a braced list of values into the QVariantList the routines take.
    static QVariantList L(std::initializer_list<QVariant> v) { return QVariantList(v); }

    // The statements each connection was asked to run.
    QStringList enviadosErp() const { return gravador.comandos(Base::Erp); }
    QStringList enviadosWms() const { return gravador.comandos(Base::Wms); }

    // ui holds the dialog answers for a test, gravador shows and fails statements, and espera
    // collects the milliseconds of each wait.
    InteracaoRoteirizada ui;
    GravadorComandos gravador;
    EsperaDeTeste espera;
};

TEST_F(RotinasSql, GravaRegistroDeixaDeForaOsSemValor) {
    // The values "''", "NULL" and "##" count as having no value, so B, D and E are left out and
    // only A and C are written.
    EXPECT_EQ(TextoInsert("T", L({"A", "B", "C", "D", "E"}), L({"1", "''", "'X'", "NULL", "##"})),
              "Insert Into T(A,C) Values (1,'X')");
    // A null QVariant and an empty string are also dropped, but column 0 is kept even with the
    // text NULL.
    EXPECT_EQ(TextoInsert("T", L({"A", "B", "C"}), L({"NULL", QVariant(), ""})), "Insert Into T(A) Values (NULL)");
    EXPECT_EQ(TextoInsert("T", L({"A", "B"}), L({"", "2"})), "Insert Into T(A,B) Values (,2)")
        << "column 0 is always written";

    ASSERT_TRUE(GravaRegistro("T", L({"A", "B", "C", "D", "E"}), L({"1", "''", "'X'", "NULL", "##"}), false, 1));
    // The last flag 1 picks the WMS connection, which is why the row is counted on Tipo::Wms.
    EXPECT_EQ(G().UltimoSQL, "Insert Into T(A,C) Values (1,'X')");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "T", "A = 1 AND C = 'X' AND B IS NULL"), 1);
    EXPECT_EQ(G().ConexaoERP().tempoLimite(), 0) << "the ERP time-out is cleared whichever database runs it";
}

TEST_F(RotinasSql, GravaRegistrosLoteEmLotes) {
    QStringList linhas;
    // 2500 rows at 1000 per statement give three statements of 1000, 1000 and 500 rows. The rows
    // are joined by ",\r\n", hence 999 and 499 separators.
    for (int i = 0; i < 2500; ++i) linhas << QStringLiteral("(%1)").arg(i);
    G().LinhasPorInsert = 1000;
    ASSERT_TRUE(GravaRegistrosLote("T", {"A"}, linhas, 0));
    ASSERT_EQ(enviadosErp().size(), 3);
    EXPECT_EQ(enviadosErp()[0].count("\r\n"), 999);
    EXPECT_EQ(enviadosErp()[2].count("\r\n"), 499);
    // The batch form puts two spaces before Values, unlike TextoInsert.
    EXPECT_TRUE(enviadosErp()[0].startsWith("Insert Into T(A)  Values (0),\r\n(1)"));
    EXPECT_EQ(contaLinhas(Tipo::Erp, "T"), 2500);

    gravador.limpa();
    // With one row per statement, each row is sent as its own INSERT.
    G().LinhasPorInsert = 1;
    ASSERT_TRUE(GravaRegistrosLote("T", {"A", "B"}, {"(1,2)", "(3,4)", "(5,6)"}, 0));
    EXPECT_EQ(enviadosErp(), QStringList({"Insert Into T(A,B)  Values (1,2)", "Insert Into T(A,B)  Values (3,4)",
                                          "Insert Into T(A,B)  Values (5,6)"}));
}

TEST_F(RotinasSql, GravaRegistrosLoteContaVaziosSemEscreve) {
    G().LinhasPorInsert = 2;
    // [a, "", "", b, c]: batches {a,""} {"",b} {c}; a batch of empties alone runs nothing.
    ASSERT_TRUE(GravaRegistrosLote("T", {"A"}, {"(1)", "", "", "(2)", "(3)"}, 1));
    EXPECT_EQ(enviadosWms(), QStringList({"Insert Into T(A)  Values (1)", "Insert Into T(A)  Values (2)",
                                          "Insert Into T(A)  Values (3)"}));
    gravador.limpa();
    // When every row is empty nothing is sent to the database, yet UltimoSQL still ends up holding
    // the bare prefix ending in "Values ".
    ASSERT_TRUE(GravaRegistrosLote("T", {"A"}, {"", ""}, 1));
    EXPECT_TRUE(enviadosWms().isEmpty());
    EXPECT_EQ(G().UltimoSQL, "Insert Into T(A)  Values ");
}

TEST_F(RotinasSql, ProximoCodigo) {
    // On an empty table the next code is "1". Otherwise it is the maximum plus one, given back as
    // text.
    EXPECT_EQ(ProximoCodigo("T", "A", "", 0), "1");
    executaErp("INSERT INTO T(A, B) VALUES (41, 1), (7, 1), (99, 2)");
    EXPECT_EQ(ProximoCodigo("T", "A", "B = 1", 0), "42");
    EXPECT_EQ(G().UltimoSQL, "SELECT Max(A) as ultcod FROM T WHERE B = 1");
    // The recorder sees the statement in lower case, while UltimoSQL keeps the case it was built
    // with.
    EXPECT_EQ(enviadosErp().last(), "select max(a) as ultcod from t where b = 1");
    EXPECT_EQ(ProximoCodigo("T", "A", "B = 5", 0), "1");
    EXPECT_EQ(G().ConexaoERP().tempoLimite(), 0);
    // The whole text in lower case, letters beyond ASCII too (the literal with them).
    executaErp("INSERT INTO T(A, C) VALUES (5, 'ação')");
    // 'AÇÃO' is lowered to 'ação' and matches the row with A = 5, so the next code is 6.
    EXPECT_EQ(ProximoCodigo("T", "A", QStringLiteral("C = 'AÇÃO'"), 0), "6");
    EXPECT_EQ(enviadosErp().last(), QStringLiteral("select max(a) as ultcod from t where c = 'ação'"));
    // A > 9 excludes that row, so no maximum is found and the answer falls back to "1".
    EXPECT_EQ(ProximoCodigo("T", "A", QStringLiteral("C = 'ação' AND A > 9"), 0), "1");
    EXPECT_EQ(enviadosErp().last(), QStringLiteral("select max(a) as ultcod from t where c = 'ação' and a > 9"));
}

TEST_F(RotinasSql, ConsultaComInvolucroSemBrancoAntesDoSufixo) {
    EXPECT_EQ(TextoConsulta("T", "A", "", "", true),
              "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED BEGIN TRAN; Select A From T;COMMIT;"
              "SET TRANSACTION ISOLATION LEVEL READ COMMITTED;")
        << "the level goes back after the read, in the same batch";
    // Without the wrapper the text starts with a blank. Where and Order By appear only when a
    // criterion or an order is given.
    EXPECT_EQ(TextoConsulta("T", "A, B", "A > 1", "B", false), " Select A, B From T Where A > 1 Order By B");

    // Inside an open transaction the wrapper neither commits nor ends it.
    executaErp("INSERT INTO T(A) VALUES (1)");
    auto& erp = G().ConexaoERP();
    erp.iniciaTransacao();
    erp.executa("INSERT INTO T(A) VALUES (2)");
    db::Recordset rs;
    EXPECT_TRUE(ExecutaConsulta(rs, "T", "A", "", "A", 0, 1, 1));
    // Both rows are seen, including the one inserted in the still-open transaction.
    EXPECT_EQ(rs.contagem(), 2);
    erp.desfazTransacao();
    // After the rollback only the row inserted before the transaction is left, which proves the
    // wrapper did not commit.
    EXPECT_EQ(contaLinhas(Tipo::Erp, "T"), 1);
}

TEST_F(RotinasSql, TemposLimiteDeixados) {
    db::Recordset rs;
    // The ERP time-out is set to 0 first, so the 60 that follows can only come from the query.
    G().ConexaoERP().defineTempoLimite(0);
    // T is empty, so the query returns false because no row was found. Both connections are still
    // left with a 60-second time-out, even though flag 1 queried only the WMS.
    EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "", "", 1));
    EXPECT_EQ(G().ConexaoWMS().tempoLimite(), 60);
    EXPECT_EQ(G().ConexaoERP().tempoLimite(), 60);
    G().ConexaoERP().defineTempoLimite(0);
    EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "", "", 0, 0, 1));
    EXPECT_EQ(G().ConexaoERP().tempoLimite(), 60);
}

TEST_F(RotinasSql, ConexaoCortadaRepeteNaConexaoReaberta) {
    executaWms("INSERT INTO T(A) VALUES (5), (6)");
    G().ConexaoWMS().corta();
    db::Recordset rs;
    // The WMS link is cut before the query, so the first attempt fails. The query is then run
    // again on the reopened connection and finds both rows.
    EXPECT_TRUE(ExecutaConsulta(rs, "T", "A", "", "A", 1));
    EXPECT_EQ(rs.contagem(), 2);
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0) << "a lost link is retried without asking";
    EXPECT_TRUE(G().ConexaoWMS().estaAberta());
    EXPECT_EQ(espera.esperas, QList<int>{1000}) << "one second before the retry";
}

TEST_F(RotinasSql, ConexaoCortadaDentroDaTransacaoFalhaSemRepetir) {
    // The server dropped the transaction with the link: repeating the query would let the caller
    // write on in autocommit, its earlier writes lost.
    for (int wms : {0, 1}) {
        auto& c = ConexaoPorFlag(wms);
        c.iniciaTransacao();
        c.executa("INSERT INTO T(A) VALUES (1)");
        c.corta();
        // The count of statements before the query lets the test prove that exactly one more, the
        // failed attempt, was sent.
        const int antes = int((wms ? enviadosWms() : enviadosErp()).size());
        db::Recordset rs;
        EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "", "", wms)) << wms;
        EXPECT_TRUE(G().UltimaConsultaFalhou) << wms;
        EXPECT_EQ(ui.quantos(Pedido::Erro), 0) << "no dialog: the caller ends its unit of work";
        EXPECT_TRUE(c.estaAberta()) << "reconnected for what follows";
        EXPECT_FALSE(c.emTransacao());
        EXPECT_EQ(int((wms ? enviadosWms() : enviadosErp()).size()) - antes, 1) << "the query was not repeated";
        EXPECT_EQ(contaLinhas(wms ? bases::Tipo::Wms : bases::Tipo::Erp, "T"), 0) << "the unit's write went with it";
    }
    // Outside a transaction the lost link is still retried silently.
    G().ConexaoERP().corta();
    db::Recordset rs;
    // T is empty, so false here means no row was found. UltimaConsultaFalhou being false is what
    // tells that apart from a failure.
    EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "", "", 0));
    EXPECT_FALSE(G().UltimaConsultaFalhou);
}

TEST_F(RotinasSql, FormasComValoresLigados) {
    // Typed text goes in as a value: quotes, markers and comment signs are data.
    const QString hostil = QStringLiteral("a'b; DROP TABLE T; -- ? é");
    for (int wms : {0, 1}) {
        // The values are bound to placeholders, not written into the text. The null in B leaves
        // that column out of the INSERT.
        ASSERT_TRUE(GravaRegistro("T", QStringList{"A", "B", "C"}, QVariantList{hostil, QVariant(), 7}, wms));
        EXPECT_EQ(G().UltimoSQL, "Insert Into T(A,C) Values (?,?)") << "a null leaves its column to the default";
        db::Recordset rs;
        ASSERT_TRUE(ExecutaConsulta(rs, "T", "A, B, C", "A = ? AND C = ?", QVariantList{hostil, 7}, "A", wms));
        EXPECT_EQ(G().UltimoSQL, " Select A, B, C From T Where A = ? AND C = ? Order By A");
        EXPECT_EQ(rs.texto("A"), hostil);
        EXPECT_TRUE(rs.campo("B").isNull());
        EXPECT_EQ(BuscaValorCampo("T", "C", "A = ?", QVariantList{hostil}, wms).toInt(), 7);
        // No row matches, so the query returns false without setting the failure flag.
        EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "A = ?", QVariantList{"outro"}, "", wms));
        EXPECT_FALSE(G().UltimaConsultaFalhou);
    }
    // Each pass writes its row to a different database, one for ERP and one for WMS, so the ERP
    // table holds exactly one row.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "T"), 1);
}

TEST_F(RotinasSql, LikeComCaracteresEspeciaisCasaLiteralmente) {
    // The C++ literal "c:\\d" is the four characters c, colon, backslash and d.
    executaErp("INSERT INTO T(A) VALUES ('50%'), ('50x'), ('a_b'), ('axb'), ('[x]'), ('x'), ('c:\\d'), ('c:d')");
    const struct {
        const char* digitado;
        QStringList esperado;
    } casos[] = {
        {"50%", {"50%"}}, {"a_b", {"a_b"}}, {"[x]", {"[x]"}}, {"c:\\d", {"c:\\d"}}, {"x", {"50x", "[x]", "axb", "x"}},
    };
    for (const auto& c : casos) {
        db::Recordset rs;
        // TextoLiteralLike escapes the typed text for the EscapeLike clause, so %, _, brackets and
        // backslash match only themselves. The outer % signs still match any surrounding text.
        ExecutaConsulta(rs, "T", "A", "A LIKE ?" + EscapeLike,
                        QVariantList{"%" + TextoLiteralLike(QString::fromUtf8(c.digitado)) + "%"}, "A", 0);
        QStringList achados;
        for (; !rs.eof(); rs.moveProximo()) achados << rs.texto("A");
        EXPECT_EQ(achados, c.esperado) << c.digitado;
    }
}

TEST_F(RotinasSql, OutraFalhaVaiAoDialogoComCancelar) {
    db::Recordset rs;
    ui.respostasErro = {"CANCELAR"};
    // The table does not exist, which is an error other than a lost link. It goes straight to the
    // error dialog, and CANCELAR makes the query return false.
    EXPECT_FALSE(ExecutaConsulta(rs, "TABELA_QUE_NAO_HA", "A", "", "", 0));
    ASSERT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Erro)->erro.ultimoSql, " Select A From TABELA_QUE_NAO_HA");

    // Repetir runs the query again: here it works the second time.
    ui.respostasErro = {"REPETIR"};
    // duranteErro runs while the dialog is open and creates the table, so the repeat asked for by
    // REPETIR succeeds. The dialog count is cumulative, one from each call.
    ui.duranteErro = [this] { executaErp("CREATE TABLE TABELA_QUE_NAO_HA(A); INSERT INTO TABELA_QUE_NAO_HA VALUES (1)"); };
    EXPECT_TRUE(ExecutaConsulta(rs, "TABELA_QUE_NAO_HA", "A", "", "", 0));
    EXPECT_EQ(ui.quantos(Pedido::Erro), 2);
}

TEST_F(RotinasSql, ConexaoQueNaoVoltaAcabaPerguntando) {
    // Every attempt loses the link: after the silent retries, one second apart, the operator is asked.
    gravador.corta(GravadorComandos::comandoQue(Base::Erp, [](const QString& sql) { return sql.contains("From T"); }));
    ui.respostasErro = {"CANCELAR"};
    db::Recordset rs;
    EXPECT_FALSE(ExecutaConsulta(rs, "T", "A", "", "", 0));
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
    EXPECT_EQ(gravador.falhas(), TentativasSilenciosas + 1) << "the first attempt and every silent retry";
    EXPECT_EQ(espera.esperas.size(), TentativasSilenciosas);
    EXPECT_EQ(espera.total(), TentativasSilenciosas * 1000) << "one second before each silent retry, none after asking";
}

TEST_F(RotinasSql, AguardaDeVerdadeAtendeAJanela) {
    // An empty waiter restores real waiting, so Aguarda actually sleeps here.
    DefineEspera({});
    bool atendido = false;
    QTimer::singleShot(0, [&atendido] { atendido = true; });
    QElapsedTimer t;
    t.start();
    // Aguarda takes seconds: 0.05 is the 50 ms checked below. The zero-delay timer fires only if
    // events are handled while waiting.
    Aguarda(0.05f);
    EXPECT_GE(t.elapsed(), 50);
    EXPECT_TRUE(atendido) << "the window's events are handled while waiting";
}

TEST_F(RotinasSql, ListaDeErrosNaoVazia) {
    // GravaRegistro raises 9999 on both databases.
    for (int wms : {0, 1}) {
        try {
            // The insert fires AVISA_I. GravaRegistro raises the warning as an ErroBanco instead
            // of returning false.
            GravaRegistro("AVISA", L({"A"}), L({"1"}), false, wms);
            ADD_FAILURE() << "no error raised";
        } catch (const db::ErroBanco& e) {
            EXPECT_EQ(e.numero(), 9999);
            EXPECT_EQ(e.origem(), "Erro banco de dados");
            EXPECT_EQ(e.descricao(), "aviso do banco");
        }
    }
    // The other writers report False on the ERP and do not look on the WMS.
    EXPECT_FALSE(GravaRegistrosLote("AVISA", {"A"}, {"(2)"}, 0));
    // On the WMS the same trigger makes no difference to the result, so the batch reports success.
    EXPECT_TRUE(GravaRegistrosLote("AVISA", {"A"}, {"(2)"}, 1));
    EXPECT_FALSE(AlteraRegistro("AVISA", L({"A"}), L({"3"}), "", false, 0));
    EXPECT_TRUE(AlteraRegistro("AVISA", L({"A"}), L({"3"}), "", false, 1));
    EXPECT_FALSE(ExcluiRegistro("AVISA", "", false, 0));
    EXPECT_TRUE(ExcluiRegistro("AVISA", "", false, 1));
    EXPECT_EQ(contaLinhas(Tipo::Erp, "AVISA"), 0) << "the statements themselves ran";
}

TEST_F(RotinasSql, ModosDeFalhaDeCadaRotina) {
    const db::ErroBanco falha(db::erro::Integridade, db::OrigemProvedor, "violação");
    // Makes the next statement on database b fail with the integrity error, whatever its text.
    const auto recusaProximo = [&](Base b) { gravador.recusa(gravador.proximoComando(b), falha); };
    recusaProximo(Base::Erp);
    // GravaRegistro and ProximoCodigo throw the error. The other writers below return false, and
    // none of them shows a dialog.
    EXPECT_THROW(GravaRegistro("T", L({"A"}), L({"1"}), false, 0), db::ErroBanco);
    recusaProximo(Base::Erp);
    EXPECT_THROW(ProximoCodigo("T", "A", "", 0), db::ErroBanco);
    recusaProximo(Base::Erp);
    EXPECT_FALSE(GravaRegistrosLote("T", {"A"}, {"(1)"}, 0));
    recusaProximo(Base::Wms);
    EXPECT_FALSE(AlteraRegistro("T", L({"A"}), L({"1"}), "", false, 1));
    recusaProximo(Base::Wms);
    EXPECT_FALSE(ExcluiRegistro("T", "A = 1", false, 1));
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);

    recusaProximo(Base::Erp);
    EXPECT_FALSE(BuscaValorCampo("T", "A", "A = 1", 0).isValid());
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    const auto* m = ui.ultimo(Pedido::Mensagem);
    EXPECT_EQ(m->titulo, "Advertência");
    // The message is built from the field, the table, the error number and the description, with a
    // bare \r between them.
    EXPECT_EQ(m->texto, QString("Erro ao buscar valor do campo A na tabela T.\rErro %1 - violação").arg(db::erro::Integridade));
}

TEST_F(RotinasSql, AlteraEExcluiSemCriterioAfetamTudo) {
    executaWms("INSERT INTO T(A, B) VALUES (1, 0), (2, 0)");
    // With an empty criterion no WHERE is added, so every row changes. Values are written as SQL
    // expressions, so "B + 5" adds to each row's own B.
    ASSERT_TRUE(AlteraRegistro("T", L({"B", "C"}), L({"B + 5", "'z'"}), "", false, 1));
    EXPECT_EQ(G().UltimoSQL, "UPDATE T SET B = B + 5,C = 'z'");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "T", "B = 5 AND C = 'z'"), 2);
    ASSERT_TRUE(ExcluiRegistro("T", "A = 99", false, 1)) << "no row matched is still success";
    ASSERT_TRUE(ExcluiRegistro("T", "", false, 1));
    EXPECT_EQ(G().UltimoSQL, "DELETE FROM T");
    EXPECT_EQ(contaLinhas(Tipo::Wms, "T"), 0);
}

TEST_F(RotinasSql, BuscaValorCampoVazioSemLinhaOuNulo) {
    executaErp("INSERT INTO T(A, B) VALUES (1, NULL), (2, 'dois')");
    // A NULL field and a missing row both give an invalid QVariant, and neither shows a message.
    EXPECT_FALSE(BuscaValorCampo("T", "B", "A = 1", 0).isValid());
    EXPECT_FALSE(BuscaValorCampo("T", "B", "A = 3", 0).isValid());
    EXPECT_EQ(BuscaValorCampo("T", "B", "A = 2", 0).toString(), "dois");
    EXPECT_EQ(G().UltimoSQL, "Select B From T Where A = 2");
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(RotinasSql, DataSqlEFormatoPersistente) {
    // The ERP clock is fixed, so the "now" forms of DataSQL give a known moment.
    G().ConexaoERP().defineRelogio([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 5, 7)); });
    EXPECT_EQ(DataSQL(std::nullopt, 0, true), "'12/14/2026 13:05:07'");
    EXPECT_EQ(DataSQL(QVariant(QDate(2026, 12, 1))), "'12/01/2026 00:00:00'");
    EXPECT_EQ(DataSQL(std::nullopt, 1, false), "14/12/2026 13:05:07") << "the value form leaves the format alone";
    EXPECT_EQ(DataSQL(QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))), "'01/02/2026 03:04:05'");
    EXPECT_EQ(DataSQL(QVariant()), "''");
    EXPECT_EQ(DataSQL(QVariant(QDateTime())), "''") << "an invalid date is no date";
    EXPECT_EQ(DataSQL(QVariant(QString())), "''");
    EXPECT_EQ(DataSQL(QVariant(QStringLiteral("2026-12-31 23:59:58"))), "'12/31/2026 23:59:58'");
    // Years under 1000 are padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(DataSQL(QVariant(QDateTime(QDate(987, 3, 4), QTime(0, 0)))), "'03/04/0987 00:00:00'");
    // Text that cannot be read as a date raises ErroBanco rather than producing an empty literal.
    EXPECT_THROW(DataSQL(QVariant(QStringLiteral("amanhã"))), db::ErroBanco);

    ASSERT_TRUE(ConectaErp());
    // After ConectaErp the literals lose their time part. The following calls show the date-only
    // form persists.
    EXPECT_EQ(DataSQL(QVariant(QDate(2026, 12, 1))), "'12/01/2026'");
    DataSQL(std::nullopt, 0, true);
    EXPECT_EQ(DataSQL(std::nullopt, 0, false), "'12/14/2026'");
    EXPECT_EQ(DataSQL(QVariant(QDate(2026, 12, 1))), "'12/01/2026'");
}

}  // namespace
