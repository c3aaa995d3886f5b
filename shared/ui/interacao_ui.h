#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

// The look and feel every window of the system shares: keyboard conventions of the data-entry
// windows, safe focus changes, centring and the progress bar. No state of their own.

// Modo 0 turns the character to upper case, 1 to lower case, anything else leaves it. Enter becomes
// a Tab (the focus moves to the next control) and is swallowed (KeyAscii 0). `janela` is the window
// that received the key; without it the application's focus widget is used.
void TrataTecla(int& KeyAscii, int Modo, QWidget* janela = nullptr);
// Injects one key event (virtual key code, down when Pressionada is non-zero, else up) into the
// focused widget. A Tab going down moves the focus to the next control of the focused window.
void EnviaTecla(int CodigoTecla, int Pressionada);
// Lets Backspace and digits through, and "," and "." when SomenteInteiros is zero; cancels the rest.
void FiltraTeclaNumerica(int& KeyAscii, int SomenteInteiros);
// Selects the whole text and paints the field light yellow (it stays so after the focus leaves).
// Controls without text or selection are left as they are. Called when the field gets the focus,
// with the focus event's reason: a focus a mouse click brought keeps the selection after the click.
void SelecionaTexto(QWidget* Controle, Qt::FocusReason motivo = Qt::OtherFocusReason);
// Gives the focus only to an enabled and visible control.
void DefineFoco(QWidget* Controle);
// Centres a window on its screen, only when it is neither minimised nor maximised.
void CentralizaForm(QWidget* Formulario);
// Moves the progress bar "PB" of the window (raising or lowering its maximum to Maximo first) and
// lets the window repaint and handle pending events. Nothing happens when Posicao <= 0.
void AtualizaProgresso(QWidget* Formulario, double Posicao, double Maximo);

// Key preview for a window: every character typed in any of its controls passes through
// TrataTecla (upper case by default, Enter moving to the next control) before the control sees it.
// Lives as long as the window (it is the window's child).
class FiltroTrataTecla : public QObject {
    Q_OBJECT
public:
    explicit FiltroTrataTecla(QWidget* janela, int Modo = 0);
    ~FiltroTrataTecla() override;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    QPointer<QWidget> janela_;
    int modo_;
    bool reenviando_ = false;
};
