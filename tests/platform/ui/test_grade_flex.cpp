/*
 * Tests GradeFlex, a table view whose row 0 is the header and whose data rows sit one lower in the
 * model, through its property-style accessors and through real mouse and paint events. The helpers
 * turn a thrown db::ErroBanco into its number, send synthetic presses and releases, and record
 * which regions the viewport repaints. The Grade fixture owns one grid per test. preenche sizes
 * and fills it, and mostra shows it at 600x400 and runs pending events; tests that need geometry
 * call both, in that order. Other tests build their own grids to check fill speed, sorting,
 * title-row lines and focus drawing.
 */
#include "platform/db/erro_banco.h"
#include "platform/ui/grade_flex.h"
#include "shared/interacao.h"
#include "support/janela_modal.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Runs f and returns the number of the db::ErroBanco it throws, or 0 when f returns normally; any
// other exception passes through to the test.
int numeroErro(const std::function<void()>& f) {
    try {
        f();
    } catch (const db::ErroBanco& e) {
        return e.numero();
    }
    return 0;
}

// The workstations read numbers the Brazilian way ("2,5").
struct LocalidadeBrasil {
    // Declared without an initializer, so it captures the default locale before the constructor
    // body replaces it. The destructor puts that locale back, so no later test inherits Brazilian
    // number parsing.
    QLocale anterior;
    LocalidadeBrasil() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    ~LocalidadeBrasil() { QLocale::setDefault(anterior); }
};

void envia(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton b) {
    // A release reports the buttons still held after it, so its buttons field is empty, while a
    // press carries the pressed button itself.
    const Qt::MouseButtons botoes = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(tipo, p, w->mapToGlobal(p), b, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press then release at the same point, both delivered synchronously through sendEvent, so the
// grid's handlers and signals have all run when clica returns.
void clica(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    envia(w, QEvent::MouseButtonPress, p, b);
    envia(w, QEvent::MouseButtonRelease, p, b);
}

// The paint events a widget gets, and what they covered.
struct Pinturas : QObject {
    int vezes = 0;
    QRegion area;
    explicit Pinturas(QWidget* w) { w->installEventFilter(this); }
    // Returns false so the paint still reaches the widget. Regions add up across events until zera
    // clears them, giving the union of everything painted since.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++vezes;
            area += static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
    void zera() {
        vezes = 0;
        area = QRegion();
    }
};

// A shown grid of `linhas` rows under the title and `colunas` columns, cell texts "r.c".
class Grade : public ::testing::Test {
protected:
    // Rows counts the title row too, so linhas data rows need linhas + 1. The loop starts at 0 and
    // fills the titles as well, so the third column's title reads "0.2".
    void preenche(int linhas, int colunas) {
        g.setCols(colunas);
        g.setRows(linhas + 1);
        for (int r = 0; r <= linhas; ++r)
            for (int c = 0; c < colunas; ++c) g.setTextMatrix(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    }
    // The resize and show only take effect, giving cell rectangles and a viewport height, after
    // the pending events run.
    void mostra() {
        g.resize(600, 400);
        g.show();
        QApplication::processEvents();
    }
    // Grid row r is model row r - 1 because the title lives in the header; for example,
    // centroCelula(3, 3) is the centre of model index (2, 3).
    QPoint centroCelula(int r, int c) { return g.visualRect(g.model()->index(r - 1, c)).center(); }

    GradeFlex g;
};

TEST_F(Grade, ComecaComTituloEUmaLinha) {
    // A fresh grid has the title row, one data row and two columns, with the current cell at row
    // 1, column 0.
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.model()->rowCount(), 1) << "the title row is the header, not a row of the view";
}

TEST_F(Grade, TextMatrixDoTituloEDasLinhas) {
    preenche(3, 3);
    EXPECT_EQ(g.TextMatrix(0, 2), "0.2");
    EXPECT_EQ(g.TextMatrix(3, 1), "3.1");
    // Title texts come back as header data, and grid row 3 reads as model row 2.
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), "0.2");
    EXPECT_EQ(g.model()->index(2, 1).data().toString(), "3.1");
    g.setRow(2);
    g.setCol(1);
    EXPECT_EQ(g.Text(), "2.1");
    g.setText("x");
    EXPECT_EQ(g.TextMatrix(2, 1), "x");
}

TEST_F(Grade, IndicesForaDaGradeSaoErros) {
    preenche(2, 2);
    // A grid with rows 0..2 has no row 3. Reads, writes and a bad insert position all raise 381,
    // while setRow, setCol and setRows each have their own number.
    EXPECT_EQ(numeroErro([&] { g.TextMatrix(3, 0); }), 381);
    EXPECT_EQ(numeroErro([&] { g.setTextMatrix(0, 2, "x"); }), 381);
    EXPECT_EQ(numeroErro([&] { g.TextMatrix(-1, 0); }), 381);
    EXPECT_EQ(numeroErro([&] { g.setRow(3); }), 30009);
    EXPECT_EQ(numeroErro([&] { g.setCol(2); }), 30010);
    EXPECT_EQ(numeroErro([&] { g.setRows(0); }), 380);
    EXPECT_EQ(numeroErro([&] { g.setColAlignment(0, 10); }), 380);
    EXPECT_EQ(numeroErro([&] { g.AddItem("a", 4); }), 381);
}

