#pragma once

#include "PolarFileReader.h"
#include "PolarRecord.h"

#include <QString>

#include <memory>

class TRecordFile;

// Reading chosen records of a range file by their offset, without reading the rest of it.
// Failures throw TRangeFileError with the reader's messages.

// How many whole records the file holds now; 0 for a name that is not a readable regular file.
qint64 RecordCountOf(const QString &path);

// Reads record `index` (from 0) into `record`. An index beyond the file's end fails with
// "Read beyond end of file".
void ReadRecordAt(const QString &path, qint64 index, TFileRecord &record);

// Per bearing the largest range of records `first` to `last` (inclusive, from 0; NaNs take no
// part, a bearing with nothing but NaNs gets 0.0), read in one streaming pass. `progress` is told
// the bytes read every few megabytes and may cancel, which throws TReadCancelled.
TBearingValues EnvelopeOf(const QString &path, qint64 first, qint64 last,
                          const TReadProgress &progress = {});

// Spans of up to this many records are held whole to find their percentiles (24 MB).
inline constexpr qint64 PercentileHeldRecords = 8192;

// Per bearing the `percentile` (0 to 1, by nearest rank: the smallest range that at least that
// share of the span's ranges do not exceed) of records `first` to `last`, as EnvelopeOf takes them:
// NaNs take no part, a bearing with nothing but NaNs gets 0.0. A span of up to `heldRecords`
// records is read once and held; a longer one is read in a few passes in constant memory, the
// progress told the bytes of one pass.
TBearingValues PercentileEnvelopeOf(const QString &path, qint64 first, qint64 last,
                                    double percentile, const TReadProgress &progress = {},
                                    qint64 heldRecords = PercentileHeldRecords);

// Folds `count` records laid out as in a file into a per-bearing maximum.
void FoldEnvelope(const double *records, qsizetype count, TBearingValues &envelope);

// Reads a file's records in file order, a few at a time, in constant memory.
class TRecordReader {
public:
    // Opens `path`; throws TRangeFileError when it cannot be read.
    explicit TRecordReader(const QString &path);
    ~TRecordReader();
    Q_DISABLE_COPY_MOVE(TRecordReader)

    // The whole records the file held when it was opened.
    qint64 count() const { return FCount; }
    // Reads up to `most` of the next records into `into` (720 values each, in host order); the
    // number read, 0 at the end.
    qsizetype next(double *into, qsizetype most);

private:
    std::unique_ptr<TRecordFile> FFile;
    qint64 FCount = 0;
    qint64 FDone = 0;
};
