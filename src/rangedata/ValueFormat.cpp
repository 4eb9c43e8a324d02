#include "ValueFormat.h"

#include <QLocale>

#include <charconv>
#include <cmath>

QChar LocaleDecimalPoint() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

void AppendFixed1(QString &out, double value, QChar decimalPoint) {
    // to_chars rounds exactly like glibc's printf and, unlike printf, ignores the C locale that
    // Qt takes from the environment at start-up. 1e308 needs 309 digits, the point and one more.
    char buffer[330];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    const qsizetype start = out.size();
    const int length = int(result.ptr - buffer);
    out.append(QLatin1StringView(buffer, length));
    if (decimalPoint != u'.' && std::isfinite(value))
        out[start + length - 2] = decimalPoint;
}

QString FormatFixed1(double value, QChar decimalPoint) {
    QString text;
    AppendFixed1(text, value, decimalPoint);
    return text;
}
