/*
 * Reads numbers out of text and database values and writes them back as SQL text with a point and
 * no grouping. One scanner measures the numeric prefix; the lenient reader converts that prefix,
 * and the whole-text test requires it to cover everything. Values that are already integers or
 * doubles skip the text step. Output trims a ten-decimal fixed form, and quantities are rounded to
 * four places before that.
 */
#include "shared/numeros.h"
#include "platform/db/erro_banco.h"
#include <cmath>
#include <limits>
#include <cmath>

namespace {
// Length of the longest prefix of s (from i) that reads as a number; 0 when none.
int prefixoNumerico(const QString& s, int i) {
    // A sign, then digits with at most one point, then an exponent only when a digit follows it:
    // "2e+3" gives 4, "2e" gives 1, "-.5" gives 3, and "." or "+" alone gives 0 because no digit
    // was seen.
    const int inicio = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    int digitos = 0;
    while (i < s.size() && s[i].isDigit()) { ++i; ++digitos; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i].isDigit()) { ++i; ++digitos; }
    }
    if (digitos == 0) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit()) ++j;
            i = j;
        }
    }
    return i - inicio;
}
}  // namespace

double ValorNumerico(const QString& texto) {
    int i = 0;
    while (i < texto.size() && texto[i].isSpace()) ++i;
    const int n = prefixoNumerico(texto, i);
    if (!n) return 0.0;
    // A whole number of plain digits, the usual case (a key, a code), read exactly without the
    // general conversion, which costs more than the statement that fetched it.
    const bool negativo = texto[i] == u'-';
    const int ini = i + (texto[i] == u'-' || texto[i] == u'+');
    if (n - (ini - i) <= 15) {
        qint64 v = 0;
        int k = ini;
        for (; k < i + n && texto[k] >= u'0' && texto[k] <= u'9'; ++k) v = v * 10 + (texto[k].unicode() - u'0');
        if (k == i + n) return negativo ? -double(v) : double(v);
    }
    return texto.mid(i, n).toDouble();
}

bool EhNumerico(const QString& texto) {
    const QString t = texto.trimmed();
    return !t.isEmpty() && prefixoNumerico(t, 0) == t.size();
}

QString NumeroSql(double valor) {
    // Whole values under 1e15 go through qint64, so no point appears. Others get ten decimals with
    // trailing zeros, then a bare point, cut: 2.5 gives "2.5000000000" and then "2.5".
    if (valor == std::floor(valor) && std::fabs(valor) < 1e15) return QString::number(qint64(valor));
    QString t = QString::number(valor, 'f', 10);
    int fim = t.size();
    while (fim > 0 && t[fim - 1] == u'0') --fim;
    if (fim > 0 && t[fim - 1] == u'.') --fim;
    t.truncate(fim);
    return t;
}

QString NumeroComZeros(qint64 numero, int digitos) {
    // The magnitude is padded first and the sign is put in front: -12 with 5 gives "00012", then
    // "-00012".
    const QString t = QStringLiteral("%1").arg(numero < 0 ? -numero : numero, digitos, 10, QLatin1Char('0'));
    return numero < 0 ? QLatin1Char('-') + t : t;
}

// 1.23456 times 10000 is 12345.6, llround gives 12346, and 1.2346 is written "1.2346".
QString TextoQuantidade(double valor) { return NumeroSql(double(std::llround(valor * 10000.0)) / 10000.0); }

double ValorCampo(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return double(v.toLongLong());
    case QMetaType::Double: return v.toDouble();
    default: return ValorNumerico(v.toString());
    }
}

qint32 Inteiro32Campo(const QVariant& v) {
    // The negated range test also rejects a NaN, which fails both comparisons.
    const double n = std::nearbyint(ValorCampo(v));
    if (!(n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()))
        throw db::ErroBanco(6, QStringLiteral("Vortelo"), QStringLiteral("Overflow"));
    return qint32(n);
}

QString CampoNumeroSql(const QVariant& v) { return NumeroSql(ValorCampo(v)); }