TEST_F(Grade, AddItemSeparaPorTabENaoPassaDaUltimaColuna) {
    g.setCols(3);
    g.setRows(1);
    // Fields split on tabs into consecutive columns, and the fourth of four lands past column 2
    // and is lost. A position argument inserts at that row and pushes the existing rows down, so
    // after the three calls rows 1..3 hold m/n, a/b/c and x.
    g.AddItem("a\tb\tc\td");
    g.AddItem("x");
    g.AddItem("m\tn", 1);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), "m");
    EXPECT_EQ(g.TextMatrix(1, 1), "n");
    EXPECT_EQ(g.TextMatrix(1, 2), "");
    EXPECT_EQ(g.TextMatrix(2, 2), "c") << "a fourth field has no column and is dropped";
    EXPECT_EQ(g.TextMatrix(3, 0), "x");
    EXPECT_EQ(g.TextMatrix(3, 1), "");
    EXPECT_EQ(g.model()->rowCount(), 3);
}

TEST_F(Grade, RemoveItemNaoTiraOTituloNemAUltimaLinha) {
    preenche(3, 2);
    // Removing data row 2 of 3 moves row 3 up into its place.
    g.RemoveItem(2);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), "3.0");
    EXPECT_EQ(numeroErro([&] { g.RemoveItem(0); }), 381);
    EXPECT_EQ(numeroErro([&] { g.RemoveItem(3); }), 381);
    g.RemoveItem(1);
    // Once only row 1 is left, removing it is refused with 30015. setRows(1) below may still take
    // the grid down to the title alone, leaving Row at 0.
    EXPECT_EQ(numeroErro([&] { g.RemoveItem(1); }), 30015);
    EXPECT_EQ(g.Rows(), 2);
    g.setRows(1);  // the title alone is allowed through Rows
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_EQ(g.Row(), 0);
}

TEST_F(Grade, LarguraZeroEscondeAColunaEMenosUmDevolveAPadrao) {
    preenche(2, 3);
    mostra();
    // 1500 twips gives 100 pixels. Zero hides the column rather than giving it no width, and
    // ColWidth still reads 0.
    g.setColWidth(0, 1500);
    g.setColWidth(1, 0);
    EXPECT_EQ(g.ColWidth(0), 1500);
    EXPECT_EQ(g.columnWidth(0), 100) << "15 twips to a pixel";
    EXPECT_EQ(g.ColWidth(1), 0);
    EXPECT_TRUE(g.isColumnHidden(1));
    g.setColWidth(1, -1);
    EXPECT_FALSE(g.isColumnHidden(1));
    // -1 shows the column again at the header's default section size, read back in twips.
    EXPECT_EQ(g.ColWidth(1), g.horizontalHeader()->defaultSectionSize() * kit::TwipsPorPixel);
}

TEST_F(Grade, FormatStringDaTitulosAlinhamentosELarguras) {
    // Each '|' entry gives one column. A leading '>', '<' or '^' sets right, left or centre
    // alignment, and the rest becomes the title with its blanks kept. An entry without one of
    // these marks gets Geral.
    g.setFormatString(">Filial  |>Código        |<Descrição" + QString(20, ' ') + "|^Meio|OrEnt");
    ASSERT_EQ(g.Cols(), 5);
    EXPECT_EQ(g.TextMatrix(0, 0), "Filial  ");
    EXPECT_EQ(g.TextMatrix(0, 4), "OrEnt");
    EXPECT_EQ(g.ColAlignment(0), GradeFlex::DireitaCentro);
    EXPECT_EQ(g.ColAlignment(2), GradeFlex::EsquerdaCentro);
    EXPECT_EQ(g.ColAlignment(3), GradeFlex::CentroCentro);
    EXPECT_EQ(g.ColAlignment(4), GradeFlex::Geral);
    EXPECT_LT(g.ColWidth(0), g.ColWidth(1)) << "the blanks of an entry widen its column";
    EXPECT_LT(g.ColWidth(1), g.ColWidth(2));
    EXPECT_GT(g.ColWidth(3), 0);
}

