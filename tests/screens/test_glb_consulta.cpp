// The search dialog and the product search: the condition built from what was typed, the grid
// filled and sorted, the choice returned.
#include "platform/db/erro_banco.h"
#include "platform/ui/grade_flex.h"
#include "screens/consulta.h"
#include "screens/ui/glb_consulta.h"
#include "support/espera_teste.h"
#include "support/gravador_comandos.h"
#include "support/teste_tela.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <memory>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

const QString CabecalhoProdutos =
    QStringLiteral(">Código(6),<Descrição de produto(30),<Descrição reduzida(30),<Fabricante(15),<Linha(20)");

// MontaCabecalhoPesquisa pads each title with spaces to the width in parentheses and separates
// columns with "|". A title as long as its width, like Código at 6, or with no width at all, gets
// one trailing space instead. TitulosPesquisa drops the signs and widths and joins the bare titles
// with tabs.
TEST(CabecalhoPesquisa, FormatoETitulos) {
    EXPECT_EQ(MontaCabecalhoPesquisa(CabecalhoProdutos),
              ">Código |<Descrição de produto          |<Descrição reduzida            |<Fabricante     |<Linha               ");
    EXPECT_EQ(TitulosPesquisa(CabecalhoProdutos), "Código\tDescrição de produto\tDescrição reduzida\tFabricante\tLinha");
    EXPECT_EQ(MontaCabecalhoPesquisa("^A(1),Sem largura"), "^A |Sem largura ");
}

// One typed value with its expected rewritten text and its expected digits. digitos is empty when
// the value is not taken as a document.
struct CasoDocumento {
    const char* digitado;
    const char* texto;
    const char* digitos;
};

// Only the count of digits decides the case, after dots, slashes, hyphens and letters are dropped.
// "CNPJ 12.345.678/0001-95" still yields 14 digits and becomes 8/4-2. Eleven digits become 9-2.
// Any other count leaves the text exactly as typed.
TEST(ReescreveDocumento, OnzeOuQuatorzeDigitos) {
    const CasoDocumento casos[] = {
        {"12345678901", "123456789-01", "12345678901"},
        {"123.456.789-01", "123456789-01", "12345678901"},
        {"12345678000195", "12345678/0001-95", "12345678000195"},
        {"CNPJ 12.345.678/0001-95", "12345678/0001-95", "12345678000195"},
        {"123456789012", "123456789012", ""},  // 12 digits: as typed
        {"PARAFUSO 8MM", "PARAFUSO 8MM", ""},
    };
    for (const auto& c : casos) {
        const TextoPesquisa t = ReescreveDocumento(QString::fromUtf8(c.digitado));
        EXPECT_EQ(t.texto, QString::fromUtf8(c.texto)) << c.digitado;
        EXPECT_EQ(t.digitos, QString::fromUtf8(c.digitos)) << c.digitado;
        // The documento flag must be true exactly when digits are expected, so the flag and
        // digitos never disagree.
        EXPECT_EQ(t.documento, *c.digitos != 0) << c.digitado;
    }
}

// Only "[" and the backslash gain a backslash. % and _ pass through as wildcards, and the
// apostrophe is untouched because the value is bound, never spliced into the SQL. An empty input
// gives an empty pattern.
TEST(PadraoPesquisa, ColcheteEEscapeLiteraisCuringasNao) {
    const std::pair<const char*, const char*> casos[] = {
        {"[10]", "\\[10]"}, {"A%B_C", "A%B_C"}, {"C:\\TEMP", "C:\\\\TEMP"}, {"D'ÁVILA", "D'ÁVILA"}, {"", ""},
    };
    for (const auto& [texto, padrao] : casos) EXPECT_EQ(PadraoPesquisa(QString::fromUtf8(texto)), QString::fromUtf8(padrao));
}

// fixo is the fixed part of the condition, iniciando means match from the start, criterio is the
// expected SQL and parametros the expected bound values in order.
struct CasoCondicao {
    const char* fixo;
    const char* texto;
    bool iniciando;
    const char* criterio;
    QVariantList parametros;
};

