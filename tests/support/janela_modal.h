#pragma once
#include <functional>

class QMenu;
class QWidget;

// Modal windows and pop-up menus run their own event loop: these queue `acao` to run on the
// window (menu) as soon as one opens, from inside that loop. A window that never opens, or that
// stays open after `acao`, fails the test instead of hanging it. A modal window is active before
// `acao` runs.
void quandoModal(std::function<void(QWidget*)> acao);
void quandoMenu(std::function<void(QMenu*)> acao);

// Activates a shown window and waits until it is active: on a busy machine the window system's
// activation comes well after the window shows, and focus moves and key presses need it.
void esperaAtiva(QWidget* janela);

// Lets the event loop run for `ms` milliseconds.
void espera(int ms);
