/*
 * Tests the grid and list helpers: copying and clearing a GradeFlex; reading, marking and
 * single-selecting ListaSelecao items; and filling a list from an SQL query. Each fixture holds an
 * InteracaoRoteirizada, which records what the routines ask of the operator, so the tests check
 * both results and messages. CarregaListaBase fills tables in the test ERP database, connects, and
 * resets global state before and after each test. The last SQL text kept in G() lets the tests
 * compare the exact commands built.
 */
#include "platform/ui/grade_flex.h"
#include "platform/ui/lista_selecao.h"
#include "shared/conexao_banco.h"
#include "shared/estado.h"
#include "shared/ui/listas_grades.h"
#include "support/bases_teste.h"
#include "support/interacao_roteirizada.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// --- grid routines ---

class RotinasGrade : public ::testing::Test {
protected:
    // Rows of Tab-separated cells, the first one the titles.
    void monta(const QStringList& linhas) {
        // The column count comes from the title line, and setRows(1) keeps just the title row, so
        // each AddItem appends a data row after it.
        g.setCols(int(linhas.front().split('\t').size()));
        g.setRows(1);
        // -1 is a non-zero width; the hidden-column cases hide a column by setting its width to 0.
        for (int c = 0; c < g.Cols(); ++c) g.setColWidth(c, -1);
        for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(0, c, linhas.front().split('\t')[c]);
        for (int i = 1; i < linhas.size(); ++i) g.AddItem(linhas[i]);
    }
    QString copia() {
        // The clipboard is preset, so a copy that wrote nothing would come back as "antigo".
        QGuiApplication::clipboard()->setText(QStringLiteral("antigo"));
        CopiaGrid(g);
        return QGuiApplication::clipboard()->text();
    }

    InteracaoRoteirizada ui;
    GradeFlex g;
};

TEST_F(RotinasGrade, CopiaGridTresColunasVisiveis) {
    monta({"Filial\tCódigo\tDescrição", "001\t000123\tPARAFUSO", "002\t000456\tPORCA"});
    // Cells are joined by Tab and rows by CRLF, with no line break after the last row. One
    // information message follows.
    EXPECT_EQ(copia(), "Filial\tCódigo\tDescrição\r\n001\t000123\tPARAFUSO\r\n002\t000456\tPORCA");
    ASSERT_EQ(ui.quantos(Pedido::Mensagem), 1);
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->texto, "Os dados foram copiados para memória!");
    EXPECT_EQ(ui.ultimo(Pedido::Mensagem)->icone, IconeMensagem::Informacao);
}

TEST_F(RotinasGrade, CopiaGridDeixaDeForaAsColunasOcultas) {
    struct Caso {
        const char* nome;
        QList<int> ocultas;
        QString esperado;
    };
    const QList<Caso> casos{
        {"oculta no meio", {1}, "A\tC\r\na1\tc1\r\na2\tc2"},
        {"oculta a primeira", {0}, "B\tC\r\nb1\tc1\r\nb2\tc2"},
        // The last visible cell keeps its Tab when the grid's last column is the hidden one.
        {"oculta a ultima", {2}, "A\tB\t\r\na1\tb1\t\r\na2\tb2\t"},
        {"todas ocultas", {0, 1, 2}, "\r\n\r\n"},
    };
    for (const Caso& caso : casos) {
        monta({"A\tB\tC", "a1\tb1\tc1", "a2\tb2\tc2"});
        for (int c : caso.ocultas) g.setColWidth(c, 0);
        EXPECT_EQ(copia(), caso.esperado) << caso.nome;
    }
}

TEST_F(RotinasGrade, CopiaGridSoOTituloNaoTemQuebraNoFim) {
    monta({"A\tB"});
    EXPECT_EQ(copia(), "A\tB");
}

