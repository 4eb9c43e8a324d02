#include "RawListing.h"

#include "DegreeSign.h"
#include "ValueFormat.h"

double *TRawListing::prepare(qsizetype records) {
    // Keep the storage across reloads of the same files, but give back most of it when a much
    // smaller file follows a big one.
    constexpr qsizetype KeepSlack = 2;
    if (records > FCapacity || records * KeepSlack < FCapacity) {
        FValues.reset();
        FCapacity = 0;
        FValues = std::make_unique_for_overwrite<double[]>(size_t(records) * ValuesPerRecord);
        FCapacity = records;
    }
    return FValues.get();
}

void TRawListing::appendLineText(QString &out, qsizetype line, QChar decimalPoint) const {
    const qsizetype record = line / BearingCount;
    const int bearing = int(line % BearingCount);
    const double *values = recordValues(record);
    AppendRawDataLine(out, bearing, values[bearing], values[BearingCount + bearing], decimalPoint);
}

QString TRawListing::lineText(qsizetype line, QChar decimalPoint) const {
    QString text;
    appendLineText(text, line, decimalPoint);
    return text;
}

void AppendRawDataLine(QString &out, int bearing, double range, double aux, QChar decimalPoint) {
    // "%.3d": at least three digits, zero padded; bearings are 0..359.
    const char16_t digits[3] = {char16_t(u'0' + bearing / 100 % 10),
                                char16_t(u'0' + bearing / 10 % 10), char16_t(u'0' + bearing % 10)};
    out.append(QStringView(digits, 3));
    out.append(DegreeSign);
    out.append(u"  ");
    AppendFixed1(out, range, decimalPoint);
    out.append(u"  ");
    AppendFixed1(out, aux, decimalPoint);
}

QString RawDataLine(int bearing, double range, double aux, QChar decimalPoint) {
    QString text;
    AppendRawDataLine(text, bearing, range, aux, decimalPoint);
    return text;
}
