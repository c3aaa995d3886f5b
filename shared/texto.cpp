/*
 * Character-level text helpers: digit filters, accent removal through a Latin-1 lookup table, SQL
 * string quoting and a left cut that keeps surrogate pairs whole.
 */
#include "shared/texto.h"
#include <array>
#include <iterator>
#include <utility>

namespace {
bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

// Replaced in this order; every entry is one character for one.
const std::pair<const char16_t*, char16_t> Substituicoes[] = {
    {u"ª º ° §", u' '},
    {u"á ã â à", u'a'}, {u"Á Ã Â À", u'A'},
    {u"é ê", u'e'},     {u"É Ê", u'E'},
    {u"í", u'i'},       {u"Í", u'I'},
    {u"õ ô ó", u'o'},   {u"Õ Ô Ó", u'O'},
    {u"ú", u'u'},       {u"Ú", u'U'},
    {u"/ \\ * ? : ; - ' , .", u' '},
    {u"ç", u'c'},       {u"Ç ¿", u'C'},
    {u"| [ ]", u' '},
};
}  // namespace

QString SomenteNumeros(const QString& Texto) {
    QString r;
    for (QChar c : Texto)
        if (ehDigito(c)) r += c;
    return r;
}

QString SemNumeros(const QString& Texto) {
    QString r;
    for (QChar c : Texto)
        if (!ehDigito(c)) r += c;
    return r;
}

QString RemoveAcentos(const QString& Texto) {
    // Every character replaced is in Latin-1: one table, built once, in place of the list per character.
    static const auto tabela = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) t[size_t(i)] = char16_t(i);
        // Filled from the last entry back, so for a character listed twice the earlier entry wins,
        // as replacing in order would. The separating spaces are skipped.
        for (auto it = std::rbegin(Substituicoes); it != std::rend(Substituicoes); ++it)
            for (const char16_t* c = it->first; *c; ++c)
                if (*c != u' ') t[*c] = it->second;
        return t;
    }();
    QString r = Texto;
    for (QChar& c : r)
        if (c.unicode() < 256) c = QChar(tabela[c.unicode()]);
    return r;
}

QString TextoSql(const QString& Texto) {
    QString t = Texto;
    if (t.contains(QChar(u'\0'))) t.remove(QChar(u'\0'));
    // Quotes are doubled once NULs are gone: d'a becomes 'd''a'.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString EsquerdaTexto(const QString& Texto, qsizetype n) {
    if (n <= 0) return {};
    if (Texto.size() <= n) return Texto;
    // "ab" followed by one surrogate pair, cut at 3, gives "ab" rather than half a pair.
    if (Texto.at(n - 1).isHighSurrogate() && Texto.at(n).isLowSurrogate()) --n;
    return Texto.left(n);
}
