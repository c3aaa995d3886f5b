/*
 * Checks the kit's twip-to-pixel rule, its colour decoding and its control factories, and the
 * adjusted label that wraps or elides text. Sizes go in as twips and come back as pixel geometry
 * at 15 twips a pixel, rounded to the nearest pixel, and the grid test holds GradeFlex to that
 * same rule. The Rotulo fixture shows a two-line RotuloAjustado before each case, so every case
 * works with real font metrics and a widget that has been laid out.
 */
#include "platform/ui/grade_flex.h"
#include "platform/ui/kit_tela.h"
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

TEST(KitTela, TwipsParaPixelsPeloMaisProximo) {
    // Rounding is to the nearest pixel at 15 twips a pixel: 7/15 = 0.47 gives 0, 8/15 = 0.53 gives
    // 1, 23/15 = 1.53 gives 2 and 4600/15 = 306.7 gives 307. Negatives round the same way away
    // from zero, so -8 gives -1.
    const std::pair<int, int> casos[] = {{0, 0},   {7, 0},     {8, 1},     {15, 1},    {22, 1},    {23, 2},
                                         {4600, 307}, {9840, 656}, {5955, 397}, {-7, 0}, {-8, -1}, {-4600, -307}};
    for (auto [twips, pixels] : casos) EXPECT_EQ(kit::pixels(twips), pixels) << twips;
    // The reverse is plain multiplication: 307 × 15 = 4605, so a round trip from 4600 lands 5
    // twips away from where it started.
    EXPECT_EQ(kit::twips(307), 4605);
    // Each field converts on its own: 30, 1995, 840 and 360 twips become 2, 133, 56 and 24 pixels.
    EXPECT_EQ(kit::retangulo({30, 1995, 840, 360}), QRect(2, 133, 56, 24));
}

TEST(KitTela, LegendaDoBotaoSempreInteira) {
    // Widths drawn for another system font: a caption that does not fit is painted smaller.
    const struct {
        const char* legenda;
        int larguraTwips;
        bool reduz;
    } casos[] = {{"P&ar.Conexão", 1050, true}, {"Detalhes <<", 960, true}, {"S&ql", 840, false},
                 {"Integração ressuprimento (checkOut)", 5655, false}};
    QWidget pai;
    for (const auto& c : casos) {
        auto* b = static_cast<kit::Botao*>(kit::botao(&pai, "b", QString::fromUtf8(c.legenda), {0, 0, c.larguraTwips, 360}));
        const QFont f = b->fonteDaLegenda();
        // A reduced font shows up only as differing from the button's own font, so the short
        // captions must keep that font untouched.
        EXPECT_EQ(f != b->font(), c.reduz) << c.legenda;
        // Mnemonic ampersands are not drawn, so they are removed before measuring, and 6 pixels
        // are left for the button's margins.
        EXPECT_LE(QFontMetrics(f).horizontalAdvance(b->text().remove('&')), b->width() - 6) << c.legenda;
        // However much a long caption is shrunk, its point size must not go below 6.
        EXPECT_GE(f.pointSizeF(), 6.0);
        b->grab();  // paints with it
    }
}

TEST(KitTela, GradeUsaAMesmaRegra) {
    // The grid keeps widths in twips and shows them in pixels: one rule for every window.
    GradeFlex g;
    // Here 1507/15 = 100.47 rounds to 100 and 1508/15 = 100.53 rounds to 101, the same split
    // kit::pixels makes.
    for (int twips : {1500, 1507, 1508, 2999, 4600}) {  // above the header's least section
        g.setColWidth(0, twips);
        EXPECT_EQ(g.columnWidth(0), kit::pixels(twips)) << twips;
        EXPECT_EQ(g.ColWidth(0), twips) << "the width given stays as given";
    }
}

