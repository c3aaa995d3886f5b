#pragma once
#include <QString>

// The numeric value of a text read up to the first character that is not part of a number
// ("12ab" gives 12, "" gives 0), blanks before it ignored.
double ValorNumerico(const QString& texto);
// True when the whole text (blanks around it aside) reads as a number.
bool EhNumerico(const QString& texto);
// A number written for SQL: a point as separator, no thousands separator, whatever the locale.
QString NumeroSql(double valor);
