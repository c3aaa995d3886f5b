#pragma once
#include <QString>
#include <QVariant>

// The numeric value of a text read up to the first character that is not part of a number
// ("12ab" gives 12, "" gives 0), blanks before it ignored.
double ValorNumerico(const QString& texto);
// True when the whole text (blanks around it aside) reads as a number.
bool EhNumerico(const QString& texto);
// A number written for SQL: a point as separator, no thousands separator, whatever the locale.
QString NumeroSql(double valor);
// A whole number with at least `digitos` digits, zeros before them and the sign before the zeros, as a
// "000000" format writes it (-12 with 5 gives -00012).
QString NumeroComZeros(qint64 numero, int digitos);
// A quantity as the screens show it: four decimal places at most (the quantities' precision), a point
// before them, none when whole.
QString TextoQuantidade(double valor);
// The numeric value of a database value: whole and real values go straight, without the trip through
// text (which gives the same value); anything else is read as text.
double ValorCampo(const QVariant& valor);
// The same as a 32-bit integer, rounded; beyond it, the conversion error 6 ("Overflow").
qint32 Inteiro32Campo(const QVariant& valor);
// A number read from the database, for SQL.
QString CampoNumeroSql(const QVariant& valor);
