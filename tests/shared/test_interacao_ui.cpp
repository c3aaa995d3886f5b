/*
 * Tests the keyboard, focus, selection, window-position and progress helpers against real Qt
 * widgets, using synthetic key and mouse events. The JanelaTeste fixture builds a shown window
 * with two line edits, a multi-line box and a button, and puts the focus on the first field. Its
 * digita helper sends a press and a release to whichever control holds the focus, so a key travels
 * the way the keyboard would send it. Table-driven cases check pure key translation; the rest
 * check what the routines do to focus, text, palette, position and the event loop.
 */
#include "shared/interacao.h"
#include "shared/ui/interacao_ui.h"
#include "support/janela_modal.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A data-entry window: two fields and a multi-line box, shown and active.
class JanelaTeste : public ::testing::Test {
protected:
    void SetUp() override {
        auto* l = new QVBoxLayout(&janela);
        l->addWidget(campo1 = new QLineEdit);
        l->addWidget(campo2 = new QLineEdit);
        l->addWidget(caixa = new QPlainTextEdit);
        l->addWidget(botao = new QPushButton(QStringLiteral("OK")));
        janela.show();
        esperaAtiva(&janela);
        campo1->setFocus();
        // Pending show and focus events are handled here, so every test starts with campo1 really
        // focused.
        QCoreApplication::processEvents();
    }
    // Types as the keyboard would: the key goes to the focused control.
    void digita(Qt::Key tecla, const QString& texto) {
        // ASSERT_NE inside a void helper returns only from digita, not from the test that called
        // it.
        QWidget* alvo = janela.focusWidget();
        ASSERT_NE(alvo, nullptr);
        // The text argument carries the character; QLineEdit inserts the event's text, so a key
        // code alone would type nothing.
        QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &press);
        QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
        QCoreApplication::sendEvent(alvo, &release);
        QCoreApplication::processEvents();
    }
    QWidget janela;
    QLineEdit* campo1;
    QLineEdit* campo2;
    QPlainTextEdit* caixa;
    QPushButton* botao;
};

// Mode 0 upper-cases letters, accented ones too (ç gives Ç), and leaves digits and control codes
// such as 8 unchanged. Mode 1 lower-cases. Modes 2 and -1 leave the key as it came.
TEST(TrataTecla, CaixaPorModo) {
    struct Caso {
        int tecla, modo, esperado;
    };
    const Caso casos[] = {
        {'a', 0, 'A'}, {'A', 0, 'A'}, {u'ç', 0, u'Ç'}, {'1', 0, '1'}, {8, 0, 8},
        {'A', 1, 'a'}, {u'Ã', 1, u'ã'}, {'a', 2, 'a'}, {'A', -1, 'A'},
    };
    for (const auto& c : casos) {
        int k = c.tecla;
        // TrataTecla rewrites the key in place through its reference argument.
        TrataTecla(k, c.modo);
        EXPECT_EQ(k, c.esperado) << c.tecla << " modo " << c.modo;
    }
}

TEST_F(JanelaTeste, EnterViraTabEESomeDaTecla) {
    // 13 is the Enter code. Given a window, TrataTecla moves the focus on and sets the key to 0,
    // so nothing else handles it.
    int k = 13;
    TrataTecla(k, 0, &janela);
    EXPECT_EQ(k, 0);
    // The focus is checked only after pending events run, because the move may be delivered
    // through the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), campo2);
}