TEST_F(Grade, AlinhamentoDaCelulaOuDaColuna) {
    LocalidadeBrasil brasil;
    preenche(2, 2);
    // Under the Brazilian locale "12,5" parses as a number, which Geral aligns right; "abc" stays
    // on the left.
    g.setTextMatrix(1, 0, "12,5");
    g.setTextMatrix(2, 0, "abc");
    const auto alinhamento = [&](int r, int c) {
        return Qt::Alignment(g.model()->index(r - 1, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alinhamento(1, 0), Qt::AlignRight) << "general: numbers to the right";
    EXPECT_EQ(alinhamento(2, 0), Qt::AlignLeft);
    // A column alignment overrides Geral for all its cells. A cell alignment then overrides the
    // column for that cell alone, while the other cells still report the column's value.
    g.setColAlignment(0, GradeFlex::CentroCentro);
    EXPECT_EQ(alinhamento(2, 0), Qt::AlignHCenter);
    g.setCellAlignment(2, 0, GradeFlex::DireitaTopo);
    EXPECT_EQ(g.CellAlignment(2, 0), GradeFlex::DireitaTopo);
    EXPECT_EQ(g.CellAlignment(1, 0), GradeFlex::CentroCentro);
    EXPECT_EQ(alinhamento(2, 0), Qt::AlignRight);
}

TEST_F(Grade, CoresFigurasEDadoDaLinha) {
    preenche(3, 3);
    // kit::cor takes the lowest byte as red, as the next line checks.
    const QColor vermelho = kit::cor(0x00C0C0FF);
    EXPECT_EQ(vermelho, QColor(0xFF, 0xC0, 0xC0));
    g.setRow(2);
    // setCellBackColor without coordinates colours the current cell, so walking Col across row 2
    // colours the whole row.
    for (int c = 0; c < 3; ++c) {
        g.setCol(c);
        g.setCellBackColor(vermelho);
    }
    g.setCellForeColor(2, 1, Qt::blue);
    g.setCellPicture(1, 0, FiguraLinha(FiguraCaixaVazia));
    g.setCellPicture(2, 0, FiguraLinha(FiguraMarcada));
    g.setCellPicture(3, 0, FiguraLinha(FiguraCruz));
    g.setCellPictureAlignment(3, 0, GradeFlex::CentroCentro);
    g.setRowData(2, 1);

    for (int c = 0; c < 3; ++c) EXPECT_EQ(g.CellBackColor(2, c), vermelho) << c;
    EXPECT_FALSE(g.CellBackColor(1, 0).isValid()) << "other rows keep the grid's colour";
    // Grid row 2 is model row 1, and its colour reaches the view through BackgroundRole.
    EXPECT_EQ(g.model()->index(1, 2).data(Qt::BackgroundRole).value<QBrush>().color(), vermelho);
    EXPECT_EQ(g.CellForeColor(2, 1), QColor(Qt::blue));
    // IdFigura tells which row figure a cell shows. It is 0 for none, and further down -1 for a
    // pixmap that is not one of the row figures.
    EXPECT_EQ(g.IdFigura(1, 0), FiguraCaixaVazia);
    EXPECT_EQ(g.IdFigura(2, 0), FiguraMarcada);
    EXPECT_EQ(g.IdFigura(3, 0), FiguraCruz);
    EXPECT_EQ(g.IdFigura(1, 1), 0);
    EXPECT_EQ(g.CellPictureAlignment(3, 0), GradeFlex::CentroCentro);
    EXPECT_EQ(g.RowData(2), 1);
    EXPECT_EQ(g.RowData(1), 0);
    QPixmap outra(4, 4);
    outra.fill(Qt::green);
    g.setCellPicture(1, 1, outra);
    EXPECT_EQ(g.IdFigura(1, 1), -1);

    // Clear empties texts, titles, colours and figures but keeps the row count.
    g.Clear();
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), "");
    EXPECT_FALSE(g.CellBackColor(2, 0).isValid());
    EXPECT_EQ(g.IdFigura(2, 0), 0);
}

TEST_F(Grade, AsTresFigurasDeLinhaSaoDistintas) {
    QVector<QImage> imagens;
    for (int id : {FiguraCaixaVazia, FiguraMarcada, FiguraCruz}) {
        const QPixmap f = FiguraLinha(id);
        ASSERT_FALSE(f.isNull()) << id;
        EXPECT_EQ(f.size(), QSize(16, 16));
        imagens << f.toImage();
    }
    EXPECT_NE(imagens[0], imagens[1]);
    EXPECT_NE(imagens[1], imagens[2]);
    EXPECT_NE(imagens[0], imagens[2]);
    // An id outside the row figures gives a null pixmap.
    EXPECT_TRUE(FiguraLinha(104).isNull());
}

TEST_F(Grade, LinhaCorrenteSeAjustaQuandoAGradeEncolhe) {
    preenche(5, 3);
    int mudancas = 0;
    QObject::connect(&g, &GradeFlex::RowColChange, [&] { ++mudancas; });
    // Two moves give two signals; setting the current column again emits nothing.
    g.setRow(5);
    g.setCol(2);
    EXPECT_EQ(mudancas, 2);
    g.setCol(2);
    EXPECT_EQ(mudancas, 2) << "the same cell again is no change";
    // Shrinking to rows 0..2 and columns 0..1 pulls the current cell from (5, 2) to the last
    // remaining row and column, (2, 1), and the view's current index follows.
    g.setRows(3);
    g.setCols(2);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(g.currentIndex(), g.model()->index(1, 1)) << "the view shows the same current cell";
}

TEST_F(Grade, RowFicaNoNumeroQuandoLinhasEntramOuSaem) {
    preenche(4, 2);
    mostra();
    int mudancas = 0;
    QObject::connect(&g, &GradeFlex::RowColChange, [&] { ++mudancas; });
    // Removing the current row keeps Row at 1, which now points at the row that moved up.
    g.RemoveItem(1);  // the current row itself
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.currentIndex(), g.model()->index(0, 0));
    g.setRow(2);
    mudancas = 0;
    // Inserting above and removing below leave Row at the number 2 even though different content
    // now sits there, and no RowColChange is emitted.
    g.AddItem("novo", 1);
    g.RemoveItem(3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.currentIndex(), g.model()->index(1, 0));
    EXPECT_EQ(mudancas, 0);
}

