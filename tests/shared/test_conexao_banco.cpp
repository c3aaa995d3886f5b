/*
 * Tests for opening the ERP and WMS connections from the INI file. ConectaBanco, ConectaErp and
 * ConectaWms fill the global state reached through G(): INI path, database name, connection
 * string, date format and rows per insert. When an open fails, the scripted interaction ui records
 * the error dialog, and its queued answers (CANCELAR, REPETIR, CONEXAO, ABORTAR) decide what the
 * dialog returns. Each test starts and ends with ReiniciaEstado, so G() never carries state from
 * one test into the next. Several tests also check that the password, raw or quoted, never appears
 * in what the operator is shown.
 */
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include "support/trava_processo.h"
#include <QFile>

namespace {

class ConexaoBanco : public TesteComBases {
protected:
    // Global state is reset after the base fixture has prepared its files and before the base
    // teardown runs, so each test sees a fresh G() while the test databases and INI still exist.
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
    }
    void TearDown() override {
        ReiniciaEstado();
        TesteComBases::TearDown();
    }
    // Tests read from ui how many dialogs were asked for and what they held, and set respostasErro
    // to choose each answer.
    InteracaoRoteirizada ui;
};

// An empty file name and "Vortelo.ini" must resolve to the same INI path, compared
// case-insensitively, inside the test folder. The caller's empty name must stay empty: the
// resolved name is not written back into it.
TEST_F(ConexaoBanco, CaminhoIniIgualParaNomeVazioEVortelo) {
    QString vazio, secao;
    ASSERT_TRUE(ConectaBanco(G().ConexaoERP(), vazio, secao));
    const QString comVazio = G().CaminhoIni;
    QString nome = "Vortelo.ini", secao2;
    ASSERT_TRUE(ConectaBanco(G().ConexaoERP(), nome, secao2));
    EXPECT_EQ(comVazio.compare(G().CaminhoIni, Qt::CaseInsensitive), 0);
    EXPECT_TRUE(G().CaminhoIni.startsWith(pasta()));
    EXPECT_TRUE(vazio.isEmpty()) << "the file name is not written back";
}

// With an empty section argument, ConectaBanco reads the "Banco de Dados" section and writes that
// section name back into secao. It also sets NomeBanco and StringConexao and leaves the ERP
// connection open.
TEST_F(ConexaoBanco, SecaoVaziaLeBancoDeDadosEDevolveONome) {
    QString arquivo = "Vortelo.ini", secao;
    ASSERT_TRUE(ConectaBanco(G().ConexaoERP(), arquivo, secao));
    EXPECT_EQ(secao, "Banco de Dados");
    EXPECT_EQ(G().NomeBanco, "erp.db");
    EXPECT_EQ(G().StringConexao, stringConexaoErp());
    EXPECT_TRUE(G().ConexaoERP().estaAberta());
}

// Pins the exact text, spacing included: a blank after "usu;" and blanks around "ConnectionTimeout
// =". The password sits between the network library and the data source.
TEST_F(ConexaoBanco, StringConexaoExata) {
    EXPECT_EQ(MontaStringConexao("BANCO", "usu", "pw", "SRV"),
              "Provider=SQLOLEDB.1;Persist Security Info=False;Initial Catalog=BANCO;User ID=usu; "
              "ConnectionTimeout =0 ; Network Library=DBMSSOCN;PWD=pw;Data Source=SRV");
}