TEST_F(JanelaTeste, FiltroDaJanelaMaiusculasEEnterComoTab) {
    // The filter is parented to the window, which owns it and deletes it; no explicit delete is
    // needed.
    new FiltroTrataTecla(&janela);
    digita(Qt::Key_A, QStringLiteral("a"));
    digita(Qt::Key_Ccedilla, QStringLiteral("ç"));
    EXPECT_EQ(campo1->text(), "AÇ");
    digita(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(janela.focusWidget(), campo2);
    EXPECT_EQ(campo1->text(), "AÇ") << "Enter inserts nothing";
    digita(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(janela.focusWidget(), caixa);
    // In the multi-line box the letter is still upper-cased, and the Enter that follows only moves
    // the focus to the button.
    digita(Qt::Key_B, QStringLiteral("b"));
    digita(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(caixa->toPlainText(), "B") << "no line break, no tab in the multi-line box";
    EXPECT_EQ(janela.focusWidget(), botao);
}

// A key sent to a field in another window keeps its lower case. This shows the filter on janela
// does not reach other windows, and neither does the filter of a window already destroyed.
TEST_F(JanelaTeste, FiltroSoValeParaSuaJanela) {
    QWidget outra;
    auto* campo = new QLineEdit(&outra);
    outra.show();
    campo->setFocus();
    {
        QWidget efemera;
        new FiltroTrataTecla(&efemera);
    }  // its filter goes with it
    new FiltroTrataTecla(&janela);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(campo, &press);
    EXPECT_EQ(campo->text(), "a");
}

TEST(FiltroTrataTecla, EnterNoBotaoOAperta) {
    // A plain window and a dialog: Qt itself presses a button on Enter only in dialogs.
    QWidget simples;
    QDialog dialogo;
    // The cast gives the initializer list a single element type, QWidget*.
    for (QWidget* janela : {&simples, static_cast<QWidget*>(&dialogo)}) {
        auto* l = new QVBoxLayout(janela);
        auto* campo = new QLineEdit;
        auto* b = new QPushButton(QStringLiteral("Pesquisar"));
        l->addWidget(b);
        // The field comes after the button, so an Enter treated as Tab would have moved the focus
        // off the button; the check below rules that out.
        l->addWidget(campo);
        new FiltroTrataTecla(janela);
        janela->show();
        b->setFocus();
        int cliques = 0;
        QObject::connect(b, &QPushButton::clicked, [&] { ++cliques; });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(b, &press);
        QCoreApplication::processEvents();
        // Exactly one click in the dialog means the filter does not press the button a second time
        // on top of Qt's own default-button handling.
        EXPECT_EQ(cliques, 1) << janela->metaObject()->className();
        EXPECT_EQ(janela->focusWidget(), b) << "the focus stays on the button";
    }
}

TEST_F(JanelaTeste, EnviaTecla) {
    // Code 0x41 with second argument 1 is expected to type a lower-case "a" into the focused
    // campo1.
    EnviaTecla(0x41, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(campo1->text(), "a");
    EnviaTecla(9, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), campo1) << "a key going up moves nothing";
    EnviaTecla(9, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela.focusWidget(), campo2);
    EXPECT_EQ(campo1->text(), "a");
}

// Digits and code 8 pass in both modes. Comma and period pass only when decimals are allowed.
// Everything else becomes 0, including Enter, signs, space and the superscript two.
TEST(FiltraTeclaNumerica, TabelaDeTeclas) {
    struct Caso {
        int tecla;
        bool inteiros, decimais;  // let through with SomenteInteiros non-zero / zero
    };
    const Caso casos[] = {
        {'0', true, true}, {'7', true, true}, {'9', true, true}, {8, true, true},
        {',', false, true}, {'.', false, true},
        {'a', false, false}, {'E', false, false}, {'-', false, false}, {'+', false, false},
        {' ', false, false}, {13, false, false}, {u'²', false, false},
    };
    for (const auto& c : casos) {
        // Each key runs once with SomenteInteiros non-zero and once with it zero, and the expected
        // result is picked per mode.
        for (int somente : {1, 0}) {
            int k = c.tecla;
            FiltraTeclaNumerica(k, somente);
            const bool passa = somente ? c.inteiros : c.decimais;
            EXPECT_EQ(k, passa ? c.tecla : 0) << "tecla " << c.tecla << " SomenteInteiros " << somente;
        }
    }
}

TEST_F(JanelaTeste, SelecionaTextoPintaEFica) {
    const QColor amarelo(255, 255, 128);
    campo1->setText(QStringLiteral("12345"));
    // SelecionaTexto selects the whole text from position 0 and paints the base colour yellow
    // (255, 255, 128).
    SelecionaTexto(campo1);
    EXPECT_EQ(campo1->selectedText(), "12345");
    EXPECT_EQ(campo1->selectionStart(), 0);
    EXPECT_EQ(campo1->palette().color(QPalette::Base), amarelo);
    campo2->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(campo1->palette().color(QPalette::Base), amarelo) << "the colour stays after the focus leaves";

    caixa->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    SelecionaTexto(caixa);
    // QTextCursor::selectedText reports a line break as U+2029, hence the paragraph separator in
    // the expected text.
    EXPECT_EQ(caixa->textCursor().selectedText(), QStringLiteral("linha 1\u2029linha 2"));
    EXPECT_EQ(caixa->palette().color(QPalette::Base), amarelo);

    QLabel rotulo(QStringLiteral("x"));
    const QPalette antes = rotulo.palette();
    SelecionaTexto(&rotulo);
    EXPECT_EQ(rotulo.palette(), antes) << "a control without text selection is left alone";
    // A null control must just return.
    SelecionaTexto(nullptr);
}

// The click that brings the focus keeps the selection; a later click in the box that has the focus
// places the cursor as usual.
TEST_F(JanelaTeste, CliqueQueTrazOFocoMantemASelecao) {
    // The filter runs SelecionaTexto with the focus reason on each FocusIn and returns false, so
    // the box still gets the event. The first click's mouse-reason FocusIn must keep the
    // selection. The second click produces no FocusIn, so the box places the cursor and drops the
    // selection.
    struct AoEntrar : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) SelecionaTexto(static_cast<QWidget*>(o), static_cast<QFocusEvent*>(e)->reason());
            return false;
        }
    } aoEntrar;
    campo2->installEventFilter(&aoEntrar);
    campo2->setText(QStringLiteral("12345"));
    const QPoint meio(campo2->width() / 2, campo2->height() / 2);
    QTest::mouseClick(campo2, Qt::LeftButton, {}, meio);
    ASSERT_TRUE(campo2->hasFocus());
    EXPECT_EQ(campo2->selectedText(), "12345");
    QTest::mouseClick(campo2, Qt::LeftButton, {}, meio);
    EXPECT_FALSE(campo2->hasSelectedText()) << "the box had the focus already";
}