// The check screens keep the current cell in column 0 or 1 from their RowColChange handler.
TEST_F(Grade, CliqueMoveACelulaCorrenteQueOTratadorPodeCorrigir) {
    preenche(4, 5);
    mostra();
    // The handler runs during the click and moves any column other than 1 back to 0. The final
    // state must reflect that correction, not the clicked column.
    QObject::connect(&g, &GradeFlex::RowColChange, [&] {
        if (g.Col() != 1) g.setCol(0);
    });
    int cliques = 0;
    QObject::connect(&g, &GradeFlex::Click, [&] { ++cliques; });

    // Clicking (3, 3) sets Row 3 and Col 3, the handler moves Col to 0, and the view's current
    // index ends at model (2, 0).
    clica(g.viewport(), centroCelula(3, 3));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 0);
    EXPECT_EQ(g.currentIndex(), g.model()->index(2, 0));
    EXPECT_EQ(cliques, 1);

    // The handler leaves column 1 alone.
    clica(g.viewport(), centroCelula(2, 1));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
}

TEST_F(Grade, BotaoDireitoNaoMoveACelulaCorrente) {
    preenche(4, 3);
    mostra();
    g.setRow(1);
    Qt::MouseButton botao = Qt::NoButton;
    int linhaMouse = -1;
    // MouseRow is read inside the handler, while the press is still being handled.
    QObject::connect(&g, &GradeFlex::MouseDown, [&](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        botao = b;
        linhaMouse = g.MouseRow();
    });
    // Without BotaoDireitoMoveLinha, a right click only records the pointed cell in MouseRow and
    // MouseCol.
    clica(g.viewport(), centroCelula(4, 2), Qt::RightButton);
    EXPECT_EQ(botao, Qt::RightButton);
    EXPECT_EQ(linhaMouse, 4);
    EXPECT_EQ(g.MouseCol(), 2);
    EXPECT_EQ(g.Row(), 1) << "a menu acts on the row chosen before";
    EXPECT_EQ(g.Col(), 0);
}

// With BotaoDireitoMoveLinha, a menu built on MouseDown sees the row pointed at as the current
// one, or row 0 (no row) outside the rows.
TEST_F(Grade, BotaoDireitoMoveParaALinhaApontada) {
    preenche(4, 3);
    mostra();
    g.setBotaoDireitoMoveLinha(true);
    // Three pixels above the viewport's bottom edge. The test relies on four rows in a 400-pixel
    // grid not reaching it, so the point lies below every row.
    const QPoint abaixo(10, g.viewport()->height() - 3);
    const struct {
        const char* nome;
        QWidget* alvo;
        QPoint ponto;
        int linha;
    } casos[] = {
        {"a row", g.viewport(), centroCelula(3, 2), 3},
        {"below the last row", g.viewport(), abaixo, 0},
        {"the titles", g.horizontalHeader()->viewport(), QPoint(10, g.horizontalHeader()->height() / 2), 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        g.setRow(1);
        int linhaNoMouseDown = -1, mudancas = 0;
        // Both connections capture this iteration's locals and are cut before the next case, so a
        // later click cannot write to variables that no longer exist.
        auto a = QObject::connect(&g, &GradeFlex::MouseDown, [&] { linhaNoMouseDown = g.Row(); });
        auto b = QObject::connect(&g, &GradeFlex::RowColChange, [&] { ++mudancas; });
        clica(c.alvo, c.ponto, Qt::RightButton);
        QObject::disconnect(a);
        QObject::disconnect(b);
        EXPECT_EQ(linhaNoMouseDown, c.linha) << "before MouseDown";
        EXPECT_EQ(g.Row(), c.linha);
        // Each case starts at row 1 and ends on row 3 or row 0: one move, one RowColChange.
        EXPECT_EQ(mudancas, 1);
    }
    EXPECT_EQ(g.Col(), 2) << "the cell pointed at, or the column kept outside the rows";
}

TEST_F(Grade, CliqueNoTituloTomaAColunaInteira) {
    preenche(6, 3);
    mostra();
    int cliques = 0;
    QObject::connect(&g, &GradeFlex::Click, [&] { ++cliques; });
    // The rectangle of title section 2 in header-viewport coordinates.
    const QRect secao(g.horizontalHeader()->sectionViewportPosition(2), 0, g.horizontalHeader()->sectionSize(2),
                      g.horizontalHeader()->height());
    clica(g.horizontalHeader()->viewport(), secao.center());
    EXPECT_EQ(cliques, 1);
    // MouseRow 0 marks the title. The selection spans Row 1 through RowSel 6 in column 2, six
    // cells in all.
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.RowSel(), 6);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.ColSel(), 2);
    EXPECT_EQ(g.selectionModel()->selectedIndexes().size(), 6);
}

TEST_F(Grade, OrdenacaoGenericaComparaNumerosComoNumeros) {
    LocalidadeBrasil brasil;
    g.setCols(2);
    g.setRows(1);
    // A mix of integers, a decimal with a comma, and texts that differ in case and accent. Column
    // 1 keeps each row's original position, and RowData repeats it.
    const QStringList valores{"9", "Abd", "10", "abc", "2,5", "100", "Água"};
    for (int i = 0; i < valores.size(); ++i) {
        g.AddItem(valores[i] + "\t" + QString::number(i));
        g.setRowData(g.Rows() - 1, i);
    }
    g.setTextMatrix(0, 0, "título");
    g.setRow(1);
    g.setCol(0);
    g.setSort(GradeFlex::GenericaCrescente);
    QStringList ordem;
    for (int r = 1; r < g.Rows(); ++r) ordem << g.TextMatrix(r, 0);
    // Numbers come first in numeric order (2,5, then 9, 10, 100), followed by texts compared
    // without case, so "abc" precedes "Abd", and "Água" comes last.
    EXPECT_EQ(ordem, QStringList({"2,5", "9", "10", "100", "abc", "Abd", "Água"}));
    EXPECT_EQ(g.TextMatrix(0, 0), "título") << "the title row stays";
    for (int r = 1; r < g.Rows(); ++r)
        EXPECT_EQ(g.RowData(r), g.TextMatrix(r, 1).toInt()) << "a row moves whole, its data with it";

    // Descending reverses the order: the last text comes first and the smallest number comes last.
    g.setSort(GradeFlex::GenericaDecrescente);
    EXPECT_EQ(g.TextMatrix(1, 0), "Água");
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, 0), "2,5");
}

