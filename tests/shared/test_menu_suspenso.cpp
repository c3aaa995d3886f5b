// The pop-up menu of the interaction seam: answered from a script in tests, by a real menu in the
// program.
#include "shared/interacao.h"
#include "shared/ui/interacao_widgets.h"
#include "support/interacao_roteirizada.h"
#include "support/janela_modal.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using Pedido = InteracaoRoteirizada::Pedido;

namespace {

// The three menu entries reused by the cases below.
const QStringList Entradas = {QStringLiteral("Inativar endereço"), QStringLiteral("Ativar endereço"),
                              QStringLiteral("Integra estoque do produto no WMS Zelvo")};

// Scripted answers are given in order; once the script runs out, each menu counts as dismissed
// (-1). Every call is recorded with its entries.
TEST(MenuRoteirizado, RespondeNaOrdemERegistraAsEntradas) {
    InteracaoRoteirizada ui;
    ui.respostasMenu = {2, -1};
    EXPECT_EQ(interacao().mostraMenu(Entradas), 2);
    EXPECT_EQ(interacao().mostraMenu(Entradas.mid(0, 1)), -1) << "a scripted dismissal";
    EXPECT_EQ(interacao().mostraMenu(Entradas), -1) << "past the script the menu is dismissed";
    ASSERT_EQ(ui.quantos(Pedido::Menu), 3);
    EXPECT_EQ(ui.pedidos[0].entradas, Entradas);
    EXPECT_EQ(ui.pedidos[1].entradas, QStringList{QStringLiteral("Inativar endereço")});
}

TEST(MenuComComandos, DevolveOComandoDaEntradaOuZero) {
    InteracaoRoteirizada ui;
    const QList<EntradaMenu> menu = {{2, QStringLiteral("Ativar endereço")}, {7, QStringLiteral("Outra")}};
    ui.respostasMenu = {1, 0, -1, 5};
    // EscolhaMenu turns the chosen index into that entry's command: answer 1 gives 7, and answer 0
    // gives 2. A dismissal (-1) and an index past the entries (5) both give 0.
    EXPECT_EQ(EscolhaMenu(menu), 7);
    EXPECT_EQ(EscolhaMenu(menu), 2);
    EXPECT_EQ(EscolhaMenu(menu), 0) << "dismissed";
    EXPECT_EQ(EscolhaMenu(menu), 0) << "an answer past the entries chooses nothing";
    ASSERT_EQ(ui.quantos(Pedido::Menu), 4);
    EXPECT_EQ(ui.ultimo(Pedido::Menu)->entradas, (QStringList{QStringLiteral("Ativar endereço"), QStringLiteral("Outra")}));
}

// No interaction object is created in this test, and the menu is expected to return -1.
TEST(MenuSemInteracao, NinguemEscolhe) { EXPECT_EQ(interacao().mostraMenu(Entradas), -1); }

// The real menu, driven the operator's ways from inside its own loop.
TEST(MenuReal, EscolhaPeloTecladoPeloMouseOuDesistencia) {
    InteracaoWidgets ui;
    struct Caso {
        const char* como;
        std::function<void(QMenu*)> acao;
        int esperado;
    };
    const Caso casos[] = {
        {"Down Down Return", [](QMenu* m) {
             QTest::keyClick(m, Qt::Key_Down);
             QTest::keyClick(m, Qt::Key_Down);
             QTest::keyClick(m, Qt::Key_Return);
         }, 1},
        {"click on the third", [](QMenu* m) {
             QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(m->actions().at(2)).center());
         }, 2},
        {"Escape", [](QMenu* m) { QTest::keyClick(m, Qt::Key_Escape); }, -1},
        {"closed", [](QMenu* m) { m->close(); }, -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        QStringList mostradas;
        bool ocupada = false;
        // The callback gets the open menu inside its own loop. It records the entries and the busy
        // state, then acts as the operator would.
        quandoMenu([&](QMenu* m) {
            for (const QAction* a : m->actions()) mostradas << a->text();
            ocupada = ui.ocupada();
            c.acao(m);
        });
        // Two Downs land on the second entry, index 1, because the first Down selects the first
        // entry.
        EXPECT_EQ(ui.mostraMenu(Entradas), c.esperado);
        EXPECT_EQ(mostradas, Entradas);
        EXPECT_TRUE(ocupada) << "the seam is busy while the menu is open";
        EXPECT_FALSE(ui.ocupada());
        // No pop-up may be left open once mostraMenu returns.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

}  // namespace
