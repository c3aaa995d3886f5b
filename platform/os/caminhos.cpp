/*
 * Maps the Windows paths and text the program was written for onto this system: unidadeC picks the
 * folder that stands for drive c:, caminhoLocal rewrites a c: path under that folder, and
 * textoAnsi encodes text at one byte per character.
 */
#include "platform/os/caminhos.h"
#include <QDir>

namespace os {

QString unidadeC() {
    QString d = qEnvironmentVariable("VORTELO_UNIDADE_C");
    if (d.isEmpty()) d = QDir::homePath();
    while (d.size() > 1 && (d.endsWith(QLatin1Char('/')) || d.endsWith(QLatin1Char('\\')))) d.chop(1);
    return d;
}

QString caminhoLocal(const QString& caminhoWindows) {
    QString resto = caminhoWindows;
    const bool naUnidadeC = resto.size() >= 3 && resto[0].toLower() == QLatin1Char('c') && resto[1] == QLatin1Char(':') &&
                            (resto[2] == QLatin1Char('\\') || resto[2] == QLatin1Char('/'));
    if (naUnidadeC) resto = resto.mid(3);
    resto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!naUnidadeC) return resto;
    const QString base = unidadeC();
    // A base of "/" already ends in a separator: "c:\dados\x.txt" gives "/dados/x.txt" there, and
    // "/home/u/dados/x.txt" for a base of "/home/u".
    return base == QLatin1String("/") ? base + resto : base + QLatin1Char('/') + resto;
}

namespace {
// The printable characters of 0x80-0x9F; the five bytes the code page leaves undefined are 0.
constexpr char16_t Cp1252Alto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                     0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteAnsi(char32_t c) {
    // Below 0x80 and in 0xA0-0xFF the code point is the byte itself; only 0x80-0x9F and everything
    // above go through the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252Alto[i] && Cp1252Alto[i] == c) return char(0x80 + i);
    return '?';
}
}  // namespace

QByteArray textoAnsi(const QString& texto) {
    QByteArray r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i].unicode();
        // A valid pair becomes one code point and so one byte ('?'), not two; a lone surrogate
        // gives one '?' by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        r += byteAnsi(c);
    }
    return r;
}

}  // namespace os