// The INI's user and password reach the driver as typed, and the database is the one named there.
TEST_F(ConexaoBanco, UsuarioESenhaComCaracteresDaStringChegamIntactos) {
    // Another valid database beside the ERP: a password that could name it must not reach it.
    ASSERT_TRUE(QFile::copy(caminhoErp(), pasta() + "/outra.db"));
    // Each case puts a separator, quote, brace or equals sign into the user or password. The first
    // case tries to name outra.db as the catalog through the password.
    const struct {
        QString usuario, senha;
    } casos[] = {
        {"vortelo", "x;Initial Catalog=outra.db"},
        {"us;er", "p;w;Data Source=odbc"},
        {"o\"brien", "a\"b\"c"},
        {"d'avila", "it's"},
        {"a'b\"c", "x\"y'z;"},
        {"u=1", "p=w==2"},
        {"u}", "}p{x}"},
    };
    // Counts the rows inserted so far. After each case EST_PROD must hold exactly that many rows,
    // which shows every case wrote to the same ERP database.
    int marca = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.senha.toStdString());
        defineChavesIni({{"Banco de Dados", "User Name", c.usuario}, {"Banco de Dados", "Password", c.senha}});
        auto& conexao = G().ConexaoERP();
        // Closing first makes ConectaErp open again with the INI keys just written. An already
        // open connection is kept and not reopened, as ConexaoAbertaNaoReabreMasReleChavesEVersao
        // shows.
        conexao.fecha();
        ASSERT_TRUE(ConectaErp());
        EXPECT_EQ(conexao.parametros().usuario.toStdString(), c.usuario.toStdString());
        EXPECT_EQ(conexao.parametros().senha.toStdString(), c.senha.toStdString());
        // The parsed server and database must come from the INI, not from anything the password
        // tried to inject.
        EXPECT_EQ(conexao.parametros().servidor, "sqlite");
        EXPECT_EQ(conexao.parametros().banco.toStdString(), caminhoErp().toStdString());
        conexao.executa(QString("INSERT INTO EST_PROD(CD_EMP, CD_PROD, DS_PROD) VALUES (1, %1, 'marca')").arg(++marca));
        EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD", QString("CD_PROD = %1").arg(marca)), 1);
        EXPECT_EQ(valorSql(bases::Tipo::Erp, "SELECT COUNT(*) FROM EST_PROD").toLongLong(), marca);
        // Not even quoted as the connection string holds it.
        const QString semSenha = conexao.semSenha(G().StringConexao);
        // semSenha strips the password from the connection string. Neither the raw password nor
        // its form quoted by citaValorConexao may survive.
        EXPECT_FALSE(semSenha.contains(c.senha)) << semSenha.toStdString();
        EXPECT_FALSE(semSenha.contains(db::citaValorConexao(c.senha))) << semSenha.toStdString();
    }
    // Reads outra.db as raw bytes: had any insert landed there, the text "marca" would appear in
    // the file.
    QFile f(pasta() + "/outra.db");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("marca")) << "nothing was written into the other database";

    // A failed open shows neither form of the password.
    const QString senha = "a'b\"c;PWD=d";
    defineChavesIni({{"Banco de Dados", "Password", senha}});
    G().ConexaoERP().fecha();
    // With the ERP file removed the open fails. The single CANCELAR answer makes ConectaErp return
    // false after one dialog.
    QFile::remove(caminhoErp());
    ui.respostasErro = {"CANCELAR"};
    EXPECT_FALSE(ConectaErp());
    ASSERT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 1);
    const auto* p = ui.ultimo(InteracaoRoteirizada::Pedido::Erro);
    // Checks the raw password, its quoted form and the prefix "a'b" before the first double quote.
    // This catches a leak that was cut off at a quote.
    for (const QString& forma : {senha, db::citaValorConexao(senha), QString("a'b")}) {
        EXPECT_FALSE(p->erro.detalhe.contains(forma)) << p->erro.detalhe.toStdString();
        EXPECT_FALSE(p->erro.titulo.contains(forma));
        EXPECT_FALSE(p->erro.ultimoSql.contains(forma));
    }
}