TEST_F(RotinasGrade, CopiaGridCedeVezAoLacoDeMensagens) {
    monta({"A\tB", "1\t2"});
    bool rodou = false;
    // This zero-delay timer can only fire if CopiaGrid yields to the event loop.
    QTimer::singleShot(0, [&] { rodou = true; });
    copia();
    EXPECT_TRUE(rodou) << "events waiting are handled while the grid is copied";
}

TEST_F(RotinasGrade, LimpaGridDeQuinhentasLinhasDeixaTituloEUmaLinhaVazia) {
    g.setFormatString(">Filial|>Código|<Descrição");
    for (int i = 0; i < 500; ++i) g.AddItem(QStringLiteral("%1\t%2\tX").arg(i).arg(i * 2));
    // 502 rows: the format string gives the title row plus one empty row, and the 500 AddItem
    // calls add the rest.
    ASSERT_EQ(g.Rows(), 502);
    // Row 1 gets a colour, a picture and row data, and the current row is moved to 400, so the
    // check below shows that all of them are reset.
    for (int c = 0; c < 3; ++c) g.setCellBackColor(1, c, kit::cor(0x00C0C0FF));
    g.setCellPicture(1, 0, FiguraLinha(FiguraMarcada));
    g.setRowData(1, 1);
    g.setRow(400);

    LimpaGrid(g);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 0), "Filial");
    EXPECT_EQ(g.TextMatrix(0, 2), "Descrição");
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(g.TextMatrix(1, c), "") << c;
        EXPECT_FALSE(g.CellBackColor(1, c).isValid()) << "the empty row is a fresh one, without the old colours";
    }
    EXPECT_EQ(g.IdFigura(1, 0), 0);
    EXPECT_EQ(g.RowData(1), 0);
    EXPECT_EQ(g.Row(), 1);
    // The model counts only the one empty data row, not the titles.
    EXPECT_EQ(g.model()->rowCount(), 1);

    g.setRows(1);
    LimpaGrid(g);
    EXPECT_EQ(g.Rows(), 2) << "a grid of the titles alone gets its empty row";
}

// --- list routines ---

class RotinasLista : public ::testing::Test {
protected:
    void carrega(const QList<qint32>& dados) {
        for (qint32 d : dados) {
            // Each item shows "item N" and carries N as its item data; NewIndex is used as the
            // index of the item just added.
            l.AddItem(QStringLiteral("item %1").arg(d));
            l.setItemData(l.NewIndex(), d);
        }
    }
    QList<bool> selecionados() const {
        QList<bool> s;
        for (int i = 0; i < l.ListCount(); ++i) s << l.Selected(i);
        return s;
    }
    ListaSelecao l;
};

// In both styles, ListaSelecionados lists the data of the selected items in list order. With false
// the list is wrapped as "(10,-5)"; with true it is bare. It returns empty text when nothing is
// selected.
TEST_F(RotinasLista, ListaSelecionadosNasDuasFormas) {
    for (int estilo : {ListaSelecao::EstiloPadrao, ListaSelecao::EstiloCaixaMarcacao}) {
        l.Clear();
        l.setStyle(estilo);
        l.setMultiSelect(ListaSelecao::SelecaoSimples);
        EXPECT_EQ(ListaSelecionados(l, false), "") << "empty list";
        carrega({10, 20, -5, 7});
        EXPECT_EQ(ListaSelecionados(l, false), "") << "nothing selected";
        EXPECT_EQ(ListaSelecionados(l, true), "");
        l.setSelected(2, true);
        EXPECT_EQ(ListaSelecionados(l, false), "(-5)");
        l.setSelected(0, true);
        EXPECT_EQ(ListaSelecionados(l, false), "(10,-5)") << "list order, not selection order";
        EXPECT_EQ(ListaSelecionados(l, true), "10,-5");
    }
}

