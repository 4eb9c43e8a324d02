#include "PolarFileReader.h"

#include "FileAccess.h"
#include "HostOrder.h"
#include "RangeExtent.h"
#include "RangeFileError.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

// Large reads into one buffer, a whole number of records each: about 512 KiB, which the kernel's
// copy leaves in the processor's cache for the extent (1 MiB measured slower).
constexpr qsizetype RecordsPerChunk = 91;
// How often a long read reports its progress: about every 8 MiB.
constexpr qsizetype ChunksPerProgress = 16;
// Records whose ranges are folded into each bearing's extent at once.
constexpr qsizetype RecordsPerGroup = 4;
constexpr double Infinity = std::numeric_limits<double>::infinity();

// "value < extent" rather than "extent >= value": the same result but for the sign of a zero,
// which FoldBlock settles afterwards, and a NaN is passed over either way. This form is
// exactly the processor's min and max instructions, which is what lets the loop vectorise.
inline double Lower(double value, double lowest) {
    return value < lowest ? value : lowest;
}
inline double Higher(double value, double highest) {
    return value > highest ? value : highest;
}

// The sign of a zero extent depends on which zero came last (0.0 >= -0.0 holds both ways).
double LastZeroOf(const double *records, qsizetype count, double fallback) {
    for (qsizetype r = count - 1; r >= 0; --r) {
        const double *ranges = records + r * ValuesPerRecord;
        for (int i = BearingCount - 1; i >= 0; --i) {
            if (ranges[i] == 0.0)
                return ranges[i];
        }
    }
    return fallback;
}

// Reads up to `bytes` bytes at `offset`; returns how many arrived before the end of the file.
qsizetype ReadFully(int file, char *buffer, qsizetype bytes, qint64 offset) {
    int error = 0;
    const qint64 got = ReadAt(file, buffer, bytes, offset, &error);
    if (got < 0)
        throw TRangeFileError(FileErrorMessage(error));
    return qsizetype(got);
}

// Where the loader can choose between versions of a function, the processor's wider vector
// instructions are used when it has them (the loop is compiled twice); elsewhere the baseline
// build runs everywhere. Kept internal: clang gives a cloned function no plain symbol for callers
// in other files.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
__attribute__((target_clones("avx512f", "avx2", "default")))
#endif
void FoldBlock(const double *records, qsizetype count, double &min, double &max) {
    if (count <= 0)
        return;
    // One extent per bearing over this block: the bearings are independent, so the compiler
    // vectorises across them, and a group of records is folded into each bearing's pair before
    // it is stored back, so the loop is bound by the values, not by its own bookkeeping.
    alignas(64) double lowest[BearingCount];
    alignas(64) double highest[BearingCount];
    std::fill(std::begin(lowest), std::end(lowest), Infinity);
    std::fill(std::begin(highest), std::end(highest), -Infinity);
    qsizetype r = 0;
    for (; r + RecordsPerGroup <= count; r += RecordsPerGroup) {
        const double *group = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i) {
            double low = lowest[i];
            double high = highest[i];
            for (qsizetype g = 0; g < RecordsPerGroup; ++g) {
                const double range = group[g * ValuesPerRecord + i];
                low = Lower(range, low);
                high = Higher(range, high);
            }
            lowest[i] = low;
            highest[i] = high;
        }
    }
    for (; r < count; ++r) {
        const double *ranges = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i) {
            lowest[i] = Lower(ranges[i], lowest[i]);
            highest[i] = Higher(ranges[i], highest[i]);
        }
    }
    double blockLow = Infinity;
    double blockHigh = -Infinity;
    for (int i = 0; i < BearingCount; ++i) {
        blockLow = Lower(lowest[i], blockLow);
        blockHigh = Higher(highest[i], blockHigh);
    }

    // The block's extent joins the running one by the file-order rule. Only the sign of a zero
    // result depends on the order: with ties replacing, it is the last zero of the block when
    // the block holds one, else it stays as it was.
    const double minStart = min;
    const double maxStart = max;
    min = min >= blockLow ? blockLow : min;
    max = max <= blockHigh ? blockHigh : max;
    if (min == 0.0 && blockLow == 0.0)
        min = LastZeroOf(records, count, minStart);
    if (max == 0.0 && blockHigh == 0.0)
        max = LastZeroOf(records, count, maxStart);
}

} // namespace

