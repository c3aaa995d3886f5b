#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class FRM_VORTELO;
class QWidget;

// Pictures the command line asks for once the window has loaded (and run, with "Importar"): the
// main window's, then one per named check screen, each screen opened as its button opens it.
struct PedidoCaptura {
    QString janela;                              // PNG of the main window; "" for none
    QList<std::pair<QString, QString>> telas;    // screen name and its PNG, in order
    int esperaTelaMs = 300;                      // how long a screen's own load gets before its picture
    // Opens, modally, a window that is no check screen (the part of its name before ":" is its object
    // name); false for a name it does not know.
    std::function<bool(const QString& nome, QWidget* pai)> abreDialogo;
    bool vazio() const { return janela.isEmpty() && telas.isEmpty(); }
};

// "NOME=ARQUIVO" as the command line gives it; nothing when either side is empty.
std::optional<std::pair<QString, QString>> LeTelaCaptura(const QString& opcao);

// Saves every picture asked for, closing each screen (and whatever it opened over itself) after its
// picture. False, after saying why on stderr, when a picture could not be saved or a screen is not
// registered or did not open; the remaining pictures are still taken.
bool Captura(FRM_VORTELO& janela, const PedidoCaptura& pedido);