// A second ConectaWms on an open connection keeps the session, so the temporary table is still
// there. It still rereads the INI keys and the version: FormatoData and StringConexao are
// refilled, and the new banner changes LinhasPorInsert.
TEST_F(ConexaoBanco, ConexaoAbertaNaoReabreMasReleChavesEVersao) {
    ASSERT_TRUE(ConectaWms());
    auto& c = G().ConexaoWMS();
    // A temporary table lives only as long as the session: it survives only if nothing reopened.
    c.executa("CREATE TEMP TABLE marca(x)");
    G().FormatoData = "mm/dd/yyyy hh:mm:ss";
    G().StringConexao.clear();
    defineBanner(bases::Tipo::Wms, bases::BannerSqlServer2005);
    // Exactly two more commands run on the connection during the second connect. The assertion
    // message attributes them to the version query running again.
    const int antes = c.comandosExecutados();
    ASSERT_TRUE(ConectaWms());
    EXPECT_NO_THROW(c.executa("SELECT * FROM marca"));
    EXPECT_EQ(G().FormatoData, "mm/dd/yyyy");
    EXPECT_EQ(G().StringConexao, stringConexaoWms());
    EXPECT_EQ(c.comandosExecutados(), antes + 2) << "the version query ran again";
    EXPECT_EQ(G().LinhasPorInsert, 1) << "the new banner was read";
}

// The server banner decides the rows per INSERT. The listed banners from the 2008 one onward give
// 1000. The 2005 banner, a banner from another product and an empty banner give 1.
TEST_F(ConexaoBanco, LinhasPorInsertPelaVersao) {
    const struct {
        QString banner;
        int linhas;
    } casos[] = {
        {bases::BannerSqlServer2005, 1},
        {"Microsoft SQL Server 2008 (SP3) - 10.0.5500.0 (X64)", 1000},
        {bases::BannerSqlServer2008R2, 1000},
        {bases::BannerSqlServer2019, 1000},
        {"PostgreSQL 15.18 on x86_64-pc-linux-gnu", 1},
        {"", 1},
    };
    for (const auto& caso : casos) {
        defineBanner(bases::Tipo::Erp, caso.banner);
        // Seeding 7 before each connect proves that every connect overwrites the value.
        G().LinhasPorInsert = 7;
        ASSERT_TRUE(ConectaErp());
        EXPECT_EQ(G().LinhasPorInsert, caso.linhas) << caso.banner.toStdString();
    }
}

// LeIni returns at most 127 characters, so 200 x's come back as 127. A missing key or a missing
// file gives an empty string.
TEST_F(ConexaoBanco, LeIniCortaEm127) {
    defineChavesIni({{"Outros Parametros", "Longo", QString(200, 'x')}});
    EXPECT_EQ(LeIni("Outros Parametros", "Longo", "Vortelo.ini"), QString(127, 'x'));
    EXPECT_EQ(LeIni("Outros Parametros", "Ausente", "Vortelo.ini"), "");
    EXPECT_EQ(LeIni("Outros Parametros", "Longo", pasta() + "/nao_existe.ini"), "");
}

TEST_F(ConexaoBanco, FalhaVaiAoDialogoSemSenhaECancelarDevolveFalso) {
    // Deleting the ERP file makes the open fail. Exactly one error dialog appears, and none of its
    // detail, title or last-SQL fields contains Senha.
    QFile::remove(caminhoErp());
    ui.respostasErro = {"CANCELAR"};
    EXPECT_FALSE(ConectaErp());
    ASSERT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 1);
    const auto* p = ui.ultimo(InteracaoRoteirizada::Pedido::Erro);
    EXPECT_FALSE(p->erro.detalhe.contains(Senha));
    EXPECT_FALSE(p->erro.titulo.contains(Senha));
    EXPECT_FALSE(p->erro.ultimoSql.contains(Senha));
}

TEST_F(ConexaoBanco, ParConexaoDevolveFalsoERepetirTentaDeNovo) {
    QFile::rename(caminhoErp(), caminhoErp() + ".fora");
    // CONEXAO picks the connection-parameters answer, and ConectaErp returns false.
    ui.respostasErro = {"CONEXAO"};
    EXPECT_FALSE(ConectaErp());

    // Repetir after the file is back opens it.
    ui.respostasErro = {"REPETIR"};
    // The file is put back from inside the dialog, so the REPETIR retry finds it and opens. The
    // dialog count of 2 covers both calls.
    ui.duranteErro = [this] { QFile::rename(caminhoErp() + ".fora", caminhoErp()); };
    EXPECT_TRUE(ConectaErp());
    EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 2);
    EXPECT_TRUE(G().ConexaoERP().estaAberta());
}

