// A typed product code, barcode or PLU turned into the products it may mean, and the chooser that
// lists them for the operator.
#include "platform/ui/grade_flex.h"
#include "screens/busca_produto.h"
#include "screens/ui/cons_ref_prod.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <QLabel>
#include <QProgressBar>
#include <optional>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// One barcode text and whether its check digit is expected to be valid.
struct CasoEan {
    const char* codigo;
    bool valido;
};

TEST(ValidaEAN13, DigitoVerificadorGs1) {
    const CasoEan casos[] = {
        {"7891000100103", true},   {"7891000100104", false}, {"0000000000123", true}, {"0000000000124", false},
        {"789100010010A", false},  {"78910001A0103", false}, {"123", false},          {"", false},
        {"4006381333931", true},   {"40063813339310", false},  // the first twelve and the last character
    };
    for (const auto& c : casos) EXPECT_EQ(ValidaEAN13(QString::fromUtf8(c.codigo)), c.valido) << c.codigo;
}

TEST(FormatoPadrao, MilharesEDuasCasas) {
    // The thousands separator is a comma and there are always two decimals, so -3.456 rounds to
    // -3.46.
    EXPECT_EQ(FormatoPadrao(1200), "1,200.00");
    EXPECT_EQ(FormatoPadrao(0), "0.00");
    EXPECT_EQ(FormatoPadrao(-3.456), "-3.46");
}

class BuscaPorCodigo : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        // Company 1 has products sharing PLU 12 and a barcode shared by 125 and 3000. Company 2
        // repeats PLU 12 and barcode 4006381333931, so no result may include 126 if the search is
        // held to company 1.
        executaErp(
            "INSERT INTO PRC_EMP (CD_EMP, NM_EMP, IGN_CD_PROD_INT) VALUES (1, 'EMPRESA', 0);"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, PLU_PROD) VALUES "
            "(1, 123, 'PARAFUSO 8MM', 12), (1, 124, 'PORCA 8MM', 12), (1, 125, 'ARRUELA 8MM', 40),"
            " (1, 3000, 'ARRUELA LISA 8MM', 41), (2, 126, 'OUTRA EMPRESA', 12);"
            // 123 padded is a valid barcode and 123's own; 7891000100103 belongs to 125 and 3000.
            "INSERT INTO EST_PROD_CD_BARRA (CD_EMP, CD_PROD, CD_BARRA, EAN_CAIXA_FECHADA) VALUES "
            "(1, 123, '0000000000123', NULL), (1, 125, '7891000100103', 1), (1, 3000, '7891000100103', 0),"
            " (1, 125, '4006381333931', 1), (1, 125, '0000000004008', 1), (2, 126, '4006381333931', 0);");
        conecta();
    }
    // The flag is set on every company row, and an empty optional leaves the INI key out.
    void modo(int flag, std::optional<QString> ini) {
        executaErp(QStringLiteral("UPDATE PRC_EMP SET IGN_CD_PROD_INT = %1").arg(flag));
        defineChavesIni({{QStringLiteral("Outros Parametros"), QStringLiteral("Pesquisar Por PLU"), ini}});
    }
};

struct CasoBusca {
    int flag;
    std::optional<QString> ini;  // "Pesquisar Por PLU"
    const char* texto;
    std::vector<std::pair<const char*, int>> candidatos;  // Cd_Prod and EanCaixaFechada
};