TEST(KitTela, CorNaOrdemAzulVerdeVermelho) {
    // The low byte is red and the high byte is blue, so 0x000000FF is pure red and 0x00800000 is a
    // half-intensity blue.
    EXPECT_EQ(kit::cor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(kit::cor(0x00C0FFFF), QColor(255, 255, 192));
    EXPECT_EQ(kit::cor(0x00800000), QColor(0, 0, 128));
    EXPECT_EQ(kit::cor(0x00123456), QColor(0x56, 0x34, 0x12));
}

TEST(KitTela, ControlesComNomeELugar) {
    QWidget janela;
    // Positions are twips relative to the parent: 600, 30, 1500 and 255 map to 40, 2, 100 and 17
    // pixels.
    QLabel* l = kit::rotulo(&janela, "LBL_X", QStringLiteral("Texto"), {600, 30, 1500, 255});
    QPushButton* b = kit::botao(&janela, "CMD_X", QStringLiteral("&Ok"), {915, 1995, 900, 360});
    QGroupBox* q = kit::quadro(&janela, "Frame1", QStringLiteral("Título"), {0, 0, 3000, 3000});
    // It is created inside the group box, so its expected geometry is relative to q and not to the
    // window.
    QLineEdit* t = kit::caixaTexto(q, "TXT_X", {120, 240, 1200, 315});
    QPlainTextEdit* m = kit::caixaTextoMultilinha(&janela, "TXT_LOG");
    const std::tuple<QWidget*, const char*, QWidget*, QRect> casos[] = {
        {l, "LBL_X", &janela, QRect(40, 2, 100, 17)},  {b, "CMD_X", &janela, QRect(61, 133, 60, 24)},
        {q, "Frame1", &janela, QRect(0, 0, 200, 200)}, {t, "TXT_X", q, QRect(8, 16, 80, 21)},
    };
    for (const auto& [w, nome, pai, lugar] : casos) {
        EXPECT_EQ(w->objectName(), QLatin1String(nome));
        EXPECT_EQ(w->parentWidget(), pai) << nome;
        EXPECT_EQ(w->geometry(), lugar) << nome;
    }
    EXPECT_EQ(l->text(), "Texto");
    EXPECT_EQ(b->text(), "&Ok");
    EXPECT_EQ(q->title(), "Título");
    EXPECT_EQ(m->objectName(), "TXT_LOG");
    EXPECT_EQ(m->geometry(), QRect(0, 0, 100, 30)) << "no place given: Qt's own, left to a layout";
}

TEST(KitTela, CoresNosPapeisDeCadaControle) {
    QWidget janela;
    QLabel* l = kit::rotulo(&janela, "LBL_X");
    QPushButton* b = kit::botao(&janela, "CMD_X", QStringLiteral("Ok"));
    QPlainTextEdit* t = kit::caixaTextoMultilinha(&janela, "TXT_X");
    const QColor azul = kit::cor(0x00FF0000), amarelo = kit::cor(0x0080FFFF);
    // The same two calls go to three kinds of control, and each must land on the palette role that
    // control paints with.
    for (QWidget* w : std::initializer_list<QWidget*>{l, b, t}) {
        kit::corTexto(w, azul);
        kit::corFundo(w, amarelo);
    }
    EXPECT_EQ(l->palette().color(QPalette::WindowText), azul);
    EXPECT_EQ(l->palette().color(QPalette::Window), amarelo);
    EXPECT_TRUE(l->autoFillBackground()) << "a label paints its back colour";
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), azul);
    EXPECT_EQ(b->palette().color(QPalette::Button), amarelo);
    // The text box's colour is checked in the Disabled group, so it is expected in that state as
    // well as the active one.
    EXPECT_EQ(t->palette().color(QPalette::Disabled, QPalette::Text), azul);
    EXPECT_EQ(t->palette().color(QPalette::Base), amarelo);
    // The text box's own scroll bar keeps the window's colours.
    EXPECT_NE(t->verticalScrollBar()->palette().color(QPalette::Button), amarelo);
    // Only the Text role changes for the text box, and WindowText keeps its default.
    EXPECT_NE(t->palette().color(QPalette::WindowText), azul);

    kit::negrito(l, 2.0);
    EXPECT_TRUE(l->font().bold());
    // The factor multiplies the default label point size, which is read from a freshly built
    // QLabel.
    EXPECT_DOUBLE_EQ(l->font().pointSizeF(), QLabel().font().pointSizeF() * 2.0);
}

