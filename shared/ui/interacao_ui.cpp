/*
 * Implements the keyboard, focus, centring and progress helpers shared by the system's windows.
 * Keys given as Windows virtual-key codes are turned into Qt key events and posted to the focused
 * widget. TrataTecla changes the case of a character and turns Enter into a posted Tab.
 * FiltroTrataTecla watches every key press of the application, keeps those meant for its window,
 * and rewrites or swallows them through TrataTecla. SelecionaTexto selects a field's text and,
 * after a mouse click, keeps the selection through a short-lived SelecaoAposClique filter that
 * removes itself.
 */
#include "shared/ui/interacao_ui.h"
#include "shared/interacao.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

namespace {

struct TeclaQt {
    int tecla = 0;
    QString texto;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
};

// Windows virtual-key codes as the callers pass them, translated to Qt's keys.
TeclaQt traduzTeclaVirtual(int vk) {
    // Digits keep their code as their text. Codes 0x41 to 0x5A are the letters, with lower-case
    // text, so 0x41 gives Key_A and "a".
    if (vk >= 0x30 && vk <= 0x39) return {Qt::Key_0 + (vk - 0x30), QString(QChar(vk))};
    if (vk >= 0x41 && vk <= 0x5A) return {Qt::Key_A + (vk - 0x41), QString(QChar(vk + 0x20))};
    // Keypad digits map to the ordinary digit keys with KeypadModifier, so 0x65 gives Key_5 and
    // "5".
    if (vk >= 0x60 && vk <= 0x69) return {Qt::Key_0 + (vk - 0x60), QString(QChar('0' + vk - 0x60)), Qt::KeypadModifier};
    // F1 to F12 carry no text.
    if (vk >= 0x70 && vk <= 0x7B) return {Qt::Key_F1 + (vk - 0x70), {}};
    switch (vk) {
    case 0x08: return {Qt::Key_Backspace, QStringLiteral("\b")};
    case 0x09: return {Qt::Key_Tab, QStringLiteral("\t")};
    case 0x0D: return {Qt::Key_Return, QStringLiteral("\r")};
    case 0x10: return {Qt::Key_Shift, {}};
    case 0x11: return {Qt::Key_Control, {}};
    case 0x12: return {Qt::Key_Alt, {}};
    case 0x1B: return {Qt::Key_Escape, QStringLiteral("\x1b")};
    case 0x20: return {Qt::Key_Space, QStringLiteral(" ")};
    case 0x21: return {Qt::Key_PageUp, {}};
    case 0x22: return {Qt::Key_PageDown, {}};
    case 0x23: return {Qt::Key_End, {}};
    case 0x24: return {Qt::Key_Home, {}};
    case 0x25: return {Qt::Key_Left, {}};
    case 0x26: return {Qt::Key_Up, {}};
    case 0x27: return {Qt::Key_Right, {}};
    case 0x28: return {Qt::Key_Down, {}};
    case 0x2D: return {Qt::Key_Insert, {}};
    case 0x2E: return {Qt::Key_Delete, {}};
    // Any other code becomes Key_unknown with no text.
    default: return {Qt::Key_unknown, {}};
    }
}

QWidget* focoDe(QWidget* janela) {
    if (janela) {
        // This is the focused control of the window that holds janela, or janela itself when no
        // control has the focus.
        QWidget* f = janela->window()->focusWidget();
        return f ? f : janela;
    }
    if (QWidget* f = QApplication::focusWidget()) return f;
    // Without janela, it is the application's focus widget, else the active window, which may be
    // null.
    return QApplication::activeWindow();
}

void enviaTeclaPara(QWidget* alvo, int CodigoTecla, int Pressionada) {
    if (!alvo) return;
    const TeclaQt t = traduzTeclaVirtual(CodigoTecla);
    const QEvent::Type tipo = Pressionada ? QEvent::KeyPress : QEvent::KeyRelease;
    // A Tab goes to the window, which moves the focus even from a control that would keep the Tab
    // for itself (a multi-line box), as the system's dialogs always did.
    QWidget* destino = (t.tecla == Qt::Key_Tab && Pressionada) ? alvo->window() : alvo;
    // The event is posted, not sent: it runs later from the event loop, which takes ownership of
    // it. Only a press or only a release is posted, as Pressionada asks.
    QCoreApplication::postEvent(destino, new QKeyEvent(tipo, t.tecla, t.modificadores, t.texto));
}

}  // namespace