TEST_F(RotinasLista, MarcaTodosMarcaEDesmarca) {
    l.setStyle(ListaSelecao::EstiloCaixaMarcacao);
    carrega({1, 2, 3});
    l.setSelected(1, true);
    // MarcaTodos sets every item to the given state, whatever it held before.
    MarcaTodos(l, true);
    EXPECT_EQ(selecionados(), QList<bool>({true, true, true}));
    MarcaTodos(l, false);
    EXPECT_EQ(selecionados(), QList<bool>({false, false, false}));
}

TEST_F(RotinasLista, SelecaoUnicaMantemOsDeMesmoDado) {
    l.setStyle(ListaSelecao::EstiloCaixaMarcacao);
    // Data 5, 8, 5, 9, 5. All are marked, then item 4 is unmarked. SelecaoUnica on item 2 keeps
    // items 0 and 2 (data 5) and unmarks 8 and 9; item 4 stays unmarked.
    carrega({5, 8, 5, 9, 5});
    MarcaTodos(l, true);
    l.setSelected(4, false);
    SelecaoUnica(l, 2);
    EXPECT_EQ(selecionados(), QList<bool>({true, false, true, false, false}))
        << "an unselected item of the same data stays as it was";
    EXPECT_EQ(ListaSelecionados(l, false), "(5,5)");
}

