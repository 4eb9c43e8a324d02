#include "RecordAccess.h"

#include "FileAccess.h"
#include "HostOrder.h"
#include "RangeFileError.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The reader's chunk: about 512 KiB, a whole number of records.
constexpr qint64 RecordsPerChunk = 91;
constexpr int ChunksPerProgress = 16;

const QString BeyondEnd = QStringLiteral("Read beyond end of file");

} // namespace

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

namespace {

// Reads records first..last of `path` chunk by chunk in host order, handing each chunk to `fold`
// (its values and its record count). `progress` is told the bytes read every few megabytes and
// may cancel, which throws TReadCancelled.
template <typename TFold>
void ReadSpan(const QString &path, qint64 first, qint64 last, const TReadProgress &progress,
              TFold &&fold) {
    const TRecordFile file(path);
    if (first < 0 || last < first || last >= file.Size() / RecordBytes)
        throw TRangeFileError(BeyondEnd);
    const qint64 total = last - first + 1;
    const auto buffer = std::make_unique_for_overwrite<double[]>(
        std::size_t(std::min(RecordsPerChunk, total) * ValuesPerRecord));
    qint64 done = 0;
    for (int chunks = 1; done < total; ++chunks) {
        const qint64 want = std::min(RecordsPerChunk, total - done);
        file.ReadExactly(reinterpret_cast<char *>(buffer.get()), want * RecordBytes,
                         (first + done) * RecordBytes);
        SwapToHostOrder(buffer.get(), qsizetype(want * ValuesPerRecord));
        fold(static_cast<const double *>(buffer.get()), qsizetype(want));
        done += want;
        if (progress && chunks % ChunksPerProgress == 0 && done < total &&
            !progress(done * RecordBytes))
            throw TReadCancelled();
    }
}

// A double's bits as an unsigned number in the order of the values (for all but NaN).
quint64 OrderKey(double value) {
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits >> 63) != 0 ? ~bits : bits | (quint64(1) << 63);
}

double FromOrderKey(quint64 key) {
    const quint64 bits = (key >> 63) != 0 ? key & ~(quint64(1) << 63) : ~key;
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The 0-based rank of the `percentile` of `count` values, by nearest rank.
qint64 PercentileRank(double percentile, qint64 count) {
    const auto rank = qint64(std::ceil(percentile * double(count) - 1e-9)) - 1;
    return std::clamp<qint64>(rank, 0, count - 1);
}

// Values per bearing that the digit passes narrow the candidates to before collecting them.
constexpr qint64 CollectedAtMost = 4096;
constexpr int DigitBits = 8;
constexpr int Digits = 1 << DigitBits;

} // namespace

TBearingValues EnvelopeOf(const QString &path, qint64 first, qint64 last,
                          const TReadProgress &progress) {
    TBearingValues envelope;
    envelope.fill(-std::numeric_limits<double>::infinity());
    ReadSpan(path, first, last, progress, [&](const double *records, qsizetype count) {
        FoldEnvelope(records, count, envelope);
    });
    for (double &value : envelope) {
        if (value == -std::numeric_limits<double>::infinity())
            value = 0.0;
    }
    return envelope;
}

