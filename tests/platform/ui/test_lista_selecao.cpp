/*
 * Exercises ListaSelecao through its index-and-data interface. Items carry an integer datum, an
 * index out of range raises db::ErroBanco, and selection follows single, simple or extended modes.
 * In the check-box style a click anywhere on an item, or the space key, toggles its mark, and
 * marks stay apart from the single-selection highlight. The Lista fixture loads items through
 * AddItem and NewIndex, and shows the widget only when a case needs real item rectangles for mouse
 * events.
 */
#include "platform/db/erro_banco.h"
#include "platform/ui/lista_selecao.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Sends a full left press and release, with the global point mapped from the widget, so handlers
// that act on release see a complete click.
void clica(QWidget* w, QPoint p) {
    QMouseEvent aperta(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &solta);
}

class Lista : public ::testing::Test {
protected:
    // NewIndex is the index of the last item added, so each datum goes to the item just inserted.
    void carrega(std::initializer_list<std::pair<const char*, qint32>> itens) {
        for (const auto& [texto, dado] : itens) {
            l.AddItem(QString::fromUtf8(texto));
            l.setItemData(l.NewIndex(), dado);
        }
    }
    void mostra() {
        // Item rectangles exist only once the list is shown and laid out, and the mouse tests need
        // them.
        l.resize(200, 300);
        l.show();
        QApplication::processEvents();
    }
    QPoint centro(int i) { return l.visualItemRect(l.item(i)).center(); }

    ListaSelecao l;
};

TEST_F(Lista, ItensComDadoEIndice) {
    carrega({{"Loja A", 10}, {"Loja B", -2}});
    // The second argument inserts at index 0, so the earlier items move to 1 and 2 and NewIndex
    // reports 0.
    l.AddItem("Primeira", 0);
    EXPECT_EQ(l.NewIndex(), 0);
    ASSERT_EQ(l.ListCount(), 3);
    EXPECT_EQ(l.List(0), "Primeira");
    EXPECT_EQ(l.ItemData(0), 0);
    EXPECT_EQ(l.ItemData(1), 10);
    EXPECT_EQ(l.ItemData(2), -2);
    EXPECT_EQ(l.ListIndex(), -1);
    l.setListIndex(2);
    EXPECT_EQ(l.Text(), "Loja B");
    l.RemoveItem(0);
    EXPECT_EQ(l.List(0), "Loja A");
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    // Clearing also resets NewIndex to -1, the value it has when no item has been added.
    EXPECT_EQ(l.NewIndex(), -1);
}

TEST_F(Lista, IndiceInvalidoEErro381) {
    carrega({{"a", 1}});
    // Both -1 and 1 are out of range for a one-item list, and each must throw rather than return a
    // value.
    for (int i : {-1, 1}) {
        try {
            l.ItemData(i);
            ADD_FAILURE() << i;
        } catch (const db::ErroBanco& e) {
            EXPECT_EQ(e.numero(), 381);
        }
    }
}

TEST_F(Lista, SelecaoUnicaEMultipla) {
    carrega({{"a", 1}, {"b", 2}, {"c", 3}});
    l.setSelected(0, true);
    l.setSelected(2, true);
    EXPECT_FALSE(l.Selected(0)) << "a single-selection list keeps one item";
    EXPECT_TRUE(l.Selected(2));
    EXPECT_EQ(l.ListIndex(), 2);

    // Both multi-selection modes must hold two items at once and release them one by one.
    for (int modo : {ListaSelecao::SelecaoSimples, ListaSelecao::SelecaoEstendida}) {
        l.setMultiSelect(modo);
        l.setSelected(0, true);
        l.setSelected(2, true);
        EXPECT_TRUE(l.Selected(0)) << modo;
        EXPECT_TRUE(l.Selected(2)) << modo;
        EXPECT_EQ(l.SelCount(), 2) << modo;
        l.setSelected(0, false);
        l.setSelected(2, false);
        EXPECT_EQ(l.SelCount(), 0) << modo;
    }
}

TEST_F(Lista, CaixaDeMarcacaoAlternaComCliqueEmQualquerPontoDoItem) {
    l.setStyle(ListaSelecao::EstiloCaixaMarcacao);
    carrega({{"a", 1}, {"b", 2}, {"c", 3}});
    mostra();
    QStringList eventos;
    // Records events in order and reads the selection when Click fires, to show that ItemCheck
    // comes before Click and that Click already sees the new state.
    QObject::connect(&l, &ListaSelecao::ItemCheck, [&](int i) { eventos << QStringLiteral("check %1").arg(i); });
    QObject::connect(&l, &ListaSelecao::Click, [&] { eventos << QStringLiteral("click %1 %2").arg(l.ListIndex()).arg(l.Selected(l.ListIndex())); });

    QPoint texto = centro(1);
    texto.setX(l.visualItemRect(l.item(1)).right() - 5);  // on the text, far from the box
    clica(l.viewport(), texto);
    EXPECT_TRUE(l.Selected(1));
    EXPECT_EQ(l.item(1)->checkState(), Qt::Checked);
    clica(l.viewport(), texto);
    EXPECT_FALSE(l.Selected(1));
    EXPECT_EQ(eventos, QStringList({"check 1", "click 1 1", "check 1", "click 1 0"}));

    QKeyEvent espaco(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&l, &espaco);
    // Space toggles the current item, which the clicks left at 1, back to selected.
    EXPECT_TRUE(l.Selected(1));

    l.setSelected(0, true);
    l.setSelected(2, true);
    EXPECT_EQ(l.SelCount(), 3) << "marks are independent of the single-selection highlight";
}

TEST_F(Lista, TrocaDeEstiloMantemOsSelecionados) {
    l.setMultiSelect(ListaSelecao::SelecaoSimples);
    carrega({{"a", 1}, {"b", 2}, {"c", 3}});
    l.setSelected(0, true);
    l.setSelected(2, true);
    // Switching style turns each selected item into a checked one and back again, so the selection
    // count survives both switches.
    l.setStyle(ListaSelecao::EstiloCaixaMarcacao);
    EXPECT_TRUE(l.Selected(0));
    EXPECT_FALSE(l.Selected(1));
    EXPECT_TRUE(l.Selected(2));
    l.setStyle(ListaSelecao::EstiloPadrao);
    EXPECT_EQ(l.SelCount(), 2);
    EXPECT_TRUE(l.Selected(2));
}

}  // namespace