// The branch list of the address screen: each click keeps only the clicked branch's items.
TEST_F(RotinasLista, SelecaoUnicaNoCliqueDeixaUmaFilial) {
    l.setStyle(ListaSelecao::EstiloCaixaMarcacao);
    carrega({1, 2, 3});
    // Each click runs SelecaoUnica on the clicked index.
    QObject::connect(&l, &ListaSelecao::Click, [&] { SelecaoUnica(l, qint16(l.ListIndex())); });
    l.resize(200, 200);
    l.show();
    QApplication::processEvents();
    const auto clica = [&](int i) {
        const QPoint p = l.visualItemRect(l.item(i)).center();
        // A press and release at the item's centre on the viewport, the widget that handles an
        // item view's mouse input.
        QMouseEvent a(QEvent::MouseButtonPress, p, l.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(l.viewport(), &a);
        QMouseEvent s(QEvent::MouseButtonRelease, p, l.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(l.viewport(), &s);
    };
    clica(0);
    clica(2);
    EXPECT_EQ(selecionados(), QList<bool>({false, false, true}));
    EXPECT_EQ(ListaSelecionados(l, false), "(3)");
    // A second click on the only marked item unmarks it, leaving nothing selected.
    clica(2);
    EXPECT_EQ(ListaSelecionados(l, false), "");
}

// --- CarregaLista on a real ERP stand-in ---

class CarregaListaBase : public TesteComBases {
protected:
    void SetUp() override {
        TesteComBases::SetUp();
        ReiniciaEstado();
        // Branch 1 "CD NORTE" exists under companies 1 and 2, so DISTINCT collapses it. CD_PRT is
        // text, and '07' is expected to become item data 7.
        executaErp(
            "INSERT INTO PRC_FILIAL (CD_EMP, CD_FILIAL, NM_FANT, FILIAL_MTZ, FLAG_OPERADOR_LOG) VALUES"
            " (1, 1, 'CD NORTE', 1, 0), (1, 2, 'LOJA CENTRO', 0, 0), (1, 3, 'OPERADOR SUL', 0, 1),"
            " (2, 1, 'CD NORTE', 1, 0), (2, 4, 'LOJA 4', 0, 0);"
            "CREATE TABLE T_RUA (DS_PRT TEXT, CD_PRT TEXT);"
            "INSERT INTO T_RUA VALUES ('RUA B', '07'), ('RUA A', '12'), ('RUA C', '3');");
        ASSERT_TRUE(ConectaErp());
        l.setStyle(ListaSelecao::EstiloCaixaMarcacao);  // as the screens' lists
    }
    void TearDown() override {
        ReiniciaEstado();
        TesteComBases::TearDown();
    }
    // Each item reads as "text=data", followed by "*" when it is selected.
    QStringList itens() const {
        QStringList s;
        for (int i = 0; i < l.ListCount(); ++i)
            s << QStringLiteral("%1=%2%3").arg(l.List(i)).arg(l.ItemData(i)).arg(l.Selected(i) ? "*" : "");
        return s;
    }

    InteracaoRoteirizada ui;
    ListaSelecao l;
};

TEST_F(CarregaListaBase, MontaOComandoELeAsLinhasNaOrdem) {
    struct Caso {
        QString tabela, texto, valor, criterio, ordem;
        bool selecionado;
        QString sql;
        QStringList esperado;
    };
    // The command is "Select DISTINCT text[,value] From table". " Where criterio" is added only
    // when the criterion is non-empty and " Order By ordem" only when the order is non-empty. With
    // no value column, the shown column also gives the item data. Company 9 has no rows and leaves
    // the list empty.
    const QList<Caso> casos{
        {"PRC_FILIAL", "NM_FANT", "CD_FILIAL", "FILIAL_MTZ = 1 OR FLAG_OPERADOR_LOG = 1 ", "", false,
         "Select DISTINCT NM_FANT,CD_FILIAL From PRC_FILIAL Where FILIAL_MTZ = 1 OR FLAG_OPERADOR_LOG = 1 ",
         {"CD NORTE=1", "OPERADOR SUL=3"}},  // two companies' "CD NORTE" come once
        {"T_RUA", "DS_PRT", "CD_PRT", "", "DS_PRT", true, "Select DISTINCT DS_PRT,CD_PRT From T_RUA Order By DS_PRT",
         {"RUA A=12*", "RUA B=7*", "RUA C=3*"}},
        {"PRC_FILIAL", "CD_FILIAL", "", "CD_EMP = 1", "CD_FILIAL DESC", true,
         "Select DISTINCT CD_FILIAL From PRC_FILIAL Where CD_EMP = 1 Order By CD_FILIAL DESC", {"3=3*", "2=2*", "1=1*"}},
        {"PRC_FILIAL", "NM_FANT", "CD_FILIAL", "CD_EMP = 9", "", true,
         "Select DISTINCT NM_FANT,CD_FILIAL From PRC_FILIAL Where CD_EMP = 9", {}},
    };
    for (const Caso& c : casos) {
        // A stale item is added before each call to show that CarregaLista clears the list first.
        l.AddItem("velho");
        CarregaLista(l, c.tabela, c.texto, c.valor, c.criterio, c.ordem, c.selecionado);
        EXPECT_EQ(G().UltimoSQL, c.sql);
        EXPECT_EQ(itens(), c.esperado) << c.sql.toStdString();
    }
    EXPECT_EQ(ui.pedidos.size(), 0u) << "nothing is asked of the operator";
}

// A failing query comes out as db::ErroBanco. The SQL is still recorded and the list is already
// emptied, and the routine shows no error itself.
TEST_F(CarregaListaBase, ErrosChegamAoChamador) {
    l.AddItem("velho");
    try {
        CarregaLista(l, "NAO_EXISTE", "A", "", "", "", false);
        ADD_FAILURE() << "no error";
    } catch (const db::ErroBanco&) {
    }
    EXPECT_EQ(G().UltimoSQL, "Select DISTINCT A From NAO_EXISTE");
    EXPECT_EQ(l.ListCount(), 0) << "the list is emptied before the query";
    EXPECT_EQ(ui.quantos(Pedido::Erro), 0) << "the caller's handler reports it, not the routine";

    // A shown column that is not a number cannot be the item data.
    try {
        CarregaLista(l, "T_RUA", "DS_PRT", "", "", "", false);
        ADD_FAILURE() << "no error";
    } catch (const db::ErroBanco& e) {
        // A text column used as item data is expected to fail with error number 13.
        EXPECT_EQ(e.numero(), 13);
    }
}

}  // namespace