// The typed text appears only as a bound ? value, never in criterio, so the DROP TABLE text just
// becomes a pattern. A non-empty fixed part is joined with " And ", and an empty one leaves the
// condition alone. A document gives two alternatives in parentheses. For 12345678901 from the
// start, the formatted "123456789-01%" follows iniciando, while the bare digits "%12345678901%"
// are matched anywhere in both cases.
TEST(CondicaoPesquisa, ValoresLigadosComEscape) {
    const CasoCondicao casos[] = {
        {"CD_EMP = 1", "PARAF", true, "CD_EMP = 1 And E LIKE ? ESCAPE '\\'", {"PARAF%"}},
        {"CD_EMP = 1", "PARAF", false, "CD_EMP = 1 And E LIKE ? ESCAPE '\\'", {"%PARAF%"}},
        {"", "[10]", true, "E LIKE ? ESCAPE '\\'", {"\\[10]%"}},
        {"", "'; DROP TABLE EST_PROD; --", false, "E LIKE ? ESCAPE '\\'", {"%'; DROP TABLE EST_PROD; --%"}},
        {"F", "12345678901", true, "F And (E LIKE ? ESCAPE '\\' OR E LIKE ? ESCAPE '\\')", {"123456789-01%", "%12345678901%"}},
        {"F", "12345678901", false, "F And (E LIKE ? ESCAPE '\\' OR E LIKE ? ESCAPE '\\')", {"%123456789-01%", "%12345678901%"}},
    };
    for (const auto& c : casos) {
        const CondicaoPesquisa r = MontaCondicaoPesquisa(c.fixo, "E", "LIKE", ReescreveDocumento(QString::fromUtf8(c.texto)), c.iniciando);
        EXPECT_EQ(r.criterio, QString::fromUtf8(c.criterio)) << c.texto;
        EXPECT_EQ(r.parametros, c.parametros) << c.texto;
    }
    // Another operator compares the value as typed.
    const CondicaoPesquisa igual = MontaCondicaoPesquisa("", "E", "=", ReescreveDocumento("A%"), true);
    EXPECT_EQ(igual.criterio, "E = ?");
    EXPECT_EQ(igual.parametros, QVariantList{"A%"});
}

// The difference is taken as a time of day and wraps at midnight, so 23:59:59 to 00:00:01 is two
// seconds, not a negative time.
TEST(TempoDecorrido, DiferencaComoHora) {
    EXPECT_EQ(TempoDecorrido("10:00:00", "10:01:05"), "00:01:05");
    EXPECT_EQ(TempoDecorrido("23:59:59", "00:00:01"), "00:00:02");
}