TEST_F(BuscaPorCodigo, CandidatosPorModoETexto) {
    // Unregistered text comes back as itself, cut to 20 characters in code mode, and as "0" in PLU
    // mode; blank input gives no candidate. In PLU mode "00012" matches PLU 12 of company 1 only,
    // which gives 123 and 124.
    const CasoBusca casos[] = {
        // Barcode and code: by the company's flag, or by the INI when the flag is 0.
        {1, {}, "4006381333931", {{"125", 1}}},
        {0, "1", "4006381333931", {{"125", 1}}},
        {1, {}, "7891000100103", {{"125", 1}, {"3000", 0}}},
        {1, {}, "124", {{"124", 0}}},             // 0000000000124 is no barcode: the code alone
        {1, {}, "123", {{"123", 0}}},             // found by both, listed once; a null flag reads 0
        {1, {}, "  123 ", {{"123", 0}}},
        {1, {}, " 4008 ", {{"125", 1}}},          // padded after the blanks are gone: a barcode
        {1, {}, "3000", {{"3000", 0}}},
        {1, {}, "12A", {{"12A", 0}}},
        {1, {}, "ABCDEFGHIJKLMNOPQRSTUVWXY", {{"ABCDEFGHIJKLMNOPQRST", 0}}},
        {1, {}, "999", {{"999", 0}}},
        {1, {}, "1'23", {{"1'23", 0}}},
        {1, {}, "'; DROP TABLE EST_PROD; --", {{"'; DROP TABLE EST_PR", 0}}},
        // PLU: a flag other than 1 wins over the INI; without a flag or INI key, PLU too.
        {0, {}, "00012", {{"123", 0}, {"124", 0}}},
        {2, "1", "00012", {{"123", 0}, {"124", 0}}},
        {0, "0", "12", {{"123", 0}, {"124", 0}}},
        {0, {}, "00099", {{"0", 0}}},
        {0, {}, "7891000100103", {{"0", 0}}},
        {0, {}, "'; DROP TABLE EST_PROD; --", {{"0", 0}}},
        {0, {}, "", {}},
        {0, {}, "   ", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " flag " + std::to_string(c.flag));
        modo(c.flag, c.ini);
        // A new recorder for each case, so only this search's statements are inspected.
        GravadorComandos gravador;
        const CandidatosProduto r = BuscaProdutoPorCodigo(QString::fromUtf8(c.texto));
        ASSERT_EQ(r.size(), qsizetype(c.candidatos.size()));
        for (size_t i = 0; i < c.candidatos.size(); ++i) {
            EXPECT_EQ(r[i].Cd_Prod, QString::fromUtf8(c.candidatos[i].first));
            EXPECT_EQ(r[i].EanCaixaFechada, c.candidatos[i].second);
            // The search fills only the code and the box flag; every other field keeps its
            // default.
            EXPECT_EQ(r[i].QtdeEmb, 1);
            EXPECT_TRUE(r[i].Ds_Prod.isEmpty());
            EXPECT_FALSE(r[i].Qt_Est.has_value());
            EXPECT_TRUE(r[i].Apresentacao.isEmpty());
        }
        // The typed text reaches the database as a value, never as SQL.
        const QString semBrancos = QString::fromUtf8(c.texto).trimmed();
        // Texts of two characters or fewer are skipped, since they could appear in the SQL by
        // chance.
        if (semBrancos.size() > 2) {
            for (const QString& sql : gravador.comandos(GravadorComandos::Base::Erp))
                EXPECT_FALSE(sql.contains(semBrancos)) << sql.toStdString();
        }
    }
    // The injection-like inputs must leave all five seeded products in place.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 5) << "table intact";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

// A scanned barcode is no product code: beyond 32 bits (or with decimals) the code query, which
// SQL Server would fail converting the text to the integer CD_PROD, is not run; the barcode query is.
TEST_F(BuscaPorCodigo, SoTextoDeTrintaEDoisBitsConsultaOCodigo) {
    // Flag 1 selects code-and-barcode mode, so either query may run.
    modo(1, {});
    // 2147483647 is the largest 32-bit integer and still runs the code query, while 2147483648 is
    // one past it and runs neither. 124 runs only the code query because its padded form fails the
    // check digit.
    const struct {
        const char* texto;
        bool barra, codigo;  // the barcode query, the code query
    } casos[] = {
        {"7891000100110", true, false}, {"9999999999", true, false}, {"2147483648", false, false},
        {"12.5", false, false},         {"2147483647", true, true},  {"124", false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        GravadorComandos gravador;
        const CandidatosProduto r = BuscaProdutoPorCodigo(QString::fromUtf8(c.texto));
        bool barra = false, codigo = false;
        for (const QString& sql : gravador.comandos(GravadorComandos::Base::Erp)) {
            // The two queries are told apart by the text of their FROM clause as the search writes
            // it.
            barra |= sql.contains(QLatin1String("From EST_PROD_CD_BARRA"));
            codigo |= sql.contains(QLatin1String("From EST_PROD Where"));
        }
        EXPECT_EQ(barra, c.barra);
        EXPECT_EQ(codigo, c.codigo);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].Cd_Prod, c.texto) << "nothing registered: the text itself";
    }
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
}

TEST_F(BuscaPorCodigo, ConsultaQueFalhaNaoAchaNada) {
    modo(1, {});
    GravadorComandos gravador;
    // Every ERP statement on the barcode table fails, so the search must fall back instead of
    // passing the failure on.
    gravador.recusa(GravadorComandos::comandoQue(GravadorComandos::Base::Erp,
                                                 [](const QString& s) { return s.contains("EST_PROD_CD_BARRA"); }));
    const CandidatosProduto r = BuscaProdutoPorCodigo("4006381333931");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].Cd_Prod, "4006381333931") << "the fallback: reported as not registered";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 1) << "through the error policy";
}

TEST_F(BuscaPorCodigo, CandidatosSaoCopias) {
    modo(1, {});
    CandidatosProduto r = BuscaProdutoPorCodigo("7891000100103");
    CONS_REF_PROD tela;
    // The screen keeps its own copy, so changing r afterwards leaves the screen's first candidate
    // at 125.
    tela.IniciaReferencia(r);
    r[0].Cd_Prod = "9";
    EXPECT_EQ(tela.candidatos()[0].Cd_Prod, "125");
}