// DefineFoco leaves the focus where it is for a disabled control, a hidden one and nullptr.
TEST_F(JanelaTeste, DefineFocoSoEmControleAtivoEVisivel) {
    campo2->setEnabled(false);
    DefineFoco(campo2);
    EXPECT_EQ(janela.focusWidget(), campo1);
    campo2->setEnabled(true);
    caixa->hide();
    DefineFoco(caixa);
    EXPECT_EQ(janela.focusWidget(), campo1);
    DefineFoco(nullptr);
    DefineFoco(campo2);
    EXPECT_EQ(janela.focusWidget(), campo2);
}

TEST(CentralizaForm, SoNoEstadoNormal) {
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    QWidget w;
    w.resize(300, 100);
    w.move(10, 20);
    CentralizaForm(&w);
    // For example, a 1920×1080 primary screen at (0,0) puts the 300×100 window at (810, 490). The
    // integer division matches the routine's rounding.
    EXPECT_EQ(w.pos(), QPoint(tela.x() + (tela.width() - 300) / 2, tela.y() + (tela.height() - 100) / 2));

    // Minimized and maximized windows keep their position.
    for (auto estado : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        QWidget f;
        f.resize(300, 100);
        f.move(10, 20);
        f.setWindowState(estado);
        CentralizaForm(&f);
        EXPECT_EQ(f.pos(), QPoint(10, 20)) << estado;
    }
}

TEST(AtualizaProgresso, PosicaoMaximoECedeVez) {
    QWidget janela;
    auto* pb = new QProgressBar(&janela);
    // The bar gets the object name PB; AtualizaProgresso receives only the window.
    pb->setObjectName(QStringLiteral("PB"));
    pb->setRange(0, 100);
    pb->setValue(5);

    // A position of 0 or below is ignored: the maximum and value stay at 100 and 5.
    AtualizaProgresso(&janela, 0, 500);
    AtualizaProgresso(&janela, -3, 500);
    EXPECT_EQ(pb->maximum(), 100);
    EXPECT_EQ(pb->value(), 5);

    bool cedeu = false;
    // A zero-delay timer fires only if AtualizaProgresso runs the event loop while it works.
    QTimer::singleShot(0, [&] { cedeu = true; });
    AtualizaProgresso(&janela, 150, 150);
    EXPECT_EQ(pb->maximum(), 150);
    EXPECT_EQ(pb->value(), 150) << "the maximum is raised before the value is set";
    EXPECT_TRUE(cedeu) << "pending events run inside it";

    // The maximum follows the call downward too: from 150 to 20.
    AtualizaProgresso(&janela, 10, 20);
    EXPECT_EQ(pb->maximum(), 20);
    EXPECT_EQ(pb->value(), 10);

    QWidget semBarra;
    // A window without the bar must not fail.
    AtualizaProgresso(&semBarra, 1, 1);
}

TEST(CedeVez, EventosPostadosSempreEOLacoInteiroAIntervalos) {
    CedeVez();
    int postados = 0;
    for (int i = 0; i < 50; ++i) {
        // A queued invokeMethod posts a call event to the application object; CedeVez must run it
        // on the very next call.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ++postados; }, Qt::QueuedConnection);
        CedeVez();
        ASSERT_EQ(postados, i + 1) << "a posted event waits for no interval";
    }
    // A timer is not a posted event: it still fires within a loop that yields.
    bool disparou = false;
    QTimer::singleShot(1, [&] { disparou = true; });
    QElapsedTimer t;
    t.start();
    while (!disparou && t.elapsed() < 2000) CedeVez();
    EXPECT_TRUE(disparou);
    EXPECT_LT(t.elapsed(), 500);
}

}  // namespace