void FoldRangeExtent(const double *records, qsizetype count, double &min, double &max) {
    FoldBlock(records, count, min, max);
}

void ReadPolarFile(const QString &name, TPolarRecord &record, TRawListing &listing,
                   const TReadProgress &progress, const TRecordSink &sink) {
    const TNameCheck check = CheckRangeFileName(name);
    if (check.State == TNameState::Failed)
        throw TRangeFileError(FileErrorMessage(check.Error));
    if (check.State != TNameState::Regular) {
        record = TPolarRecord{};
        record.NameState = check.State;
        return;
    }
    record.NameState = TNameState::Regular;

    const TOpenedFile opened = OpenRangeFile(name);
    if (opened.File < 0)
        throw TRangeFileError(FileErrorMessage(opened.Error));
    int fd = opened.File;
    const auto closeFile = qScopeGuard([&fd] { CloseRangeFile(fd); });

    if (!opened.Regular) {
        record = TPolarRecord{};
        record.NameState = TNameState::NotAFile;
        return;
    }

    // From here the listing owns the file and later reads the lines on screen from it.
    const int file = std::exchange(fd, -1);
    listing.list(file, name);
    record.FileName = name;
    record.MinRange = MinRangeStart;
    record.MaxRange = MaxRangeStart;
    record.MaxFiniteRange = MaxRangeStart;

    // The records the file holds now are the ones listed, even when it grows while being read.
    const qsizetype expected = qsizetype(opened.Size / RecordBytes);
    if (expected == 0)
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));
    AdviseSequentialRead(file);

    std::unique_ptr<double[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<double[]>(
            size_t(std::min(RecordsPerChunk, expected) * ValuesPerRecord));
    } catch (const std::bad_alloc &) {
        throw TRangeFileError(QStringLiteral("Not enough memory to read this file"));
    }

    // Whatever happens, what was read stays listed and counted.
    qsizetype done = 0;
    const auto finish = qScopeGuard([&] { listing.setRecordCount(done); });

    for (qsizetype chunks = 1; done < expected; ++chunks) {
        const qsizetype want = std::min(RecordsPerChunk, expected - done);
        double *chunk = buffer.get();
        const qsizetype got = ReadFully(file, reinterpret_cast<char *>(chunk), want * RecordBytes,
                                        qint64(done) * RecordBytes);
        const qsizetype whole = got / RecordBytes;
        SwapToHostOrder(chunk, whole * ValuesPerRecord);
        FoldRangeExtent(chunk, whole, record.MinRange, record.MaxRange);
        if (sink && whole > 0)
            sink(chunk, whole);
        // A rare case, so the fold above does not pay for it.
        record.MaxFiniteRange = std::isinf(record.MaxRange)
                                    ? LargestFiniteRange(chunk, whole, record.MaxFiniteRange)
                                    : record.MaxRange;
        if (whole > 0) {
            const double *last = chunk + (whole - 1) * ValuesPerRecord;
            std::copy_n(last, BearingCount, record.Latest.Ranges.begin());
            std::copy_n(last + BearingCount, BearingCount, record.Latest.AuxValues.begin());
        }
        done += whole;
        if (got < want * RecordBytes)
            break; // the file shrank since it was measured
        if (progress && chunks % ChunksPerProgress == 0 && done < expected &&
            !progress(qint64(done) * RecordBytes))
            throw TReadCancelled();
    }
    if (done == 0)
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));
}
