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
// A text as an SQL literal: in single quotes, with its quotes doubled.
QString TextoSql(const QString& Texto);
