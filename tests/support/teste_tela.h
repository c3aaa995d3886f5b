#pragma once
#include "support/grade_texto.h"
#include "support/janela_modal.h"
#include "support/teste_processo.h"
#include <QAbstractButton>
#include <QTest>

class GradeFlex;

// What a screen's test stands on: fresh ERP and WMS databases and process-wide state, the
// scripted seam (answers to errors, messages, questions, file choosers and pop-up menus, each
// request recorded), the modal-window helpers, grids read as text, and QTest to drive the
// controls by their names as the operator would.
class TesteDeTela : public TesteDeProcesso {
protected:
    // The control of that name and kind inside `tela`; fails the test (and gives nullptr) without one.
    template <class W = QWidget>
    static W* controle(const QWidget* tela, const char* nome) {
        W* w = tela->findChild<W*>(QLatin1String(nome));
        if (!w) ADD_FAILURE() << "no control " << nome << " in " << tela->objectName().toStdString();
        return w;
    }
    // A left click on the named button (only an enabled one reacts, as on the screen).
    static void clica(const QWidget* tela, const char* nome) {
        if (auto* b = controle<QAbstractButton>(tela, nome)) QTest::mouseClick(b, Qt::LeftButton);
    }
    // Types into the named control, key by key, after giving it the focus.
    static void digita(const QWidget* tela, const char* nome, const QString& texto) {
        if (QWidget* w = controle(tela, nome)) {
            w->setFocus();
            QTest::keyClicks(w, texto);
        }
    }
    // A click on cell (r, c) of a grid, r counted from the title row 0 as the routines count.
    static void clicaCelula(GradeFlex& grade, int r, int c, Qt::MouseButton botao = Qt::LeftButton);
};
