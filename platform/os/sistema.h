#pragma once
#include <QString>

namespace os {

// The Windows folder: WINDIR when set (the name Windows uses), else /etc. No trailing separator.
QString diretorioWindows();
// This machine's name as the system reports it ("" when it cannot be read).
QString nomeComputador();
// The folder of the running program (tests may point it elsewhere; "" restores it).
QString diretorioPrograma();
void defineDiretorioPrograma(const QString& pasta);

}  // namespace os
