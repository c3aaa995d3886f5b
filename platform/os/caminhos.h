#pragma once
#include <QByteArray>
#include <QString>

namespace os {

// Drive c: of the paths the program was written with: the folder named by VORTELO_UNIDADE_C, else
// the user's home folder. No trailing separator.
QString unidadeC();
// A Windows path as a path of this system: "c:\" (any case, either slash) becomes unidadeC(), the
// backslashes become slashes. Other paths only get their slashes turned.
QString caminhoLocal(const QString& caminhoWindows);
// A text in the Windows ANSI code page (Windows-1252): a character it cannot hold becomes "?", one
// for each character (a pair of surrogates is one character).
QByteArray textoAnsi(const QString& texto);

}  // namespace os
