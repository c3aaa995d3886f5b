/*
 * Turns database values into grid text: comoDataHora brings date-like values to a QDateTime, which
 * TextoCampo and TextoData then format, and doubles go through NumeroSql.
 */
#include "screens/ui/texto_campo.h"
#include "shared/numeros.h"
#include <QDateTime>

namespace {
QDateTime comoDataHora(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return v.toDate().startOfDay();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        // The formats are tried in order and the first that parses wins: a value with milliseconds
        // fails the first and matches the second.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
            const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
            if (d.isValid()) return d;
        }
        return {};
    }
    default: return {};
    }
}
}  // namespace

// Strings come back as they are; only TextoData parses date strings.
QString TextoCampo(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return NumeroSql(v.toDouble());
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime d = comoDataHora(v);
        // Midnight counts as having no time, so a timestamp at exactly 00:00:00 shows as the date
        // alone.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy")) : d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default: return v.toString();
    }
}

QString TextoData(const QVariant& v, const QString& formato) {
    const QDateTime d = comoDataHora(v);
    return d.isValid() ? d.toString(formato) : QString();
}
