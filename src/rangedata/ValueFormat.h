#pragma once

#include <QChar>
#include <QString>

// Numbers shown to the user: printf's "%.1f" (no digit grouping) with the locale's decimal
// separator.

// The decimal separator of the user's locale.
QChar LocaleDecimalPoint();

// Appends value formatted as "%.1f" to out, with decimalPoint in place of '.'. Non-finite values
// give "nan", "inf" or "-inf"; huge ones all their digits, as printf does.
void AppendFixed1(QString &out, double value, QChar decimalPoint);

QString FormatFixed1(double value, QChar decimalPoint = LocaleDecimalPoint());
