#include "RecordAccess.h"

#include "HostOrder.h"
#include "RangeFileError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The reader's chunk: about 512 KiB, a whole number of records.
constexpr qint64 RecordsPerChunk = 91;
constexpr int ChunksPerProgress = 16;

QString OpenErrorMessage(const QFile &file) {
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return FileErrorMessage(EACCES);
    case QFileDevice::OpenError:
        return file.exists() ? FileErrorMessage(EIO) : FileErrorMessage(ENOENT);
    default:
        return FileErrorMessage(EIO);
    }
}

void Open(QFile &file) {
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw TRangeFileError(OpenErrorMessage(file));
}

void ReadExactly(QFile &file, char *into, qint64 bytes) {
    qint64 done = 0;
    while (done < bytes) {
        const qint64 got = file.read(into + done, bytes - done);
        if (got < 0)
            throw TRangeFileError(FileErrorMessage(EIO));
        if (got == 0)
            throw TRangeFileError(QStringLiteral("Read beyond end of file"));
        done += got;
    }
}

} // namespace

qint64 RecordCountOf(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return 0;
    return info.size() / RecordBytes;
}

void ReadRecordAt(const QString &path, qint64 index, TFileRecord &record) {
    QFile file(path);
    Open(file);
    if (index < 0 || (index + 1) * RecordBytes > file.size() || !file.seek(index * RecordBytes))
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));
    TFileRecord read;
    ReadExactly(file, reinterpret_cast<char *>(&read), RecordBytes);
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
    QFile file(path);
    Open(file);
    if (first < 0 || last < first || (last + 1) * RecordBytes > file.size() ||
        !file.seek(first * RecordBytes))
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));

    TBearingValues envelope;
    envelope.fill(-std::numeric_limits<double>::infinity());
    const qint64 total = last - first + 1;
    const auto buffer = std::make_unique_for_overwrite<double[]>(
        std::size_t(std::min(RecordsPerChunk, total) * ValuesPerRecord));
    qint64 done = 0;
    for (int chunks = 1; done < total; ++chunks) {
        const qint64 want = std::min(RecordsPerChunk, total - done);
        ReadExactly(file, reinterpret_cast<char *>(buffer.get()), want * RecordBytes);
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

TRecordReader::TRecordReader(const QString &path)
    : FFile(std::make_unique<QFile>(path)) {
    Open(*FFile);
    FCount = FFile->size() / RecordBytes;
}

TRecordReader::~TRecordReader() = default;

qsizetype TRecordReader::next(double *into, qsizetype most) {
    const qint64 want = std::min<qint64>(most, FCount - FDone);
    if (want <= 0)
        return 0;
    ReadExactly(*FFile, reinterpret_cast<char *>(into), want * RecordBytes);
    SwapToHostOrder(into, qsizetype(want * ValuesPerRecord));
    FDone += want;
    return qsizetype(want);
}