// Redraw off: one refresh at the end, and widths (hidden columns above all) survive it.
TEST_F(Grade, DezMilLinhasComRedrawDesligado) {
    // Column 3 is hidden before the grid is shown, so the refresh at the end must keep its width
    // at 0.
    g.setFormatString(">Filial  |>Código  |<Descrição                    |oculta|>Endereço");
    g.setColWidth(3, 0);
    mostra();
    // Rows 0 and 1 only, so there is one empty data row before the fill.
    g.setRows(2);
    QElapsedTimer relogio;
    relogio.start();
    g.setRedraw(false);
    for (int i = 0; i < 10000; ++i) {
        g.AddItem(QStringLiteral("%1\t%2\tProduto %2\tx\t01.02.%1").arg(i % 7).arg(i));
        if (i % 3 == 0)
            for (int c = 0; c < 5; ++c) g.setCellBackColor(g.Rows() - 1, c, kit::cor(0x00C0C0FF));
        QApplication::processEvents();  // the screens yield after every row
    }
    // Dropping the empty row leaves 10000 data rows (Rows 10001). The first added row, i = 0 with
    // "0" in column 1, is now row 1.
    g.RemoveItem(1);
    g.setRedraw(true);
    QApplication::processEvents();
    const qint64 ms = relogio.elapsed();
    std::printf("[ info ] 10000 linhas com Redraw desligado: %lld ms\n", static_cast<long long>(ms));
    EXPECT_LT(ms, 20000) << "sanity bound only";

    ASSERT_EQ(g.Rows(), 10001);
    EXPECT_EQ(g.model()->rowCount(), 10000);
    EXPECT_EQ(g.model()->index(9999, 2).data().toString(), "Produto 9999");
    EXPECT_EQ(g.TextMatrix(1, 1), "0");
    EXPECT_TRUE(g.isColumnHidden(3)) << "the hidden column stays hidden after the refresh";
    // Adding 7, about half of a 15-twip pixel, rounds the twip width to the nearest pixel; for
    // example, 1508 twips gives 1515 / 15 = 101.
    EXPECT_EQ(g.columnWidth(2), (g.ColWidth(2) + 7) / kit::TwipsPorPixel);
    EXPECT_EQ(g.currentIndex(), g.model()->index(0, 0));
}

TEST_F(Grade, RedrawDesligadoSoComTextosAvisaAoReligar) {
    preenche(3, 2);
    mostra();
    int avisos = 0;
    // Counts the change notices the view would receive.
    QObject::connect(g.model(), &QAbstractItemModel::dataChanged, [&] { ++avisos; });
    g.setRedraw(false);
    for (int r = 1; r <= 3; ++r) g.setTextMatrix(r, 1, "novo");
    EXPECT_EQ(avisos, 0);
    g.setRedraw(true);
    // Three text writes while Redraw is off produce no notice, and turning Redraw back on sends
    // exactly one.
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(g.model()->index(2, 1).data().toString(), "novo");
}

// Rows were announced one by one, and every one repainted the whole grid once the first rows filled
// the view: a fill that yields after each row spent most of its time painting cells that never changed.
TEST_F(Grade, SoLinhasNovasQueAparecemRepintam) {
    g.setFormatString("Filial|Código|Descrição");
    g.setRows(1);
    mostra();
    Pinturas p(g.viewport());
    int n = 0;
    const auto acrescenta = [&] {
        g.AddItem(QStringLiteral("%1\t%2\tProduto %2").arg(n % 7).arg(n));
        ++n;
        QApplication::processEvents();
    };
    acrescenta();
    EXPECT_TRUE(p.area.intersects(g.visualRect(g.model()->index(0, 2)))) << "a row added in view shows at once";
    // Adds rows while the last one still starts inside the viewport, and each added row's visible
    // part must be in the painted region.
    while (g.rowViewportPosition(g.model()->rowCount() - 1) < g.viewport()->height()) {
        p.zera();
        acrescenta();
        // Clipped to the viewport, so a row only partly in view is checked for its visible part,
        // and a row fully below is skipped.
        const QRect nova = g.visualRect(g.model()->index(g.model()->rowCount() - 1, 1)) & g.viewport()->rect();
        if (!nova.isEmpty()) {
            EXPECT_TRUE(p.area.intersects(nova)) << n;
        }
    }
    // Three more rows push past the viewport bottom, so the vertical scroll bar appears before
    // counting starts.
    for (int i = 0; i < 3; ++i) acrescenta();  // the scroll bar shows up
    p.zera();
    for (int i = 0; i < 200; ++i) acrescenta();
    EXPECT_LE(p.vezes, 2) << "200 rows below the visible ones";

    // Scrolling to the end must bring the last added row, n - 1 in the model, fully into view,
    // which only works if the scroll range grew with every row.
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(g.viewport()->rect().contains(g.visualRect(g.model()->index(n - 1, 0))))
        << "the scroll range reaches the last row";
    EXPECT_GT(p.vezes, 0);
}

