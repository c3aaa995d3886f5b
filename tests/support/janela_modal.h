#pragma once
#include <functional>

class QMenu;
class QWidget;

// Modal windows and pop-up menus run their own event loop: these queue `acao` to run on the
// window (menu) as soon as one opens, from inside that loop. A window that never opens, or that
// stays open after `acao`, fails the test instead of hanging it.
void quandoModal(std::function<void(QWidget*)> acao);
void quandoMenu(std::function<void(QMenu*)> acao);

// Lets the event loop run for `ms` milliseconds.
void espera(int ms);
