#include "ValueFormat.h"

#include <QLocale>

#include <charconv>
#include <cmath>

QChar LocaleDecimalPoint() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

namespace {

// Values below this have value·10 below 2^53, where the arithmetic below is exact.
constexpr double FastLimit = 9e14;

// "%.1f" of |value| < FastLimit: the exact product value·10 is p + e (fma gives the error e), and
// only a product that lands exactly on a half needs e to decide, as printf rounds the exact value
// (ties to even).
qsizetype FormatFast(char16_t *out, double value, char16_t decimalPoint) {
    const double p = value * 10.0;
    const double e = std::fma(value, 10.0, -p);
    double n = std::nearbyint(p);
    if (std::fabs(p - n) == 0.5 && e != 0.0)
        n = e > 0 ? std::ceil(p) : std::floor(p);
    quint64 tenths = quint64(std::fabs(n));
    char16_t digits[24];
    int count = 0;
    digits[count++] = char16_t(u'0' + tenths % 10);
    digits[count++] = decimalPoint;
    tenths /= 10;
    do {
        digits[count++] = char16_t(u'0' + tenths % 10);
        tenths /= 10;
    } while (tenths != 0);
    qsizetype length = 0;
    if (std::signbit(value))
        out[length++] = u'-';
    while (count > 0)
        out[length++] = digits[--count];
    return length;
}

} // namespace

void AppendFixed1(QString &out, double value, QChar decimalPoint) {
    if (std::fabs(value) < FastLimit) {
        char16_t buffer[24];
        out.append(QStringView(buffer, FormatFast(buffer, value, decimalPoint.unicode())));
        return;
    }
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