// Cells written below the view skip the repaint; the same write in view, after scrolling, must not.
TEST_F(Grade, CelulaEscritaRepintaSoNaVista) {
    preenche(500, 3);
    mostra();
    // Makes grid row 200 the top row.
    g.setTopRow(200);
    QApplication::processEvents();
    ASSERT_EQ(g.TopRow(), 200);
    // The last row that shows, even in part: the edge of the shortcut. Grid row r is view row r - 1.
    int ultima = g.TopRow();
    while (g.rowViewportPosition(ultima) < g.viewport()->height()) ++ultima;
    Pinturas p(g.viewport());
    // rowViewportPosition(ultima) in the loop above takes a model row, which is grid row ultima +
    // 1. So when the loop stops, grid row ultima is the last whose top lies inside the viewport,
    // and both it and the top row must repaint.
    for (int r : {g.TopRow(), ultima}) {
        p.zera();
        g.setTextMatrix(r, 1, "novo");
        QApplication::processEvents();
        EXPECT_TRUE(p.area.intersects(g.visualRect(g.model()->index(r - 1, 1)) & g.viewport()->rect())) << r;
        p.zera();
        g.setCellBackColor(r, 2, Qt::red);
        QApplication::processEvents();
        EXPECT_TRUE(p.area.intersects(g.visualRect(g.model()->index(r - 1, 2)) & g.viewport()->rect())) << r;
    }
    p.zera();
    // Rows below ultima, and row 10 above the top, are out of view. Writing them must paint
    // nothing, yet the model still holds the text.
    for (int r : {ultima + 1, 400, 500}) g.setTextMatrix(r, 1, "fora");
    g.setTextMatrix(10, 1, "acima");
    QApplication::processEvents();
    EXPECT_EQ(p.vezes, 0);
    EXPECT_EQ(g.model()->index(499, 1).data().toString(), "fora");
}

// Both ways the routines fill a grid, yielding after every row as the screens do: the scroll range,
// the widths, the current cell and the sort must come out as from a fill without yields.
TEST(GradePreenchida, CedendoAVezAposCadaLinha) {
    const std::pair<const char*, std::function<void(GradeFlex&, int)>> modos[] = {
        {"AddItem", [](GradeFlex& g, int i) { g.AddItem(QStringLiteral("%1\t%2\tProduto %2\tx").arg(i % 7).arg(i)); }},
        {"Rows e TextMatrix",
         [](GradeFlex& g, int i) {
             // The second way grows Rows by one and then writes the four cells of the new last row
             // separately.
             g.setRows(g.Rows() + 1);
             const int r = g.Rows() - 1;
             g.setTextMatrix(r, 0, QString::number(i % 7));
             g.setTextMatrix(r, 1, QString::number(i));
             g.setTextMatrix(r, 2, QStringLiteral("Produto %1").arg(i));
             g.setTextMatrix(r, 3, QStringLiteral("x"));
         }},
    };
    constexpr int Linhas = 3000;
    for (const auto& [nome, acrescenta] : modos) {
        SCOPED_TRACE(nome);
        GradeFlex g;
        g.setFormatString(">Filial|>Código|<Descrição|oculta");
        // 3000 twips gives 200 pixels, which is checked further down.
        g.setColWidth(2, 3000);
        g.setColWidth(3, 0);
        g.setRows(2);  // the current cell in the one empty row, as a cleared grid leaves it
        g.resize(600, 400);
        g.show();
        QApplication::processEvents();
        int larguras[3];
        // Pixel widths after the first layout, kept for comparison once the fill is done.
        for (int c = 0; c < 3; ++c) larguras[c] = g.columnWidth(c);
        int mudancas = 0;
        QObject::connect(&g, &GradeFlex::RowColChange, [&] { ++mudancas; });

        for (int i = 0; i < Linhas; ++i) {
            acrescenta(g, i);
            CedeVez();
            // The event loop runs only every 700 rows (i = 0, 700, ..., 2800), so the grid must
            // stay correct with updates still pending.
            if (i % 700 == 0) QApplication::processEvents();
        }
        // The title, the initial empty row and 3000 added rows make 3002 rows, 3001 of them in the
        // model.
        ASSERT_EQ(g.Rows(), Linhas + 2);
        EXPECT_EQ(g.model()->rowCount(), Linhas + 1);
        EXPECT_EQ(g.TextMatrix(2, 1), "0");
        EXPECT_EQ(g.TextMatrix(Linhas + 1, 2), QStringLiteral("Produto %1").arg(Linhas - 1));
        EXPECT_EQ(g.model()->index(Linhas, 1).data().toString(), QString::number(Linhas - 1));
        // Straight after the fill, before the loop had a chance to catch the scroll range up.
        g.setTopRow(Linhas + 1);
        // The top row must land within the last screenful, which requires the scroll range to
        // cover the last row already.
        EXPECT_TRUE(g.viewport()->rect().contains(g.visualRect(g.model()->index(Linhas, 0))));
        EXPECT_GT(g.TopRow(), Linhas - 40);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(g.columnWidth(c), larguras[c]) << c;
        EXPECT_EQ(g.columnWidth(2), 200);
        EXPECT_TRUE(g.isColumnHidden(3));
        // The fill must neither move the current cell from (1, 0) nor select anything beyond it.
        EXPECT_EQ(mudancas, 0);
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 0);
        EXPECT_EQ(g.currentIndex(), g.model()->index(0, 0));
        EXPECT_EQ(g.selectionModel()->selectedIndexes(), QModelIndexList{g.model()->index(0, 0)});

        QApplication::processEvents();
        g.setRow(1);
        g.setCol(1);
        // Sorts by column 1 as numbers, descending: 2999 down to 1, then the empty row and "0",
        // both worth 0, in their original order.
        g.setSort(GradeFlex::NumericaDecrescente);
        EXPECT_EQ(g.TextMatrix(1, 1), QString::number(Linhas - 1));
        EXPECT_EQ(g.TextMatrix(Linhas, 1), "") << "the empty row reads as 0, ahead of the 0 it came before";
        EXPECT_EQ(g.TextMatrix(Linhas + 1, 1), "0");
        EXPECT_EQ(g.TextMatrix(Linhas + 1, 2), "Produto 0") << "rows move whole";
        EXPECT_EQ(g.TextMatrix(0, 1), "Código");
        // The current cell stays at Row 1, Col 1 after the sort.
        EXPECT_EQ(g.currentIndex(), g.model()->index(0, 1));
        EXPECT_TRUE(g.isColumnHidden(3));
    }
}