// Company 1 owns products 9 to 110, including 107, which is inactive (STS_PROD 1). Product 111
// belongs to company 2 and must never show. Products 101, 105, 106 and 108 to 110 have no
// manufacturer, and 101 and 105 to 110 have no line, so those columns come back empty. Products
// 108 to 110 carry document numbers in their short description. EST_PROD ends up with 14 rows.
class ConsultaDeProdutos : public TesteDeTela {
protected:
    void SetUp() override {
        TesteDeTela::SetUp();
        executaErp(
            "INSERT INTO EST_PROD_FABRIC (CD_FABRIC, NM_FABRIC) VALUES (1, 'METALURGICA FIXA'), (2, 'D''ÁVILA FERRAGENS'),"
            " (3, 'TINTAS BOA COR');"
            "INSERT INTO EST_ARV_MERC_LINHA (CD_EMP, CD_ARV_MERC_LINHA, DS_ARV_MERC_LINHA) VALUES (1, 1, 'FIXAÇÃO'),"
            " (1, 2, 'PINTURA'), (2, 1, 'OUTRA EMPRESA');"
            "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, DS_USUAL, CD_FABRIC, NR_NCM, STS_PROD) VALUES "
            "(1, 9, 'PORCA SEXTAVADA 8MM', 'PORCA 8MM', 1, '73181600', 0),"
            "(1, 10, 'PARAFUSO SEXTAVADO 8MM', 'PARAFUSO 8MM', 1, '73181500', 0),"
            "(1, 100, 'PARAFUSO PHILLIPS 4X40', 'PARAFUSO PHILLIPS', 2, '73181200', 0),"
            "(1, 101, 'FITA [10] METROS', 'FITA [10]', NULL, '39191000', 0),"
            "(1, 102, 'FITA 1 METRO', 'FITA 1', 1, '39191001', 0),"
            "(1, 103, 'TINTA 100% ACRILICA 18L', 'TINTA 100%', 3, '32091010', 0),"
            "(1, 104, 'TINTA ESMALTE 18L', 'TINTA ESMALTE', 3, '32091011', 0),"
            "(1, 105, 'XABCY', 'XABCY', NULL, NULL, 0),"
            "(1, 106, 'ABCDE', 'ABCDE', NULL, NULL, 0),"
            "(1, 107, 'PARAFUSO INATIVO', 'PARAFUSO INATIVO', 1, NULL, 1),"
            "(1, 108, 'CLIENTE A', '123456789-01 CLIENTE', NULL, NULL, 0),"
            "(1, 109, 'CLIENTE B', 'REF 12345678901', NULL, NULL, 0),"
            "(1, 110, 'LOJA', '12345678/0001-95 LOJA', NULL, NULL, 0),"
            "(2, 111, 'PARAFUSO OUTRA EMPRESA', 'PARAFUSO OUTRA', 1, NULL, 0);"
            "INSERT INTO EST_PROD_EST_ARV_MERCADOLOGICA (CD_EMP, CD_PROD, CD_ARV_MERC_LINHA) VALUES "
            "(1, 9, 1), (1, 10, 1), (1, 100, 1), (1, 102, 2), (1, 103, 2), (1, 104, 2);");
        // The connection is opened only after the rows exist.
        conecta();
    }
    // Opens the product search as its caller does and runs `acao` on it while it is shown.
    void consulta(const std::function<void(GLB_CONSULTA&)>& acao) {
        // quandoModal is registered before exec, because exec blocks until the dialog closes. The
        // callback checks it got this dialog and closes it if the action did not, so exec always
        // returns.
        std::unique_ptr<GLB_CONSULTA> d(NovaConsultaProdutos(nullptr));
        quandoModal([&](QWidget* m) {
            ASSERT_EQ(m, d.get());
            acao(*d);
            if (m->isVisible()) m->close();
        });
        d->exec();
    }
    // Sets the field and the start-only box, then types into an emptied, focused box key by key.
    // This runs the box's key handling, which turns * into % and upper-cases letters in the box.
    static void procura(GLB_CONSULTA& d, int campo, const QString& texto, bool iniciando = true) {
        d.CBO_CAMPOS->setCurrentIndex(campo);
        d.CHE_INICIADO->setChecked(iniciando);
        d.txt_Procura->clear();
        d.txt_Procura->setFocus();
        // Key by key; QTest types ASCII only, the rest goes as the keyboard sends it.
        for (const QChar c : texto) {
            if (c.unicode() < 128) {
                QTest::keyClick(d.txt_Procura, char(c.unicode()));
            } else {
                // The key code is the upper-case character and the event text is the character
                // itself, so "á" arrives as text "á".
                QKeyEvent tecla(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(d.txt_Procura, &tecla);
            }
        }
    }
    // Enter sent as a key press, so the dialog's key handling decides whether it searches or
    // chooses.
    static void enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // Column 0 of the result rows.
    static QStringList codigos(const GradeFlex& g) {
        QStringList r;
        // Row 0 holds the titles. Empty cells are skipped, so the single blank row left by a
        // search that found nothing counts as no result.
        for (int l = 1; l < g.Rows(); ++l)
            if (!g.TextMatrix(l, 0).isEmpty()) r << g.TextMatrix(l, 0);
        return r;
    }
};

TEST_F(ConsultaDeProdutos, AbreConfigurada) {
    // Set before opening so the check inside shows the dialog's load empties it.
    G().Retorno1 = QStringLiteral("antes");
    consulta([](GLB_CONSULTA& d) {
        EXPECT_EQ(G().Retorno1.toString(), "") << "emptied at the load";
        EXPECT_EQ(d.windowTitle(), "Consulta de produtos");
        QStringList campos;
        for (int i = 0; i < d.CBO_CAMPOS->count(); ++i) campos << d.CBO_CAMPOS->itemText(i);
        EXPECT_EQ(campos, QStringList({"Descrição reduzida", "Descrição do produto", "Fabricante", "Linha", "NCM"}));
        EXPECT_EQ(d.CBO_CAMPOS->currentIndex(), 0);
        EXPECT_EQ(d.LBL_CAMPO->text(), "Descrição reduzida");
        d.CBO_CAMPOS->setCurrentIndex(2);
        EXPECT_EQ(d.LBL_CAMPO->text(), "Fabricante");
        EXPECT_TRUE(d.CHE_INICIADO->isChecked());
        EXPECT_TRUE(d.Campos_Grid.startsWith("TOP 1000 EST_PROD.CD_PROD,"));
        EXPECT_EQ(d.Grid1->FormatString(), MontaCabecalhoPesquisa(CabecalhoProdutos));
        EXPECT_FALSE(d.FRAM_AVISO->isVisible());
        EXPECT_TRUE(d.LBL_QT_REG->text().isEmpty());
        EXPECT_EQ(d.focusWidget(), d.txt_Procura);
        // Focus leaves and returns, so the focus-in handling runs on text already in the box: it
        // selects the text and paints it light yellow.
        d.CBO_CAMPOS->setFocus();
        d.txt_Procura->setText("PARAF");
        d.txt_Procura->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(d.txt_Procura->palette().color(QPalette::Base), QColor(255, 255, 128)) << "light yellow with the focus";
        EXPECT_EQ(d.txt_Procura->selectedText(), "PARAF");
        EXPECT_EQ(d.LBL_AVISO_LIMITE->text(), "A pesquisa retornará apenas os 1000 primeiros registros.");
    });
    // The load leaves five search fields in G().CamposPesquisa, each holding a label, a column and
    // an operator.
    EXPECT_EQ(G().Retorno1.toString(), "") << "closed without a choice";
    EXPECT_EQ(G().CamposPesquisa.size(), 5);
    EXPECT_EQ(G().CamposPesquisa[3], QStringList({"Linha", "EST_ARV_MERC_LINHA.DS_ARV_MERC_LINHA", "LIKE"}));
}

// campo is the index in CBO_CAMPOS. botao clicks CMD_PESQ instead of pressing Enter. codigos is
// column 0 top to bottom.
struct CasoPesquisa {
    const char* nome;
    int campo;
    const char* digitado;
    bool iniciando;
    bool botao;
    QStringList codigos;
    const char* caixa;  // the box after the search
};

// Results come ordered by the searched column. "ABC" anywhere gives ABCDE (106) before XABCY
// (105), and from the start gives only 106. The inactive product 107 and company 2's 111 are
// missing from every PARAF result. "d'ávila" is upper-cased and finds manufacturer 2, hence
// product 100. The 11-digit case finds 108 by its formatted prefix and 109 by the bare digits
// inside "REF 12345678901". Twelve digits are not rewritten, so nothing matches.
TEST_F(ConsultaDeProdutos, PesquisasComoOOperadorDigita) {
    const CasoPesquisa casos[] = {
        {"do início", 0, "paraf", true, false, {"10", "100"}, "PARAF"},
        {"em qualquer parte", 0, "ABC", false, false, {"106", "105"}, "ABC"},
        {"só do início", 0, "ABC", true, true, {"106"}, "ABC"},
        {"_ curinga", 0, "P_RCA", true, false, {"9"}, "P_RCA"},
        {"% curinga", 1, "TINTA%18L", true, false, {"103", "104"}, "TINTA%18L"},
        {"* vira %", 1, "TINTA*ESM", true, false, {"104"}, "TINTA%ESM"},
        {"[10] literal", 0, "[10]", false, false, {"101"}, "[10]"},
        {"[10] do início", 0, "FITA [10]", true, false, {"101"}, "FITA [10]"},
        {"apóstrofo", 2, "d'ávila", true, false, {"100"}, "D'ÁVILA"},
        {"injeção", 0, "'; DROP TABLE EST_PROD; --", false, false, {}, "'; DROP TABLE EST_PROD; --"},
        {"linha", 3, "PINT", true, false, {}, "PINT"},  // checked below by the line column
        {"NCM", 4, "7318", true, true, {"100", "10", "9"}, "7318"},
        {"11 dígitos", 0, "12345678901", true, false, {"108", "109"}, "123456789-01"},
        {"14 dígitos", 0, "12345678000195", true, false, {"110"}, "12345678/0001-95"},
        {"12 dígitos", 0, "123456789012", true, false, {}, "123456789012"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Records only the ERP commands sent during this case.
        GravadorComandos gravador;
        consulta([&](GLB_CONSULTA& d) {
            procura(d, c.campo, QString::fromUtf8(c.digitado), c.iniciando);
            if (c.botao) clica(&d, "CMD_PESQ");
            else enter(d.txt_Procura);
            EXPECT_EQ(d.txt_Procura->text(), QString::fromUtf8(c.caixa));
            if (QString::fromUtf8(c.nome) == "linha") {
                QStringList linhas;
                for (int l = 1; l < d.Grid1->Rows(); ++l) linhas << d.Grid1->TextMatrix(l, 4);
                EXPECT_EQ(linhas, QStringList({"PINTURA", "PINTURA", "PINTURA"}));
            } else {
                EXPECT_EQ(codigos(*d.Grid1), c.codigos);
            }
            EXPECT_TRUE(d.CMD_PESQ->isEnabled());
        });
        // The pointer is back to normal once the dialog has closed.
        EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
        // For any typed text longer than four characters, its upper-case form must not appear in
        // any command sent, which shows it went as a bound value.
        for (const QString& sql : gravador.comandos(GravadorComandos::Base::Erp))
            EXPECT_FALSE(sql.contains(QString::fromUtf8(c.digitado).toUpper()) && QString::fromUtf8(c.digitado).size() > 4)
                << "typed values are bound: " << sql.toStdString();
    }
    // Still the 14 rows from SetUp after the DROP TABLE text was searched.
    EXPECT_EQ(contaLinhas(bases::Tipo::Erp, "EST_PROD"), 14) << "table intact";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0);
    EXPECT_EQ(ui.quantos(Pedido::Mensagem), 0);
}

TEST_F(ConsultaDeProdutos, ResultadoComTitulosContagemETempo) {
    consulta([this](GLB_CONSULTA& d) {
        procura(d, 0, "FITA");
        enter(d.txt_Procura);
        // Products without a manufacturer or a line still come back, with blank cells in those
        // columns.
        EXPECT_EQ(GradeComoTexto(*d.Grid1),
                  "Código | Descrição de produto | Descrição reduzida | Fabricante       | Linha\n"
                  "102    | FITA 1 METRO         | FITA 1             | METALURGICA FIXA | PINTURA\n"
                  "101    | FITA [10] METROS     | FITA [10]          |                  | \n")
            << "without line or manufacturer the columns stay empty";
        // The count is zero-padded to six digits.
        EXPECT_EQ(d.LBL_QT_REG->text(), "Números de registros encontrados..: 000002");
        EXPECT_TRUE(d.LBL_TMP->text().startsWith("Tempo do processo: 00:00:0")) << d.LBL_TMP->text().toStdString();
        // After results, focus goes to the grid on the first data row, first column, so Enter can
        // choose at once.
        EXPECT_EQ(d.focusWidget(), d.Grid1);
        EXPECT_EQ(d.Grid1->Row(), 1);
        EXPECT_EQ(d.Grid1->Col(), 0);
        // Nothing found: the grid empties, the count stays, the notice shows for a second.
        EsperaDeTeste esperas;
        procura(d, 0, "NADA ASSIM");
        enter(d.txt_Procura);
        // A search that finds nothing must raise no dialog.
        for (const auto& p : ui.pedidos) ADD_FAILURE() << p.titulo.toStdString() << ": " << p.texto.toStdString();
        // The grid keeps only the title row and one blank row. The count label keeps the previous
        // search's 2.
        EXPECT_EQ(d.Grid1->Rows(), 2);
        EXPECT_EQ(codigos(*d.Grid1), QStringList());
        EXPECT_EQ(d.LBL_QT_REG->text(), "Números de registros encontrados..: 000002");
        EXPECT_EQ(esperas.esperas, QList<int>{1000});
        EXPECT_FALSE(d.FRAM_AVISO->isVisible());
        EXPECT_EQ(d.focusWidget(), d.txt_Procura);
        // Enter on the empty row chooses nothing.
        d.Grid1->setFocus();
        // Choosing the blank row neither closes the dialog nor fills Retorno1.
        enter(d.Grid1);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(G().Retorno1.toString(), "");
}

TEST_F(ConsultaDeProdutos, InativosNuncaAparecem) {
    consulta([](GLB_CONSULTA& d) {
        procura(d, 1, "PARAFUSO");
        enter(d.txt_Procura);
        // From the start in the product description, "PARAFUSO PHILLIPS" (100) sorts before
        // "PARAFUSO SEXTAVADO" (10). 107 and 111 also match the text but are filtered out.
        EXPECT_EQ(codigos(*d.Grid1), QStringList({"100", "10"})) << "nor another company's";
    });
}

// Enter with fewer than three characters shows a notice and sends no query, while the button
// searches with "po" and finds PORCA (9). A box of only spaces is refused by the button too, with
// another message, and leaves the earlier result in place.
TEST_F(ConsultaDeProdutos, EnterPedeTresLetrasOBotaoNao) {
    consulta([this](GLB_CONSULTA& d) {
        procura(d, 0, "po");
        GravadorComandos gravador;
        enter(d.txt_Procura);
        ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Informação");
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Informe no mínimo 3 letras para efetuar pesquisa!");
        QApplication::processEvents();  // a Tab posted for the Enter would move the focus here
        EXPECT_EQ(d.focusWidget(), d.txt_Procura) << "Enter is not also a Tab";
        // The short-text notice is shown before any command reaches the ERP.
        EXPECT_TRUE(gravador.comandos(GravadorComandos::Base::Erp).isEmpty());
        clica(&d, "CMD_PESQ");
        EXPECT_EQ(codigos(*d.Grid1), QStringList({"9"}));
        // A blank box: no query.
        gravador.limpa();
        procura(d, 0, "   ");
        clica(&d, "CMD_PESQ");
        ASSERT_EQ(ui.quantos(Pedido::Mensagem), 2);
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->titulo, "Inconsistência de Dados");
        EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Informe valores para pesquisa!");
        EXPECT_TRUE(gravador.comandos(GravadorComandos::Base::Erp).isEmpty());
        EXPECT_EQ(d.focusWidget(), d.txt_Procura);
        EXPECT_TRUE(d.txt_Procura->isEnabled());
        EXPECT_EQ(codigos(*d.Grid1), QStringList({"9"})) << "the grid as it was";
    });
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

TEST_F(ConsultaDeProdutos, TituloOrdenaDecrescentePrimeiroNumerosComoNumeros) {
    consulta([](GLB_CONSULTA& d) {
        // "%%%" from the start in NCM matches every product with any NCM. The NULL NCMs of 105 to
        // 110 never match.
        procura(d, 4, "%%%");
        enter(d.txt_Procura);
        // Ordered by the NCM as searched; products without one do not match.
        ASSERT_EQ(codigos(*d.Grid1), QStringList({"103", "104", "101", "102", "100", "10", "9"}));
        // The first title click sorts descending, and codes compare as numbers, so 104 comes first
        // and 9 last. Compared as text, 9 would sort first.
        clicaCelula(*d.Grid1, 0, 0);
        EXPECT_EQ(codigos(*d.Grid1), QStringList({"104", "103", "102", "101", "100", "10", "9"}));
        clicaCelula(*d.Grid1, 0, 0);
        EXPECT_EQ(codigos(*d.Grid1), QStringList({"9", "10", "100", "101", "102", "103", "104"}));
        // The third click is descending even though the column changed, so "TINTA ESMALTE" tops
        // the short descriptions.
        clicaCelula(*d.Grid1, 0, 2);
        EXPECT_EQ(d.Grid1->TextMatrix(1, 2), "TINTA ESMALTE") << "each click turns the direction, whatever the column";
        // The direction is kept across searches.
        enter(d.txt_Procura);
        clicaCelula(*d.Grid1, 0, 0);
        EXPECT_EQ(codigos(*d.Grid1).front(), "9");
    });
}

TEST_F(ConsultaDeProdutos, ValoresComVirgulaDecimalOrdenamComoNumeros) {
    // Gives codes 9, 10 and 100 short descriptions with thousands dots and a decimal comma, so
    // text order and numeric order differ.
    executaErp("UPDATE EST_PROD SET DS_USUAL = CASE CD_PROD WHEN 9 THEN '99,90' WHEN 10 THEN '1.234,50' "
               "WHEN 100 THEN '10.000,00' END WHERE CD_PROD IN (9, 10, 100)");
    // A single search field on the code with ">=", so "0" matches every code and the fixed
    // condition limits the rows to three.
    G().CamposPesquisa = {{"Código", "EST_PROD.CD_PROD", ">="}};
    GLB_CONSULTA d;
    QString campos = "EST_PROD.CD_PROD, EST_PROD.DS_USUAL";
    d.InicializaVariaveis_Pesq("Valores", ">Código(6),>Valor(12)", "1", "", campos,
                               "EST_PROD.CD_PROD IN (9, 10, 100)", 0, "EST_PROD");
    // InicializaVariaveis_Pesq rewrites the field list it is given in place, adding the 1000-row
    // cap.
    EXPECT_EQ(campos, "TOP 1000 EST_PROD.CD_PROD, EST_PROD.DS_USUAL");
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.txt_Procura->setText("0");
    d.pesquisa();
    auto valores = [&] {
        QStringList r;
        for (int l = 1; l < d.Grid1->Rows(); ++l) r << d.Grid1->TextMatrix(l, 1);
        return r;
    };
    // 99,90 < 1.234,50 < 10.000,00 as numbers. As text, "1.234,50" would sort first.
    ASSERT_EQ(valores(), QStringList({"99,90", "1.234,50", "10.000,00"}));
    clicaCelula(*d.Grid1, 0, 1);
    EXPECT_EQ(valores(), QStringList({"10.000,00", "1.234,50", "99,90"}));
    clicaCelula(*d.Grid1, 0, 1);
    EXPECT_EQ(valores(), QStringList({"99,90", "1.234,50", "10.000,00"}));
    // Enter on a row returns column Col1.
    d.Grid1->setFocus();
    // Row 2 holds 1.234,50, the value Retorno1 must carry.
    d.Grid1->setRow(2);
    enter(d.Grid1);
    EXPECT_EQ(G().Retorno1.toString(), "1.234,50");
}

TEST_F(ConsultaDeProdutos, EscolhaPorEnterOuDuploClique) {
    const std::pair<const char*, std::function<void(GLB_CONSULTA&)>> casos[] = {
        {"10", [](GLB_CONSULTA& d) { enter(d.Grid1); }},
        {"100",
         [](GLB_CONSULTA& d) {
             // The cell at model row 1 is the second result, code 100, so a double click there
             // chooses 100. Enter on the grid chooses the first row, 10, where the search left the
             // focus.
             const QPoint p = d.Grid1->visualRect(d.Grid1->model()->index(1, 2)).center();
             QTest::mouseClick(d.Grid1->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(d.Grid1->viewport(), Qt::LeftButton, {}, p);
         }},
    };
    for (const auto& [codigo, escolhe] : casos) {
        SCOPED_TRACE(codigo);
        bool fechou = false;
        consulta([&](GLB_CONSULTA& d) {
            procura(d, 0, "PARAF");
            enter(d.txt_Procura);
            escolhe(d);
            // Read inside the action, while the dialog object still exists.
            fechou = !d.isVisible();
        });
        EXPECT_TRUE(fechou);
        EXPECT_EQ(G().Retorno1.toString(), codigo);
    }
}

TEST_F(ConsultaDeProdutos, ConsultaProdutosDevolveOCodigoEscolhido) {
    // A mode, a manufacturer, a list and an extra filter are accepted and change nothing.
    QStringList consultas[2];
    for (int caso = 0; caso < 2; ++caso) {
        SCOPED_TRACE(caso);
        G().Retorno1 = QStringLiteral("antes");
        // The observer sees every command sent to the ERP and keeps those mentioning EST_PROD.
        G().ConexaoERP().defineObservador([&](const QString& sql) {
            if (sql.contains(QLatin1String("EST_PROD"))) consultas[caso] << sql;
        });
        quandoModal([](QWidget* m) {
            auto* d = qobject_cast<GLB_CONSULTA*>(m);
            ASSERT_NE(d, nullptr);
            procura(*d, 1, "PORCA");
            enter(d->txt_Procura);
            // Enter on the grid's first row chooses PORCA SEXTAVADA, code 9.
            enter(d->Grid1);
        });
        if (caso == 0) ConsultaProdutos(0, 0, QString(), QString());
        else ConsultaProdutos(2, 7, QStringLiteral("1,2"), QStringLiteral("CD_PROD = 1"));
        // Removed so later cases and tests are not recorded.
        G().ConexaoERP().defineObservador({});
        EXPECT_EQ(G().Retorno1.toString(), "9");
    }
    EXPECT_FALSE(consultas[0].isEmpty());
    // The extra arguments must not change a single command.
    EXPECT_EQ(consultas[1], consultas[0]);
}

TEST_F(ConsultaDeProdutos, EscVoltaDaGradeACaixaALista) {
    bool fechou = false;
    consulta([&](GLB_CONSULTA& d) {
        procura(d, 0, "PARAF");
        enter(d.txt_Procura);
        ASSERT_EQ(d.focusWidget(), d.Grid1);
        // Each Esc steps back one control: grid to box to field list. Only Esc on the field list
        // closes the dialog, with no choice made.
        QTest::keyClick(d.Grid1, Qt::Key_Escape);
        EXPECT_EQ(d.focusWidget(), d.txt_Procura);
        QTest::keyClick(d.txt_Procura, Qt::Key_Escape);
        EXPECT_EQ(d.focusWidget(), d.CBO_CAMPOS);
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(d.CBO_CAMPOS, Qt::Key_Escape);
        fechou = !d.isVisible();
    });
    EXPECT_TRUE(fechou);
    EXPECT_EQ(G().Retorno1.toString(), "");
}

TEST_F(ConsultaDeProdutos, MilResultadosNoMaximo) {
    // Adds 1200 active items whose short description is zero-padded, "ITEM 0001" to "ITEM 1200",
    // so text order matches number order.
    executaErp("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
               "INSERT INTO EST_PROD (CD_EMP, CD_PROD, DS_PROD, DS_USUAL, STS_PROD) "
               "SELECT 1, 5000 + i, 'ITEM ' || i, 'ITEM ' || printf('%04d', i), 0 FROM n");
    consulta([](GLB_CONSULTA& d) {
        procura(d, 0, "ITEM");
        enter(d.txt_Procura);
        // The cap keeps 1000 rows plus the title row, and the last kept row is ITEM 1000.
        EXPECT_EQ(d.Grid1->Rows(), 1001);
        EXPECT_EQ(d.Grid1->TextMatrix(1000, 2), "ITEM 1000");
        EXPECT_EQ(d.LBL_QT_REG->text(), "Números de registros encontrados..: 001000");
    });
}

TEST_F(ConsultaDeProdutos, ConsultaQueFalhaDeixaTitulosELinhaVazia) {
    consulta([this](GLB_CONSULTA& d) {
        procura(d, 0, "PARAF");
        enter(d.txt_Procura);
        ASSERT_EQ(codigos(*d.Grid1).size(), 2);
        GravadorComandos gravador;
        // From here any ERP command containing "TOP 1000", the search itself, fails.
        gravador.recusa(GravadorComandos::comandoQue(GravadorComandos::Base::Erp,
                                                     [](const QString& s) { return s.contains("TOP 1000"); }));
        procura(d, 0, "PORCA");
        enter(d.txt_Procura);
        // One error dialog is shown. The grid keeps its titles with one blank row, and the count
        // is cleared.
        EXPECT_EQ(ui.quantos(Pedido::Erro), 1);
        EXPECT_EQ(d.Grid1->Rows(), 2);
        EXPECT_EQ(d.Grid1->TextMatrix(0, 1).trimmed(), "Descrição de produto");
        EXPECT_EQ(codigos(*d.Grid1), QStringList());
        EXPECT_TRUE(d.LBL_QT_REG->text().isEmpty());
        EXPECT_TRUE(d.CMD_PESQ->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.txt_Procura);
    });
    EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
}

TEST_F(ConsultaDeProdutos, TitulosComLinhasCinzaRebaixadas) {
    consulta([](GLB_CONSULTA& d) {
        // Both values come from the layout before any search runs.
        EXPECT_EQ(d.Grid1->GridColorFixed(), QColor(0xC0C0C0)) << "from the layout";
        EXPECT_FALSE(d.Grid1->FocusRect()) << "from the layout";
        // Whatever the lines were, a search leaves them inset and the focus rectangle off.
        d.Grid1->setGridLinesFixed(GradeFlex::LinhasPlanas);
        d.Grid1->setFocusRect(true);
        procura(d, 0, "PARAF");
        enter(d.txt_Procura);
        EXPECT_EQ(d.Grid1->GridLinesFixed(), GradeFlex::LinhasRebaixadas);
        EXPECT_FALSE(d.Grid1->FocusRect());
        QHeaderView* h = d.Grid1->horizontalHeader();
        const QImage imagem = h->viewport()->grab().toImage();
        const int x = h->sectionViewportPosition(1), w = h->sectionSize(1);
        // Top and left edges of the second title are painted in the fixed grid colour.
        EXPECT_EQ(QColor(imagem.pixel(x + w / 2, 0)), QColor(0xC0C0C0)) << "top edge";
        EXPECT_EQ(QColor(imagem.pixel(x, imagem.height() / 2)), QColor(0xC0C0C0)) << "left edge";
        // Reopened, the layout is built again with the same colour.
        d.Grid1->setGridColorFixed(Qt::red);
        // Showing the dialog again rebuilds the layout, replacing the red set just before.
        d.hide();
        d.show();
        EXPECT_EQ(d.Grid1->GridColorFixed(), QColor(0xC0C0C0));
    });
}

// erro is the code thrown at the named step, contagem non-empty means the count label must read 2,
// and codigos is the grid expected afterwards.
struct CasoPassoQueFalha {
    const char* nome;
    const char* passo;  // nullptr: the server's clock fails after the query
    int erro;
    const char* digitado;
    QStringList codigos;
    const char* contagem;
    bool tempo;        // the time label written
    bool rebaixadas;   // the search reached the inset lines
};

// An invalid argument in a step of the search skips that step; any other failure ends the search
// there, quietly: no dialog, controls enabled, normal pointer, the grid painting again.
TEST_F(ConsultaDeProdutos, PassoComArgumentoInvalidoEPuladoOutraFalhaEncerra) {
    const QString dois = QStringLiteral("Números de registros encontrados..: 000002");
    // The cases named as skipped all throw 5, and the others throw other codes. When "preenche" is
    // skipped, the grid is empty but the count and time still appear. When "preenche" fails
    // otherwise, neither appears and the lines stay plain. A failure at "celula" leaves the same
    // visible result as skipping it.
    const CasoPassoQueFalha casos[] = {
        {"preenche pulado", "preenche", 5, "PARAF", {}, "2", true, true},
        {"larguras puladas", "larguras", 5, "PARAF", {"10", "100"}, "2", true, true},
        {"célula pulada", "celula", 5, "PARAF", {"10", "100"}, "2", true, true},
        {"aviso pulado", "aviso", 5, "NADA ASSIM", {}, "", true, true},
        {"preenche encerra", "preenche", 381, "PARAF", {}, "", false, false},
        {"larguras encerram com a grade congelada", "larguras", 30009, "PARAF", {"10", "100"}, "", false, false},
        {"aviso encerra", "aviso", 380, "NADA ASSIM", {}, "", false, false},
        {"célula encerra", "celula", 30010, "PARAF", {"10", "100"}, "2", true, true},
        {"relógio do servidor", nullptr, 0, "PARAF", {"10", "100"}, "2", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EsperaDeTeste esperas;
        GravadorComandos gravador;
        // Without a step, the second command containing GETDATE is refused, so the clock read
        // after the query fails. The results and count then show, but no time and no inset lines.
        if (!c.passo) {
            int relogios = 0;
            // The counter is captured by value in a mutable lambda, so each case's lambda counts
            // its own calls from zero.
            gravador.recusa(GravadorComandos::comandoQue(GravadorComandos::Base::Erp, [relogios](const QString& s) mutable {
                return s.contains("GETDATE") && ++relogios == 2;
            }));
        }
        consulta([&](GLB_CONSULTA& d) {
            QStringList passos;
            // Called with each step's name before that step runs. The test records the names and
            // throws an ErroBanco at the chosen one.
            d.antesDoPasso = [&](const char* passo) {
                passos << passo;
                if (c.passo && std::strcmp(passo, c.passo) == 0)
                    throw db::ErroBanco(c.erro, QStringLiteral("Vortelo"), QStringLiteral("falha no passo"));
            };
            // Plain lines at the start let the check below tell whether the search got as far as
            // setting inset lines.
            d.Grid1->setGridLinesFixed(GradeFlex::LinhasPlanas);
            procura(d, 0, QString::fromUtf8(c.digitado));
            enter(d.txt_Procura);
            if (c.passo) {
                EXPECT_TRUE(passos.contains(c.passo)) << passos.join(' ').toStdString();
            }
            EXPECT_EQ(codigos(*d.Grid1), c.codigos);
            EXPECT_EQ(d.LBL_QT_REG->text(), *c.contagem ? dois : QString());
            EXPECT_EQ(d.LBL_TMP->text().startsWith("Tempo do processo: "), c.tempo);
            EXPECT_EQ(d.Grid1->GridLinesFixed(), c.rebaixadas ? GradeFlex::LinhasRebaixadas : GradeFlex::LinhasPlanas);
            // Painting must be on again even when a step ended the search while the grid was
            // frozen.
            EXPECT_TRUE(d.Grid1->Redraw());
            EXPECT_FALSE(d.FRAM_AVISO->isVisible());
            for (QWidget* w : std::initializer_list<QWidget*>{d.CBO_CAMPOS, d.txt_Procura, d.CHE_INICIADO, d.CMD_PESQ, d.Grid1})
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
            EXPECT_EQ(ui.ponteiro, Ponteiro::Normal);
            EXPECT_TRUE(esperas.esperas.isEmpty()) << "the notice's second skipped or never due";
        });
        // No dialog of any kind may appear, even for a failure that ends the search.
        for (const auto& p : ui.pedidos) ADD_FAILURE() << p.titulo.toStdString() << ": " << p.texto.toStdString();
        if (!c.passo) {
            // Exactly one command, the second clock read, was refused.
            EXPECT_EQ(gravador.falhas(), 1);
        }
    }
}

}  // namespace
