#pragma once
#include <QString>
#include <QVariant>

// A database value as the check screens' grids show it: dates as day/month/year (with the time
// when it has one), numbers without a thousands separator and with a point, null as empty.
QString TextoCampo(const QVariant& v);
// A date in the given format; empty when null or not a date.
QString TextoData(const QVariant& v, const QString& formato);