void TrataTecla(int& KeyAscii, int Modo, QWidget* janela) {
    // Only codes in the 16-bit range are changed; for example, Modo 0 turns 97 ('a') into 65
    // ('A').
    if (KeyAscii > 0 && KeyAscii <= 0xFFFF) {
        const QChar c(static_cast<char16_t>(KeyAscii));
        if (Modo == 0) KeyAscii = c.toUpper().unicode();
        else if (Modo == 1) KeyAscii = c.toLower().unicode();
    }
    if (KeyAscii == 13) {
        // Enter posts only a Tab press (code 9, down) for the focused control, which goes to its
        // window; no release follows.
        enviaTeclaPara(focoDe(janela), 9, 1);
        KeyAscii = 0;
    }
}

// The target is the application's focus widget, or the active window when no widget has the focus.
void EnviaTecla(int CodigoTecla, int Pressionada) { enviaTeclaPara(focoDe(nullptr), CodigoTecla, Pressionada); }

void FiltraTeclaNumerica(int& KeyAscii, int SomenteInteiros) {
    if (KeyAscii == 8) return;
    if (KeyAscii >= '0' && KeyAscii <= '9') return;
    // For example, '-' becomes 0 in either mode, while ',' passes only when SomenteInteiros is
    // zero.
    if (!SomenteInteiros && (KeyAscii == ',' || KeyAscii == '.')) return;
    KeyAscii = 0;
}

namespace {

// The whole text selected; false for a control without text or selection.
bool selecionaTudo(QWidget* c) {
    if (auto* l = qobject_cast<QLineEdit*>(c)) l->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(c)) s->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(c)) p->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(c)) t->selectAll();
    else if (auto* b = qobject_cast<QComboBox*>(c); b && b->lineEdit()) b->lineEdit()->selectAll();
    else return false;
    return true;
}

// The object name lets SelecionaTexto find a filter already in place, so one control never gets
// two.
const QString NomeSelecaoAposClique = QStringLiteral("SelecaoAposClique");

// The press that gave a box the focus goes on to place the cursor, which drops the selection: the
// box is selected again once that press is over (at its release), unless the operator typed or
// left first.
class SelecaoAposClique : public QObject {
public:
    // The filter is a child of the control, so it is deleted with the control if neither ending
    // event ever comes.
    explicit SelecaoAposClique(QWidget* controle) : QObject(controle), controle_(controle) {
        setObjectName(NomeSelecaoAposClique);
        controle_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            selecionaTudo(controle_);
            termina();
            break;
        case QEvent::FocusOut:
        case QEvent::KeyPress: termina(); break;
        default: break;
        }
        // The filter never consumes an event; the control still gets every press, release and key.
        return false;
    }

private:
    void termina() {
        // It is unparented at once so findChild no longer sees it, and deleted later because this
        // runs inside its own eventFilter.
        controle_->removeEventFilter(this);
        setParent(nullptr);
        deleteLater();
    }

    QWidget* controle_;
};

}  // namespace

void SelecionaTexto(QWidget* Controle, Qt::FocusReason motivo) {
    if (!Controle || !selecionaTudo(Controle)) return;
    // Only a focus the mouse brought needs the filter; a focus given by Tab or by code keeps the
    // selection made above.
    if (motivo == Qt::MouseFocusReason && !Controle->findChild<QObject*>(NomeSelecaoAposClique, Qt::FindDirectChildrenOnly))
        new SelecaoAposClique(Controle);
    QPalette paleta = Controle->palette();
    paleta.setColor(QPalette::Base, QColor(255, 255, 128));  // &H80FFFF
    Controle->setPalette(paleta);
}

