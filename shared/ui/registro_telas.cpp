/*
 * Keeps two registries keyed by name, the screen factories and the demo actions. Each is a
 * function-local static vector searched linearly for an exact name, which keeps registration order
 * and is built on first use whatever the order of static initialization.
 */
#include "shared/ui/registro_telas.h"
#include <QDialog>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<QString, FabricaTela>>& telas() {
    static std::vector<std::pair<QString, FabricaTela>> lista;
    return lista;
}

std::vector<std::pair<QString, DemonstracaoTela>>& demonstracoes() {
    static std::vector<std::pair<QString, DemonstracaoTela>> lista;
    return lista;
}

auto procura(const QString& nome) {
    auto& l = telas();
    return std::find_if(l.begin(), l.end(), [&](const auto& t) { return t.first == nome; });
}
}  // namespace

void RegistraTela(const QString& nome, FabricaTela fabrica) {
    auto it = procura(nome);
    // An empty factory only removes; replacing a factory keeps the screen's place in NomesTelas.
    if (!fabrica) {
        if (it != telas().end()) telas().erase(it);
    } else if (it != telas().end()) {
        it->second = std::move(fabrica);
    } else {
        telas().emplace_back(nome, std::move(fabrica));
    }
}

bool TelaRegistrada(const QString& nome) { return procura(nome) != telas().end(); }

QStringList NomesTelas() {
    QStringList nomes;
    for (const auto& t : telas()) nomes << t.first;
    return nomes;
}

QDialog* CriaTela(const QString& nome, QWidget* pai) {
    auto it = procura(nome);
    if (it == telas().end()) return nullptr;
    // The factory may return nullptr, which is passed on; an object name the factory already set
    // is kept.
    QDialog* tela = it->second(pai);
    // Found again by that name (the demo's pictures, the tests).
    if (tela && tela->objectName().isEmpty()) tela->setObjectName(nome);
    return tela;
}

void RegistraDemonstracao(const QString& nome, DemonstracaoTela acao) {
    auto& l = demonstracoes();
    auto it = std::find_if(l.begin(), l.end(), [&](const auto& d) { return d.first == nome; });
    // Unlike RegistraTela, replacing erases and appends, so the name moves to the end; an empty
    // action only removes it.
    if (it != l.end()) l.erase(it);
    if (acao) l.emplace_back(nome, std::move(acao));
}

DemonstracaoTela DemonstracaoDe(const QString& nome) {
    const auto& l = demonstracoes();
    auto it = std::find_if(l.begin(), l.end(), [&](const auto& d) { return d.first == nome; });
    return it == l.end() ? DemonstracaoTela() : it->second;
}