// Each kind of sort over rows Row..RowSel and columns Col..ColSel; RowData tells the rows apart.
TEST_F(Grade, OrdenacaoPorTipoFaixaEColunas) {
    LocalidadeBrasil brasil;
    // Rows 1..6 (RowData 1..6): the key, then the tie-breaker.
    const QStringList linhas{"b\t2", "10\t1", "B\t1", "a\t2", "9\t2", "b\t1"};
    // Each case gives the sort type, the Row..RowSel and Col..ColSel ranges, and the expected
    // RowData order of rows 1..6.
    struct Caso {
        const char* nome;
        int tipo, row, rowSel, col, colSel;
        QList<int> ordem;
    };
    // Generic trace: 9 (row 5) and 10 (row 2) come first as numbers, then a (row 4), then b, B, b
    // (rows 1, 3, 6), equal without case and kept in their original order. With Col 1 and ColSel
    // 0, columns 0 to 1 both count, so B and b with 1 (rows 3 and 6) precede b with 2 (row 1).
    // Numeric sorting counts each text as 0, and ties stay stable even when descending.
    const Caso casos[] = {
        {"genérica", GradeFlex::GenericaCrescente, 1, 1, 0, 0, {5, 2, 4, 1, 3, 6}},
        {"genérica, duas colunas", GradeFlex::GenericaCrescente, 1, 1, 1, 0, {5, 2, 4, 3, 6, 1}},
        {"genérica decrescente", GradeFlex::GenericaDecrescente, 1, 1, 0, 0, {1, 3, 6, 4, 2, 5}},
        {"numérica: texto vale 0", GradeFlex::NumericaCrescente, 1, 1, 0, 0, {1, 3, 4, 6, 5, 2}},
        {"numérica decrescente", GradeFlex::NumericaDecrescente, 1, 1, 0, 0, {2, 5, 1, 3, 4, 6}},
        {"numérica, duas colunas", GradeFlex::NumericaCrescente, 1, 1, 0, 1, {3, 6, 1, 4, 5, 2}},
        {"texto", GradeFlex::TextoCrescente, 1, 1, 0, 0, {2, 5, 3, 4, 1, 6}},
        {"texto decrescente", GradeFlex::TextoDecrescente, 1, 1, 0, 0, {1, 6, 4, 3, 5, 2}},
        {"texto sem caixa", GradeFlex::TextoSemCaixaCrescente, 1, 1, 0, 0, {2, 5, 4, 1, 3, 6}},
        {"só as linhas 2 a 5", GradeFlex::GenericaCrescente, 2, 5, 0, 0, {1, 5, 2, 4, 3, 6}},
        {"linhas 5 a 2 pela coluna 1", GradeFlex::TextoDecrescente, 5, 2, 1, 1, {1, 4, 5, 2, 3, 6}},
    };
    // The grid is rebuilt for each case, since setRows(1) drops the previous case's rows.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        g.setCols(2);
        g.setRows(1);
        for (int i = 0; i < linhas.size(); ++i) {
            g.AddItem(linhas[i]);
            g.setRowData(i + 1, i + 1);
        }
        g.setTextMatrix(0, 0, "título");
        g.setRow(k.row);
        g.setCol(k.col);
        g.setRowSel(k.rowSel);
        g.setColSel(k.colSel);
        g.setSort(k.tipo);
        QList<int> ordem;
        for (int r = 1; r < g.Rows(); ++r) ordem << g.RowData(r);
        EXPECT_EQ(ordem, k.ordem);
        // Each row's text must still match its RowData, which shows the cells moved with their
        // row.
        for (int r = 1; r < g.Rows(); ++r) EXPECT_EQ(g.TextMatrix(r, 0) + "\t" + g.TextMatrix(r, 1), linhas[g.RowData(r) - 1]);
        EXPECT_EQ(g.TextMatrix(0, 0), "título");
        // Row keeps the number set before the sort, even when that number was above RowSel.
        EXPECT_EQ(g.Row(), k.row);
        EXPECT_EQ(g.currentIndex(), g.model()->index(k.row - 1, k.col));
    }
}