void DefineFoco(QWidget* Controle) {
    if (Controle && Controle->isEnabled() && Controle->isVisible()) Controle->setFocus(Qt::OtherFocusReason);
}

void CentralizaForm(QWidget* Formulario) {
    if (!Formulario) return;
    QWidget* janela = Formulario->window();
    // A minimised, maximised or full-screen window is left where it is.
    if (janela->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QRect area = tela->geometry();
    const QSize tamanho = janela->frameGeometry().size();
    // This uses the whole screen and the frame size: a 400 by 300 frame on a 1920 by 1080 screen
    // at 0,0 moves to 760, 390.
    janela->move(area.x() + (area.width() - tamanho.width()) / 2, area.y() + (area.height() - tamanho.height()) / 2);
}

void AtualizaProgresso(QWidget* Formulario, double Posicao, double Maximo) {
    // A NaN Posicao also fails !(Posicao > 0) and returns.
    if (!Formulario || !(Posicao > 0)) return;
    // The bar is looked for among all descendants by object name; a window without PB is left
    // alone.
    auto* pb = Formulario->findChild<QProgressBar*>(QStringLiteral("PB"));
    if (!pb) return;
    const int maximo = qRound(Maximo);
    if (pb->maximum() != maximo) pb->setMaximum(maximo);
    // Both values are rounded, so Posicao 2.5 with Maximo 10.4 sets the maximum to 10 and the
    // value to 3.
    pb->setValue(qRound(Posicao));
    CedeVez();
}

FiltroTrataTecla::FiltroTrataTecla(QWidget* janela, int Modo) : QObject(janela), janela_(janela), modo_(Modo) {
    // Key events go to the focused control, so only the application sees them all first.
    qApp->installEventFilter(this);
}

FiltroTrataTecla::~FiltroTrataTecla() {
    // qApp may already be gone when the window is destroyed after the application object.
    if (qApp) qApp->removeEventFilter(this);
}

bool FiltroTrataTecla::eventFilter(QObject* alvo, QEvent* evento) {
    // reenviando_ lets the rewritten event sent below pass through untouched.
    if (reenviando_ || evento->type() != QEvent::KeyPress || !janela_) return false;
    auto* w = qobject_cast<QWidget*>(alvo);
    if (!w || (w != janela_ && !janela_->isAncestorOf(w))) return false;
    // An unhandled key is offered again to each parent: treat only its first delivery.
    QWidget* foco = w->window()->focusWidget();
    if (w != (foco ? foco : w->window())) return false;

    auto* tecla = static_cast<QKeyEvent*>(evento);
    // Only keys with exactly one character of text are handled; arrows, function keys and the like
    // pass on.
    if (tecla->text().size() != 1) return false;
    const int original = tecla->text().at(0).unicode();
    // Enter on a push button presses it (in any window, not only in dialogs); it is not a field to leave.
    if (original == 13) {
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            b->click();
            return true;
        }
    }
    int KeyAscii = original;
    TrataTecla(KeyAscii, modo_, w);
    // An unchanged key goes on as it was; 0 means TrataTecla swallowed it, and for Enter it has
    // already posted its Tab.
    if (KeyAscii == original) return false;
    if (KeyAscii == 0) return true;

    // The rewritten key keeps the original key code, modifiers and native data and carries only
    // the new character, so 'a' in Modo 0 goes on as "A".
    QKeyEvent trocada(QEvent::KeyPress, tecla->key(), tecla->modifiers(), tecla->nativeScanCode(),
                      tecla->nativeVirtualKey(), tecla->nativeModifiers(), QString(QChar(static_cast<char16_t>(KeyAscii))),
                      tecla->isAutoRepeat(), tecla->count());
    reenviando_ = true;
    QCoreApplication::sendEvent(w, &trocada);
    reenviando_ = false;
    // The original event is consumed, since the rewritten one has already been delivered.
    return true;
}
