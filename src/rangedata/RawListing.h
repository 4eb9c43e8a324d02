#pragma once

#include "KeptFile.h"
#include "PolarRecord.h"

#include <QString>

#include <memory>

// The lines of the last range file read, one per bearing, 360 lines per record. The values stay
// in the file: the listing keeps that file (a TKeptFile, which never stands in a writer's way)
// and reads by offset just the records of the lines asked for (the lines on screen, a selection
// being copied). It lists what the reader saw: the record count is fixed when the file is read,
// and a file renamed over the name afterwards shows nothing of its own: on POSIX systems the
// open file is still the old one, on Windows the name no longer reaches the file read. Records
// that the file kept no longer holds are shown as MissingLineText.
class TRawListing {
public:
    TRawListing();
    ~TRawListing();
    TRawListing(TRawListing &&other) noexcept;
    TRawListing &operator=(TRawListing &&other) noexcept;
    TRawListing(const TRawListing &) = delete;
    TRawListing &operator=(const TRawListing &) = delete;

    qsizetype recordCount() const { return FRecordCount; }
    qsizetype lineCount() const { return FRecordCount * BearingCount; }

    // The values of one record (360 ranges, then 360 second values) as the file holds them now,
    // or nullptr when it no longer does. Valid until the next call on this listing.
    const double *recordValues(qsizetype record) const;

    // Text of line `line` (0 <= line < lineCount()), e.g. "007°  123.4  5.0".
    QString lineText(qsizetype line, QChar decimalPoint) const;
    void appendLineText(QString &out, qsizetype line, QChar decimalPoint) const;
    // Lines first .. end-1, each but the last followed by "\n".
    void appendLines(QString &out, qsizetype first, qsizetype end, QChar decimalPoint) const;

    // Forgets the records read last, so that the next lines come from the file as it is now
    // (a view calls this before it reads a screenful).
    void refresh() const;

    // For the reader. list() closes the file listed so far and lists the open file `fd`, opened
    // by `name`, which the listing then owns, with no records yet; setRecordCount() sets how
    // many it lists once the reader is done with `fd`. clear() closes the file and lists nothing.
    void list(int fd, const QString &name);
    void setRecordCount(qsizetype records);
    void clear();
    bool isOpen() const { return FFile.isKept(); }

    // Changes whenever the listing starts over for a new file (across all listings), so a view
    // can tell whether a reload listed anything. 0 for a listing that never listed a file.
    quint64 generation() const { return FGeneration; }

private:
    void close();
    // Makes the cache hold `record`; false when the file no longer holds it.
    bool load(qsizetype record) const;

    TKeptFile FFile;
    qsizetype FRecordCount = 0;
    quint64 FGeneration = 0;

    // A few consecutive records read last, so that one screenful costs one read.
    struct TCache;
    mutable std::unique_ptr<TCache> FCache;
};

// The text of a line whose record the file no longer holds.
inline constexpr char16_t MissingLineText[] = u"(missing: the file has changed since it was read)";

// "%.3d%s  %.1f  %.1f" from bearing, degree sign, range and second value.
void AppendRawDataLine(QString &out, int bearing, double range, double aux, QChar decimalPoint);
QString RawDataLine(int bearing, double range, double aux, QChar decimalPoint);
