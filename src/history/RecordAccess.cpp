#include "RecordAccess.h"

#include "FileAccess.h"
#include "HostOrder.h"
#include "RangeFileError.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The reader's chunk: about 512 KiB, a whole number of records.
constexpr qint64 RecordsPerChunk = 91;
constexpr int ChunksPerProgress = 16;

const QString BeyondEnd = QStringLiteral("Read beyond end of file");

// A range file opened as the reader opens it: a FIFO switched in at its name since it was looked
// at does not block the open, and what the open reached is read only if it is a regular file
// (anything else holds no records).
class TRecordFile {
public:
    explicit TRecordFile(const QString &path)
        : FOpened(OpenRangeFile(path)) {
        if (FOpened.File < 0)
            throw TRangeFileError(FileErrorMessage(FOpened.Error));
        if (!FOpened.Regular) {
            CloseRangeFile(FOpened.File);
            throw TRangeFileError(BeyondEnd);
        }
    }
    ~TRecordFile() { CloseRangeFile(FOpened.File); }
    Q_DISABLE_COPY_MOVE(TRecordFile)

    qint64 Size() const { return FOpened.Size; }

    void ReadExactly(char *into, qint64 bytes, qint64 offset) const {
        int error = 0;
        const qint64 got = ReadAt(FOpened.File, into, bytes, offset, &error);
        if (got < 0)
            throw TRangeFileError(FileErrorMessage(error));
        if (got < bytes)
            throw TRangeFileError(BeyondEnd);
    }

private:
    TOpenedFile FOpened;
};

} // namespace

qint64 RecordCountOf(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return 0;
    return info.size() / RecordBytes;
}

void ReadRecordAt(const QString &path, qint64 index, TFileRecord &record) {
    const TRecordFile file(path);
    if (index < 0 || index >= file.Size() / RecordBytes)
        throw TRangeFileError(BeyondEnd);
    TFileRecord read;
    file.ReadExactly(reinterpret_cast<char *>(&read), RecordBytes, index * RecordBytes);
    SwapToHostOrder(read.Ranges.data(), ValuesPerRecord);
    record = read;
}

namespace {

// Records folded into the envelope together, so that each bearing's maximum is loaded and stored
// once per group rather than once per record.
constexpr qsizetype EnvelopeGroup = 8;

// "value > highest" passes a NaN over and vectorises across the bearings.
[[gnu::always_inline]] inline void FoldEnvelopeIn(const double *records, qsizetype count,
                                                  double *envelope) {
    qsizetype r = 0;
    for (; r + EnvelopeGroup <= count; r += EnvelopeGroup) {
        const double *group = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i) {
            double highest = envelope[i];
            for (qsizetype g = 0; g < EnvelopeGroup; ++g) {
                const double range = group[g * ValuesPerRecord + i];
                highest = range > highest ? range : highest;
            }
            envelope[i] = highest;
        }
    }
    for (; r < count; ++r) {
        const double *ranges = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i)
            envelope[i] = ranges[i] > envelope[i] ? ranges[i] : envelope[i];
    }
}

// Not on Windows, where the compiler keeps the stack aligned for no more than two lanes.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
[[gnu::target("avx2")]] void FoldEnvelopeWide(const double *records, qsizetype count,
                                              double *envelope) {
    FoldEnvelopeIn(records, count, envelope);
}
#endif

} // namespace

void FoldEnvelope(const double *records, qsizetype count, TBearingValues &envelope) {
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return FoldEnvelopeWide(records, count, envelope.data());
#endif
    FoldEnvelopeIn(records, count, envelope.data());
}

TBearingValues EnvelopeOf(const QString &path, qint64 first, qint64 last,
                          const TReadProgress &progress) {
    const TRecordFile file(path);
    if (first < 0 || last < first || last >= file.Size() / RecordBytes)
        throw TRangeFileError(BeyondEnd);

    TBearingValues envelope;
    envelope.fill(-std::numeric_limits<double>::infinity());
    const qint64 total = last - first + 1;
    const auto buffer = std::make_unique_for_overwrite<double[]>(
        std::size_t(std::min(RecordsPerChunk, total) * ValuesPerRecord));
    qint64 done = 0;
    for (int chunks = 1; done < total; ++chunks) {
        const qint64 want = std::min(RecordsPerChunk, total - done);
        file.ReadExactly(reinterpret_cast<char *>(buffer.get()), want * RecordBytes,
                         (first + done) * RecordBytes);
        SwapToHostOrder(buffer.get(), qsizetype(want * ValuesPerRecord));
        FoldEnvelope(buffer.get(), qsizetype(want), envelope);
        done += want;
        if (progress && chunks % ChunksPerProgress == 0 && done < total &&
            !progress(done * RecordBytes))
            throw TReadCancelled();
    }
    for (double &value : envelope) {
        if (value == -std::numeric_limits<double>::infinity())
            value = 0.0;
    }
    return envelope;
}
