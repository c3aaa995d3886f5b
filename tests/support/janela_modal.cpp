#include "support/janela_modal.h"
#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Polls for the window `procura` finds, runs `acao` on it once, then checks that it has gone.
// `ativa`: the window is made active first, and `acao` waits until it is (on a busy machine the
// window system's activation comes well after the window shows; focus moves and key presses need it).
void quandoAberta(std::function<QWidget*()> procura, std::function<void(QWidget*)> acao, const char* oque, bool ativa) {
    auto* t = new QTimer;
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(t, &QTimer::timeout, [t, tentativas, procura, acao, oque, ativa] {
        QWidget* m = procura();
        if (!m && ++*tentativas < 1000) return;
        t->stop();
        t->deleteLater();
        if (!m) {
            ADD_FAILURE() << "no " << oque << " opened";
            return;
        }
        if (ativa) esperaAtiva(m);
        acao(m);
        QTimer::singleShot(3000, [p = QPointer<QWidget>(m), oque] {
            if (p && p->isVisible()) {
                ADD_FAILURE() << "the " << oque << " stayed open";
                p->close();
            }
        });
    });
    t->start(5);
}

}  // namespace

void esperaAtiva(QWidget* janela) {
    janela->activateWindow();
    if (!QTest::qWaitForWindowActive(janela, 30000)) ADD_FAILURE() << "the window never became active";
}

void quandoModal(std::function<void(QWidget*)> acao) {
    quandoAberta([] { return QApplication::activeModalWidget(); }, std::move(acao), "modal window", true);
}

void quandoMenu(std::function<void(QMenu*)> acao) {
    quandoAberta(
        []() -> QWidget* {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return m && m->isVisible() ? m : nullptr;
        },
        [acao](QWidget* w) { acao(static_cast<QMenu*>(w)); }, "pop-up menu", false);
}

void espera(int ms) {
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}