class Escolhedor : public BuscaPorCodigo {
protected:
    void SetUp() override {
        BuscaPorCodigo::SetUp();
        // Product 3000 has stock in two branches, and the expected 1,200.50 matches 1250 − 50 +
        // 0.5 − 0 summed over both.
        executaWms("INSERT INTO ESTOQUE_FILIAL (CD_EMP, CD_PROD, CD_FILIAL, QT_EST_FIL, QT_PEND_SAI) VALUES "
                   "(1, 3000, 1, 1250, 50), (1, 3000, 2, 0.5, 0), (1, 125, 1, 7, 0)");
    }
    // Builds bare candidates that hold only a code, the way an unregistered search result comes
    // back.
    static CandidatosProduto candidatos(std::initializer_list<const char*> codigos) {
        CandidatosProduto r;
        for (const char* c : codigos) {
            CandidatoProduto p;
            p.Cd_Prod = QString::fromUtf8(c);
            r << p;
        }
        return r;
    }
};

TEST_F(Escolhedor, ListaOsCadastradosPorCodigoComEstoque) {
    CONS_REF_PROD tela;
    tela.IniciaReferencia(candidatos({"3000", "777", "125"}));
    // Rows are sorted by code, with codes zero-padded to six digits; 777 has no product row and is
    // left out.
    EXPECT_EQ(CelulasDaGrade(*tela.FLEX_REF_FORN),
              "Código|Descrição produto|Estoque\n"
              "000125|ARRUELA 8MM|7.00\n"
              "003000|ARRUELA LISA 8MM|1,200.50\n");
    EXPECT_EQ(tela.PB->value(), 0);
    EXPECT_TRUE(tela.LBL_INFO_PROGRES->text().isEmpty());
    EXPECT_EQ(tela.windowTitle(), "Códigos encontrados");
}

TEST_F(Escolhedor, SemNenhumCadastradoFicaALinhaVazia) {
    CONS_REF_PROD tela;
    tela.IniciaReferencia(candidatos({"12A", "'; DROP TABLE EST_PROD; --"}));
    // With no registered candidate the grid keeps its header and one empty row instead of having
    // no data rows.
    EXPECT_EQ(tela.FLEX_REF_FORN->Rows(), 2);
    EXPECT_EQ(CelulasDaGrade(*tela.FLEX_REF_FORN), "Código|Descrição produto|Estoque\n||\n");
    // EST_PROD still holds its five rows after the injection-like code is looked up.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 5);
}

struct CasoEscolha {
    const char* nome;
    std::function<void(CONS_REF_PROD&)> acao;
    const char* retorno;
};

TEST_F(Escolhedor, EnterOuDuploCliqueEscolhemEscFechaSemEscolher) {
    const CasoEscolha casos[] = {
        {"Enter", [](CONS_REF_PROD& t) { QTest::keyClick(t.FLEX_REF_FORN, Qt::Key_Return); }, "000125"},
        {"Enter na segunda",
         [](CONS_REF_PROD& t) {
             QTest::keyClick(t.FLEX_REF_FORN, Qt::Key_Down);
             QTest::keyClick(t.FLEX_REF_FORN, Qt::Key_Return);
         },
         "003000"},
        {"duplo clique",
         [](CONS_REF_PROD& t) {
             const QPoint p = t.FLEX_REF_FORN->visualRect(t.FLEX_REF_FORN->model()->index(1, 1)).center();
             QTest::mouseClick(t.FLEX_REF_FORN->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(t.FLEX_REF_FORN->viewport(), Qt::LeftButton, {}, p);
         },
         "003000"},
        {"Esc", [](CONS_REF_PROD& t) { QTest::keyClick(t.FLEX_REF_FORN, Qt::Key_Escape); }, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Cleared before each case, so the Esc case cannot pass on a code left by an earlier case.
        G().Retorno1 = QString();
        CONS_REF_PROD tela;
        tela.IniciaReferencia(candidatos({"125", "3000"}));
        bool fechou = false;
        // Runs while the dialog is modal: the grid must have focus when it opens, and if the
        // action did not close the dialog it is closed here so exec returns.
        quandoModal([&](QWidget* m) {
            EXPECT_EQ(m, &tela);
            EXPECT_EQ(tela.focusWidget(), tela.FLEX_REF_FORN);
            c.acao(tela);
            fechou = !m->isVisible();
            if (!fechou) m->close();
        });
        tela.exec();
        EXPECT_TRUE(fechou);
        // An Enter or double click stores the chosen padded code, and Esc leaves it empty.
        EXPECT_EQ(G().Retorno1.toString(), c.retorno);
    }
}

}  // namespace