TBearingValues PercentileEnvelopeOf(const QString &path, qint64 first, qint64 last,
                                    double percentile, const TReadProgress &progress,
                                    qint64 heldRecords) {
    TBearingValues envelope{};
    const qint64 total = last - first + 1;
    // Short spans are held whole, a bearing's values side by side.
    if (total > 0 && total <= heldRecords) {
        std::vector<std::vector<double>> values(BearingCount);
        for (std::vector<double> &bearing : values)
            bearing.reserve(std::size_t(total));
        ReadSpan(path, first, last, progress, [&](const double *records, qsizetype count) {
            for (qsizetype r = 0; r < count; ++r) {
                for (int b = 0; b < BearingCount; ++b) {
                    const double range = records[r * ValuesPerRecord + b];
                    if (!std::isnan(range))
                        values[std::size_t(b)].push_back(range);
                }
            }
        });
        for (int b = 0; b < BearingCount; ++b) {
            std::vector<double> &bearing = values[std::size_t(b)];
            if (bearing.empty())
                continue;
            const auto at = bearing.begin() + PercentileRank(percentile, qint64(bearing.size()));
            std::nth_element(bearing.begin(), at, bearing.end());
            envelope[std::size_t(b)] = *at;
        }
        return envelope;
    }

    // Longer ones in passes over the span: each counts, per bearing, the values that share the
    // digits found so far by their next digit (of the value's bits in their order), which finds
    // the digit the percentile has; once few candidates are left they are collected and chosen
    // among. Memory stays a few megabytes whatever the span; the progress runs once over it.
    struct TBearingSearch {
        quint64 Prefix = 0; // the digits found, at the top
        qint64 Rank = 0;    // of the percentile among the candidates
        qint64 Left = 0;    // candidates: values with the prefix
        bool Found = false; // all its candidates are one value, or it has none
    };
    std::array<TBearingSearch, BearingCount> searches{};
    const qint64 spanBytes = total * RecordBytes;
    constexpr int MaxPasses = 64 / DigitBits + 1;
    int pass = 0;
    const auto passProgress = [&](qint64 done) {
        return !progress || progress((qint64(pass) * spanBytes + done) / MaxPasses);
    };
    std::vector<quint32> counts(std::size_t(BearingCount) * Digits);
    int known = 0; // bits of the prefix found
    bool collect = false;
    for (; known < 64 && !collect; ++pass, known += DigitBits) {
        std::fill(counts.begin(), counts.end(), 0u);
        ReadSpan(path, first, last, passProgress, [&](const double *records, qsizetype count) {
            for (qsizetype r = 0; r < count; ++r) {
                for (int b = 0; b < BearingCount; ++b) {
                    const double range = records[r * ValuesPerRecord + b];
                    const TBearingSearch &search = searches[std::size_t(b)];
                    if (std::isnan(range) || search.Found)
                        continue;
                    const quint64 key = OrderKey(range);
                    if (known > 0 && (key >> (64 - known)) != (search.Prefix >> (64 - known)))
                        continue;
                    ++counts[std::size_t(b) * Digits + ((key >> (64 - known - DigitBits)) & 255)];
                }
            }
        });
        collect = true;
        for (int b = 0; b < BearingCount; ++b) {
            TBearingSearch &search = searches[std::size_t(b)];
            if (search.Found)
                continue;
            const quint32 *digits = counts.data() + std::size_t(b) * Digits;
            if (known == 0) {
                search.Left = std::accumulate(digits, digits + Digits, qint64(0));
                if (search.Left == 0) {
                    search.Found = true; // NaNs only: 0, as the envelope has it
                    continue;
                }
                search.Rank = PercentileRank(percentile, search.Left);
            }
            int digit = 0;
            while (search.Rank >= digits[digit]) {
                search.Rank -= digits[digit];
                ++digit;
            }
            search.Prefix |= quint64(digit) << (64 - known - DigitBits);
            search.Left = digits[digit];
            if (known + DigitBits == 64) {
                search.Found = true;
                envelope[std::size_t(b)] = FromOrderKey(search.Prefix);
            } else if (search.Left > CollectedAtMost) {
                collect = false;
            }
        }
    }
    if (!collect || std::all_of(searches.begin(), searches.end(),
                                [](const TBearingSearch &search) { return search.Found; }))
        return envelope; // every bit found
    // The candidates that are left, collected and chosen among.
    std::vector<std::vector<double>> candidates(BearingCount);
    ReadSpan(path, first, last, passProgress, [&](const double *records, qsizetype count) {
        for (qsizetype r = 0; r < count; ++r) {
            for (int b = 0; b < BearingCount; ++b) {
                const double range = records[r * ValuesPerRecord + b];
                const TBearingSearch &search = searches[std::size_t(b)];
                if (std::isnan(range) || search.Found ||
                    (OrderKey(range) >> (64 - known)) != (search.Prefix >> (64 - known)))
                    continue;
                candidates[std::size_t(b)].push_back(range);
            }
        }
    });
    for (int b = 0; b < BearingCount; ++b) {
        std::vector<double> &left = candidates[std::size_t(b)];
        if (searches[std::size_t(b)].Found || left.empty())
            continue;
        const auto at = left.begin() + searches[std::size_t(b)].Rank;
        std::nth_element(left.begin(), at, left.end());
        envelope[std::size_t(b)] = *at;
    }
    return envelope;
}

TRecordReader::TRecordReader(const QString &path)
    : FFile(std::make_unique<TRecordFile>(path)) {
    FCount = FFile->Size() / RecordBytes;
}

TRecordReader::~TRecordReader() = default;

qsizetype TRecordReader::next(double *into, qsizetype most) {
    const qint64 want = std::min<qint64>(most, FCount - FDone);
    if (want <= 0)
        return 0;
    FFile->ReadExactly(reinterpret_cast<char *>(into), want * RecordBytes, FDone * RecordBytes);
    SwapToHostOrder(into, qsizetype(want * ValuesPerRecord));
    FDone += want;
    return qsizetype(want);
}
