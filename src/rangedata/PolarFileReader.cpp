#include "PolarFileReader.h"

#include "RangeFileError.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large reads, a whole number of records each: about 1 MiB, which stays in cache for the extent.
constexpr qsizetype RecordsPerChunk = 182;

bool IsRegularFile(const QByteArray &path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void SwapToHostOrder(double *values, qsizetype count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (qsizetype i = 0; i < count; ++i) {
            quint64 bits;
            std::memcpy(&bits, values + i, sizeof bits);
            bits = __builtin_bswap64(bits);
            std::memcpy(values + i, &bits, sizeof bits);
        }
    } else {
        Q_UNUSED(values);
        Q_UNUSED(count);
    }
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

// Reads up to `bytes` bytes; returns how many arrived before the end of the file.
qsizetype ReadFully(int fd, char *buffer, qsizetype bytes) {
    qsizetype done = 0;
    while (done < bytes) {
        const ssize_t got = ::read(fd, buffer + done, size_t(bytes - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw TRangeFileError(FileErrorMessage(errno));
        }
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

} // namespace

QString FileErrorMessage(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("File access denied");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("File not found");
    default:
        return QStringLiteral("I/O error %1").arg(error);
    }
}

void FoldRangeExtent(const double *records, qsizetype count, double &min, double &max) {
    if (count <= 0)
        return;
    // One running extent per bearing: the inner loop has no dependency between bearings, so the
    // compiler vectorises it. Folding the lanes afterwards gives the same values as one pass in
    // file order, except for the sign of a zero result, which is settled below.
    alignas(64) double lowest[BearingCount];
    alignas(64) double highest[BearingCount];
    std::fill(std::begin(lowest), std::end(lowest), min);
    std::fill(std::begin(highest), std::end(highest), max);
    for (qsizetype r = 0; r < count; ++r) {
        const double *ranges = records + r * ValuesPerRecord;
        for (int i = 0; i < BearingCount; ++i) {
            lowest[i] = lowest[i] >= ranges[i] ? ranges[i] : lowest[i];
            highest[i] = highest[i] <= ranges[i] ? ranges[i] : highest[i];
        }
    }
    const double minStart = min;
    const double maxStart = max;
    for (int i = 0; i < BearingCount; ++i) {
        min = min >= lowest[i] ? lowest[i] : min;
        max = max <= highest[i] ? highest[i] : max;
    }
    if (min == 0.0)
        min = LastZeroOf(records, count, minStart);
    if (max == 0.0)
        max = LastZeroOf(records, count, maxStart);
}

void ReadPolarFile(const QString &name, TPolarRecord &record, TRawListing &listing) {
    const QByteArray path = QFile::encodeName(name);
    if (path.isEmpty() || !IsRegularFile(path)) {
        record = TPolarRecord{};
        return;
    }

    // O_NONBLOCK: should the name have become a FIFO since the check, the open must not wait for
    // a writer. It has no effect on reading a regular file.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw TRangeFileError(FileErrorMessage(errno));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });

    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw TRangeFileError(FileErrorMessage(errno));
    if (!S_ISREG(info.st_mode)) {
        record = TPolarRecord{};
        return;
    }

    listing.clear();
    record.FileName = name;
    record.MinRange = MinRangeStart;
    record.MaxRange = MaxRangeStart;

    const qsizetype expected = qsizetype(info.st_size) / RecordBytes;
    if (expected == 0)
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));

    double *values = nullptr;
    try {
        values = listing.prepare(expected);
    } catch (const std::bad_alloc &) {
        throw TRangeFileError(QStringLiteral("Not enough memory to read this file"));
    }

    // Whatever happens, what was read stays listed and counted.
    qsizetype done = 0;
    const auto finish = qScopeGuard([&] {
        listing.setRecordCount(done);
        if (done > 0) {
            const double *last = values + (done - 1) * ValuesPerRecord;
            std::copy_n(last, BearingCount, record.Latest.Ranges.begin());
            std::copy_n(last + BearingCount, BearingCount, record.Latest.AuxValues.begin());
        }
    });

    while (done < expected) {
        const qsizetype want = std::min(RecordsPerChunk, expected - done);
        double *chunk = values + done * ValuesPerRecord;
        const qsizetype got = ReadFully(fd, reinterpret_cast<char *>(chunk), want * RecordBytes);
        const qsizetype whole = got / RecordBytes;
        SwapToHostOrder(chunk, whole * ValuesPerRecord);
        FoldRangeExtent(chunk, whole, record.MinRange, record.MaxRange);
        done += whole;
        if (got < want * RecordBytes)
            break; // the file shrank since it was measured
    }
    if (done == 0)
        throw TRangeFileError(QStringLiteral("Read beyond end of file"));
}
