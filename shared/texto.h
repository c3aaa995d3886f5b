#pragma once
#include <QString>

// The line end of every text the program composes (messages, log entries, batched statements).
inline const QString CRLF = QStringLiteral("\r\n");

// The digits of a text, in order.
QString SomenteNumeros(const QString& Texto);
// The characters of a text that are not digits, in order.
QString SemNumeros(const QString& Texto);
// Accents and punctuation out before a text goes to the WMS; one character for one, so the length stays.
QString RemoveAcentos(const QString& Texto);
// A text as an SQL literal: in single quotes, with its quotes doubled and its NUL characters left
// out (the embedded engine stops reading a statement at one).
QString TextoSql(const QString& Texto);
// At most n characters from the left, as a column of n takes them, never ending in the first half
// of a surrogate pair: a character outside the BMP (an emoji) at the cut is left out whole.
QString EsquerdaTexto(const QString& Texto, qsizetype n);
