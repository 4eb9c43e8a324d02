#pragma once

#include "PolarRecord.h"

#include <QString>

#include <memory>

// The values of the last range file read, exactly as stored, record after record. This is the
// only copy the program keeps: the Raw Data view formats its lines from here on demand, one line
// per bearing, 360 lines per record.
class TRawListing {
public:
    qsizetype recordCount() const { return FRecordCount; }
    qsizetype lineCount() const { return FRecordCount * BearingCount; }

    // The values of one record: 360 ranges, then 360 second values.
    const double *recordValues(qsizetype record) const {
        return FValues.get() + record * ValuesPerRecord;
    }

    // Text of line `line` (0 <= line < lineCount()), e.g. "007°  123.4  5.0".
    QString lineText(qsizetype line, QChar decimalPoint) const;
    void appendLineText(QString &out, qsizetype line, QChar decimalPoint) const;

    // For the reader. clear() lists nothing but keeps the storage for the next file;
    // prepare() returns room for `records` records, reusing the storage when it fits.
    void clear() {
        FRecordCount = 0;
        ++FGeneration;
    }
    double *prepare(qsizetype records);
    void setRecordCount(qsizetype records) { FRecordCount = records; }

    // Counts the times the listing was emptied for a new file, so a view can tell whether a
    // reload listed anything.
    quint64 generation() const { return FGeneration; }

private:
    // Gives back storage made by prepare(): a mapping of `Bytes` bytes from the system, or an
    // array from new[] when `Bytes` is 0. (No member initialiser: unique_ptr must see the type as
    // default-constructible while this class is still incomplete; it value-initialises it.)
    struct TStorageRelease {
        size_t Bytes;
        void operator()(double *values) const;
    };
    using TStorage = std::unique_ptr<double[], TStorageRelease>;
    static TStorage allocate(qsizetype values);

    TStorage FValues;
    qsizetype FCapacity = 0; // in records
    qsizetype FRecordCount = 0;
    quint64 FGeneration = 0;
};

// "%.3d%s  %.1f  %.1f" from bearing, degree sign, range and second value.
void AppendRawDataLine(QString &out, int bearing, double range, double aux, QChar decimalPoint);
QString RawDataLine(int bearing, double range, double aux, QChar decimalPoint);
