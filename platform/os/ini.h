#pragma once
#include <QString>

namespace os {

// Reads one value of an INI file the way the Windows private-profile reader does:
// sections and keys found without regard to case, the first section of a name and the first key
// of a name win, blanks around names and values trimmed, one pair of surrounding quotes (single
// or double) removed, lines starting with ';' or '#' ignored, a line without '=' is not a key.
// A missing file, section or key gives `padrao`. The answer holds at most tamanhoBuffer - 1
// characters, as a read into a buffer of that size would.
//
// The file is read on every call: operators edit it while the program runs. A relative name
// (the bare "Vortelo.ini" included) is looked up in the Windows folder; '\' separates folders
// and the file's name is matched without regard to case, as on Windows. UTF-8 text, or Latin-1
// when the bytes are not valid UTF-8; CR LF or LF line ends.
QString leValorIni(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                   int tamanhoBuffer);

// The file leValorIni reads for that name ("" when there is none).
QString localizaArquivoIni(const QString& arquivo);

}  // namespace os