// A label two lines tall and 300 pixels wide, as the main window's critical error.
class Rotulo : public ::testing::Test {
protected:
    void SetUp() override {
        // The height fits exactly two lines: one line's height, one more line spacing and 2 pixels
        // of slack.
        r.setFixedSize(300, r.fontMetrics().height() + r.fontMetrics().lineSpacing() + 2);
        r.show();
        // Processing events lets the show finish before any case sets text, so the line layout
        // uses the final size.
        QApplication::processEvents();
    }
    // The painted lines, joined again by the blanks the wrap took.
    QString lido() const { return r.linhasMostradas().join(QLatin1Char(' ')); }
    kit::RotuloAjustado r;
};

TEST_F(Rotulo, TextoCurtoNumaLinhaSemDica) {
    r.defineTexto(QStringLiteral("ERRO CRÍTICO"));
    // Capacity comes from the height, not from how many lines the text needs.
    EXPECT_EQ(r.linhasVisiveis(), 2);
    EXPECT_EQ(r.linhasMostradas(), QStringList{QStringLiteral("ERRO CRÍTICO")});
    EXPECT_FALSE(r.cortado());
    EXPECT_TRUE(r.toolTip().isEmpty());
}

TEST_F(Rotulo, TextoLongoQuebraInteiro) {
    const QString texto = QStringLiteral("ERRO CRÍTICO NA CONSOLIDAÇÃO. no such table: EST_PROD_WMS_HORARIO");
    ASSERT_GT(r.fontMetrics().horizontalAdvance(texto), r.width()) << "longer than one line";
    r.defineTexto(texto);
    EXPECT_EQ(r.linhasMostradas().size(), 2);
    // Joining the lines with blanks must give back the input exactly, so the wrap drops only the
    // blanks at which it breaks.
    EXPECT_EQ(lido(), texto);
    EXPECT_FALSE(r.cortado());
    EXPECT_TRUE(r.toolTip().isEmpty());
    for (const QString& linha : r.linhasMostradas()) EXPECT_LE(r.fontMetrics().horizontalAdvance(linha), r.width());
}

TEST_F(Rotulo, TextoLongoDemaisCortadoComOTextoNaDica) {
    const QString texto = QStringLiteral("ERRO CRÍTICO NA CONSOLIDAÇÃO. ") + QStringLiteral("descrição muito longa do provedor ").repeated(8);
    r.defineTexto(texto);
    ASSERT_TRUE(r.cortado());
    const QStringList linhas = r.linhasMostradas();
    ASSERT_EQ(linhas.size(), 2);
    // The last shown line ends in an ellipsis (U+2026) and must still fit the label's width.
    EXPECT_TRUE(linhas.back().endsWith(QChar(0x2026))) << linhas.back().toStdString();
    for (const QString& linha : linhas) EXPECT_LE(r.fontMetrics().horizontalAdvance(linha), r.width());
    EXPECT_EQ(r.toolTip(), texto);
    EXPECT_EQ(r.text(), texto) << "the label keeps the whole text";

    // Room for it all: whole again, and the tip goes.
    r.setFixedSize(2000, 200);
    // The resize alone re-evaluates the layout; defineTexto is not called again.
    EXPECT_FALSE(r.cortado());
    // The comparison is against the trimmed text because the repeated phrase ends in a blank that
    // the layout drops.
    EXPECT_EQ(lido(), texto.trimmed());
    EXPECT_TRUE(r.toolTip().isEmpty());
}

TEST_F(Rotulo, PalavraMaiorQueALinhaEQuebrasDeLinha) {
    const QString palavra = QStringLiteral("EST_PROD_WMS_HORARIO_").repeated(3);
    ASSERT_GT(r.fontMetrics().horizontalAdvance(palavra), r.width());
    r.defineTexto(palavra);
    EXPECT_FALSE(r.cortado()) << "a word longer than the line breaks inside";
    // The lines are joined with nothing, since a break inside a word removes no character.
    EXPECT_EQ(r.linhasMostradas().join(QString()), palavra);

    r.defineTexto(QStringLiteral("Linha 1\r\nLinha 2"));
    // The CR LF pair becomes a single blank, so both lines fit on one.
    EXPECT_EQ(r.linhasMostradas(), QStringList{QStringLiteral("Linha 1 Linha 2")}) << "line ends read as blanks";
}

}  // namespace