// The title row's lines as drawn: the four edges of the middle section, away from its text.
struct CasoLinhasFixas {
    const char* nome;
    bool define;  // false: a grid never told, as every grid but the search's
    QColor cor;
    int linhas;
    // Each edge, top, bottom, left, right: 'L' the line colour, 'C' the light one, 'F' the face,
    // '-' anything but the line colour.
    const char* bordas;
};

TEST(GradeLinhasFixas, CorETipoDasLinhasDoTitulo) {
    const QColor cinza(0xC0C0C0);
    // "sem cor" sets an invalid colour, so the expected line colour falls back to the palette's
    // Shadow. "sem definir" never calls the setters and checks only that no edge is drawn in the
    // grey.
    const CasoLinhasFixas casos[] = {
        {"sem definir", false, cinza, GradeFlex::LinhasRebaixadas, "----"},
        {"rebaixadas", true, cinza, GradeFlex::LinhasRebaixadas, "LCLC"},
        {"planas", true, cinza, GradeFlex::LinhasPlanas, "FLFL"},
        {"elevadas", true, Qt::red, GradeFlex::LinhasElevadas, "CLCL"},
        {"nenhuma", true, cinza, GradeFlex::LinhasNenhuma, "FFFF"},
        {"sem cor", true, QColor(), GradeFlex::LinhasPlanas, "FLFL"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        GradeFlex g;
        g.setFormatString("<Um          |<Dois        |<Três        ");
        if (c.define) {
            g.setGridColorFixed(c.cor);
            g.setGridLinesFixed(c.linhas);
            EXPECT_EQ(g.GridColorFixed(), c.cor);
        } else {
            EXPECT_FALSE(g.GridColorFixed().isValid());
        }
        // Left untouched, GridLinesFixed already reads LinhasRebaixadas even though GridColorFixed
        // is invalid.
        EXPECT_EQ(g.GridLinesFixed(), c.linhas);
        g.resize(600, 200);
        g.show();
        QApplication::processEvents();
        QHeaderView* h = g.horizontalHeader();
        // Grabs only the header viewport, so image coordinates match section viewport positions.
        const QImage imagem = h->viewport()->grab().toImage();
        const int x = h->sectionViewportPosition(1), w = h->sectionSize(1), alto = imagem.height();
        ASSERT_GT(w, 10);
        // The middle of section 1's top and bottom edges, then the midpoints of its left and right
        // edges, in the order of the bordas letters.
        const QPoint pontos[] = {{x + w / 2, 0}, {x + w / 2, alto - 1}, {x, alto / 2}, {x + w - 1, alto / 2}};
        const QColor linha = c.cor.isValid() ? c.cor : h->palette().color(QPalette::Shadow);
        for (int i = 0; i < 4; ++i) {
            const QRgb visto = imagem.pixel(pontos[i]);
            SCOPED_TRACE(testing::Message() << "edge " << i << " " << QColor(visto).name().toStdString());
            switch (c.bordas[i]) {
            case 'L': EXPECT_EQ(visto, linha.rgb()); break;
            case 'C': EXPECT_EQ(visto, h->palette().color(QPalette::Light).rgb()); break;
            case 'F': EXPECT_EQ(visto, h->palette().color(QPalette::Button).rgb()); break;
            default: EXPECT_NE(visto, linha.rgb()); break;
            }
        }
    }
}

// Counts the focus rectangles the grid's cells ask the style for.
class EstiloContaFoco : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        if (e == PE_FrameFocusRect) ++focos;
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
    // Mutable because drawPrimitive is const; the counter lives on the style instance installed on
    // the grid.
    mutable int focos = 0;
};

TEST(GradeFocusRect, CelulaCorrenteSemRetanguloQuandoDesligado) {
    for (bool ligado : {true, false}) {
        SCOPED_TRACE(ligado);
        GradeFlex g;
        EXPECT_TRUE(g.FocusRect());
        // QProxyStyle owns the Fusion base style. The proxy itself gets the grid as its parent
        // because setStyle does not take ownership.
        auto* estilo = new EstiloContaFoco(QStyleFactory::create(QStringLiteral("Fusion")));
        estilo->setParent(&g);
        g.setStyle(estilo);
        g.setFormatString("<Um     |<Dois   ");
        g.setRows(3);
        g.setTextMatrix(1, 0, "a");
        g.setFocusRect(ligado);
        EXPECT_EQ(g.FocusRect(), ligado);
        g.resize(300, 150);
        g.show();
        esperaAtiva(&g);
        g.setFocus();
        g.setRow(1);
        g.setCol(0);
        // Zeroed right before the grab, so only the viewport paint the grab causes is counted.
        estilo->focos = 0;
        g.viewport()->grab();
        // Any focus rectangle requested means FocusRect is on; none at all means it is off.
        EXPECT_EQ(estilo->focos > 0, ligado);
    }
}

TEST(GradeLinhasFixas, ValorForaDosQuatroEErro380) {
    GradeFlex g;
    g.setGridLinesFixed(GradeFlex::LinhasPlanas);
    // Values outside the four line kinds raise 380 and leave the previous setting in place.
    for (int v : {-1, 4}) EXPECT_EQ(numeroErro([&] { g.setGridLinesFixed(v); }), 380) << v;
    EXPECT_EQ(g.GridLinesFixed(), GradeFlex::LinhasPlanas);
}

}  // namespace
