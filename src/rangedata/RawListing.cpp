/*
 * Serves the text lines of a range file without holding its values. A listing owns a kept file,
 * fixes its record count once the reader is done, and reads records by offset only when lines are
 * asked for. Single lines go through load(), which fills an eight-record cache aligned to
 * multiples of eight. Copies go through appendLines(), which reads larger chunks into a temporary
 * buffer. Both paths turn the bytes into host-order doubles and format each bearing with
 * AppendRawDataLine, printing MissingLineText for records the file no longer holds. list() and
 * clear() draw a new number from one process-wide generation counter.
 */
#include "RawListing.h"

#include "DegreeSign.h"
#include "FileAccess.h"
#include "HostOrder.h"
#include "ValueFormat.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// A screenful is a few dozen lines, so one or two records; this many are read at once.
constexpr qsizetype CacheRecords = 8;
// Copying reads about 1 MiB at a time.
constexpr qsizetype CopyChunkRecords = 182;

// Shared by all listings so that no generation number is handed out twice. Being atomic,
// concurrent increments each get a distinct value.
std::atomic<quint64> LastGeneration{0};

// Reads `count` records from `first` into `values`; returns how many whole ones the file held.
qsizetype ReadRecords(const TKeptFile &file, double *values, qsizetype first, qsizetype count) {
    const qint64 got = file.readAt(values, count * RecordBytes, first * RecordBytes);
    // Only whole records count. If 3 records are asked for and the file ends 100 bytes early, got
    // = 17280 − 100 = 17180, so whole = 2. A failed read (negative) counts as no records.
    const qsizetype whole = got < 0 ? 0 : qsizetype(got / RecordBytes);
    SwapToHostOrder(values, whole * ValuesPerRecord);
    return whole;
}

void AppendLineOf(QString &out, const double *values, int bearing, QChar decimalPoint) {
    if (values)
        AppendRawDataLine(out, bearing, values[bearing], values[BearingCount + bearing],
                          decimalPoint);
    else
        out.append(QStringView(MissingLineText));
}

} // namespace

struct TRawListing::TCache {
    qsizetype First = 0;
    qsizetype Count = 0; // records held, from First
    double Values[CacheRecords * ValuesPerRecord];
};

TRawListing::TRawListing() = default;

TRawListing::~TRawListing() {
    close();
}

// FGeneration is copied rather than reset, so the moved-from listing keeps its generation while
// holding no file and no records.
TRawListing::TRawListing(TRawListing &&other) noexcept
    : FFile(std::move(other.FFile))
    , FRecordCount(std::exchange(other.FRecordCount, 0))
    , FGeneration(other.FGeneration)
    , FCache(std::move(other.FCache)) {}

TRawListing &TRawListing::operator=(TRawListing &&other) noexcept {
    if (this != &other) {
        // This listing's own file is released before it takes the other's.
        close();
        FFile = std::move(other.FFile);
        FRecordCount = std::exchange(other.FRecordCount, 0);
        FGeneration = other.FGeneration;
        FCache = std::move(other.FCache);
    }
    return *this;
}

void TRawListing::close() {
    FFile = TKeptFile();
    FRecordCount = 0;
    if (FCache)
        FCache->Count = 0;
}

void TRawListing::list(int fd, const QString &name) {
    close();
    FFile = TKeptFile(fd, name);
    FGeneration = ++LastGeneration;
}

void TRawListing::setRecordCount(qsizetype records) {
    FRecordCount = records;
    FFile.settle();
}

void TRawListing::clear() {
    close();
    FGeneration = ++LastGeneration;
}

void TRawListing::refresh() const {
    if (FCache)
        FCache->Count = 0;
}

bool TRawListing::load(qsizetype record) const {
    // A record outside the fixed count, or a listing with no kept file, gives false without any
    // read.
    if (record < 0 || record >= FRecordCount || !FFile.isKept())
        return false;
    if (FCache && record >= FCache->First && record < FCache->First + FCache->Count)
        return true;
    if (!FCache)
        FCache = std::make_unique<TCache>();
    // The cache holds aligned blocks. Record 13 loads records 8..15; when FRecordCount is 10,
    // record 9 loads only 8..9. Moving within a block then needs no further read.
    const qsizetype first = record / CacheRecords * CacheRecords;
    FCache->First = first;
    FCache->Count =
        ReadRecords(FFile, FCache->Values, first, std::min(CacheRecords, FRecordCount - first));
    // Count holds what the file still had. Record 9 is missing when the file has shrunk to fewer
    // records since it was read.
    return record < first + FCache->Count;
}

const double *TRawListing::recordValues(qsizetype record) const {
    if (!load(record))
        return nullptr;
    return FCache->Values + (record - FCache->First) * ValuesPerRecord;
}

void TRawListing::appendLineText(QString &out, qsizetype line, QChar decimalPoint) const {
    AppendLineOf(out, recordValues(line / BearingCount), int(line % BearingCount), decimalPoint);
}

QString TRawListing::lineText(qsizetype line, QChar decimalPoint) const {
    QString text;
    appendLineText(text, line, decimalPoint);
    return text;
}

void TRawListing::appendLines(QString &out, qsizetype first, qsizetype end,
                              QChar decimalPoint) const {
    // end is clipped to the listing's line count, so a request past it writes nothing extra. first
    // >= end writes nothing at all.
    end = std::min(end, lineCount());
    if (first >= end)
        return;
    const qsizetype firstRecord = first / BearingCount;
    const qsizetype endRecord = (end - 1) / BearingCount + 1;
    const qsizetype chunk = std::min(CopyChunkRecords, endRecord - firstRecord);
    // One buffer of at most CopyChunkRecords records is reused for every chunk. A small copy gets
    // a buffer only as large as it needs.
    const auto buffer = std::make_unique_for_overwrite<double[]>(size_t(chunk * ValuesPerRecord));
    qsizetype line = first;
    for (qsizetype record = firstRecord; record < endRecord; record += chunk) {
        const qsizetype want = std::min(chunk, endRecord - record);
        const qsizetype got = ReadRecords(FFile, buffer.get(), record, want);
        const qsizetype chunkEnd = std::min(end, (record + want) * BearingCount);
        for (; line < chunkEnd; ++line) {
            // held is the line's record counted from the start of this chunk. A record at or
            // beyond got was not in the file, so its line prints MissingLineText.
            const qsizetype held = line / BearingCount - record;
            const double *values = held < got ? buffer.get() + held * ValuesPerRecord : nullptr;
            AppendLineOf(out, values, int(line % BearingCount), decimalPoint);
            // No newline after the last line, so the text ends on its final value.
            if (line + 1 < end)
                out.append(u'\n');
        }
    }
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
