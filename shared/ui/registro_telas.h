#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

// The check screens by the names their buttons open. Each screen is a modal dialog made fresh for
// every opening; the screens register themselves at start-up (screens/ui/telas_conferencia.h),
// tests register screens of their own.
using FabricaTela = std::function<QDialog*(QWidget* pai)>;

// Adds the screen, or replaces one of the same name; an empty factory takes the name out.
void RegistraTela(const QString& nome, FabricaTela fabrica);
bool TelaRegistrada(const QString& nome);
// In the order they were registered.
QStringList NomesTelas();
// A new screen of that name with `pai` as its parent (its object name the screen's name), or
// nullptr for a name not registered.
QDialog* CriaTela(const QString& nome, QWidget* pai);

// What the demo does on a screen before its picture is taken (a search, say); most have nothing.
using DemonstracaoTela = std::function<void(QDialog* tela)>;
void RegistraDemonstracao(const QString& nome, DemonstracaoTela acao);
// Empty when the screen has none.
DemonstracaoTela DemonstracaoDe(const QString& nome);