// The scheduler reconnects every tick: an ERP that another process is writing must not stop it.
TEST_F(ConexaoBanco, ErpOcupadoPorOutroProcessoEsperaOuDizOcupado) {
    {
        // Another process locks the ERP file for 300 ms. ConectaErp outlasts the lock and succeeds
        // without showing any dialog.
        TravaDeOutroProcesso trava(caminhoErp(), 300);
        ASSERT_TRUE(trava.travado());
        EXPECT_TRUE(ConectaErp());
        EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 0);
    }
    G().ConexaoERP().fecha();
    // With the time limit set to 1 and a 5000 ms lock, the open gives up. The dialog detail then
    // starts with the TempoEsgotado code followed by " - ", and it says nothing about login.
    G().ConexaoERP().defineTempoLimite(1);
    TravaDeOutroProcesso trava(caminhoErp(), 5000);
    ASSERT_TRUE(trava.travado());
    ui.respostasErro = {"CANCELAR"};
    EXPECT_FALSE(ConectaErp());
    ASSERT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Erro), 1);
    const QString detalhe = ui.ultimo(InteracaoRoteirizada::Pedido::Erro)->erro.detalhe;
    EXPECT_TRUE(detalhe.startsWith(QString::number(db::erro::TempoEsgotado) + " - ")) << detalhe.toStdString();
    EXPECT_FALSE(detalhe.contains("login")) << detalhe.toStdString();
}

TEST_F(ConexaoBanco, AbortarEncerraOPrograma) {
    // ABORTAR makes ConectaWms throw ProgramaEncerrado after asking ui once for an Encerramento.
    QFile::remove(caminhoWms());
    ui.respostasErro = {"ABORTAR"};
    EXPECT_THROW(ConectaWms(), ProgramaEncerrado);
    EXPECT_EQ(ui.quantos(InteracaoRoteirizada::Pedido::Encerramento), 1);
}

}  // namespace

namespace {

// Integer reads of Outros Parametros skip leading blanks and round decimals: " 12.6" gives 13.
// Trailing text after the digits is ignored, so "7abc" gives 7. Non-numbers, empty values, missing
// keys and values outside the 32-bit range all give 0. The string read returns the value trimmed,
// or a null QString when the key is missing.
TEST_F(ConexaoBanco, OutrosParametrosNumaSoLeitura) {
    const struct {
        const char* valor;  // nullptr: key missing
        qint32 inteiro;
    } casos[] = {{"12", 12}, {" 12.6", 13}, {"-3", -3}, {"7abc", 7}, {"abc", 0}, {"", 0}, {nullptr, 0},
                 {"99999999999", 0}, {"-99999999999", 0}};
    QString arquivo = "Vortelo.ini", secao;
    ASSERT_TRUE(ConectaBanco(G().ConexaoERP(), arquivo, secao));
    for (const auto& c : casos) {
        // Per the field comment, a nullptr value means the key is missing; it is written as an
        // empty ChaveIni value.
        defineChavesIni({c.valor ? bases::ChaveIni{"Outros Parametros", "CdDeposMonitorar", c.valor}
                                 : bases::ChaveIni{"Outros Parametros", "CdDeposMonitorar", {}}});
        EXPECT_EQ(LeOutrosParametrosInteiro("CdDeposMonitorar"), c.inteiro) << (c.valor ? c.valor : "(none)");
        EXPECT_EQ(LeOutrosParametros("CdDeposMonitorar"), c.valor ? QString(c.valor).trimmed() : QString());
        // A bare file name is looked up in the Windows folder, as at start-up.
        EXPECT_EQ(LeOutrosParametrosInteiro("CdDeposMonitorar", "Vortelo.ini"), c.inteiro);
    }
}

}  // namespace
