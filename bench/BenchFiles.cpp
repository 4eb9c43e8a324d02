/*
 * Generates the benchmark's range files inside a temporary folder that TBenchFiles owns. create()
 * first fixes every path. It then writes the one-record and smooth files through WriteSampleFile,
 * which encodes SampleRecord outlines a block at a time with EncodePolarRecords and syncs them.
 * Last come the two receiver-like files, through WriteReceiverLikeFile followed by Synced. It
 * stops at the first file it cannot write, and WriteSparseSampleFile writes only a file's last
 * record after a seek, leaving the rest as a hole.
 */
#include "BenchFiles.h"

#include "PolarFileWriter.h"
#include "ReceiverLikeRecords.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <vector>

#include <unistd.h>

namespace {

// Records encoded at a time: a few MB, so writing the big file needs little memory.
constexpr qsizetype RecordsPerBlock = 1000;
// The outline turns by this many degrees from one record to the next.
constexpr double TurnPerRecord = 0.1;
// Per-file shape settings: each shape step turns the outline by 45 degrees and raises its base by
// 12, and the lobe count cycles through 2 to 5 for non-negative shapes.
constexpr double TurnPerShape = 45.0;
constexpr double SampleBase = 150.0;
constexpr double BaseStepPerShape = 12.0;
constexpr double SampleAmplitude = 60.0;
constexpr int FirstLobeCount = 2;
constexpr int LobeCounts = 4;

// Record `index` of a file of `shape`: for example, shape 5 and index 30 give base 210 (150 + 12 *
// 5), amplitude 60, 3 lobes (2 + 5 % 4), turned by 228 degrees (225 + 0.1 * 30).
TFileRecord SampleRecord(qsizetype index, int shape) {
    return MakeSampleRecord(SampleBase + BaseStepPerShape * shape, SampleAmplitude,
                            FirstLobeCount + shape % LobeCounts,
                            TurnPerShape * shape + TurnPerRecord * double(index));
}

// Flushed to the disk, so that no write-back runs during the measurements.
bool Synced(const QString &path) {
    QFile file(path);
    // Opened for read and write, which does not truncate, so the handle reaches the file's
    // existing data, and fdatasync pushes that data to the disk.
    return file.open(QIODevice::ReadWrite) && ::fdatasync(file.handle()) == 0;
}

} // namespace

bool WriteSampleFile(const QString &path, qsizetype records, int shape) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    std::vector<TFileRecord> block;
    // `done` counts records already written, and each pass encodes at most RecordsPerBlock of
    // them: 2500 records go out as blocks of 1000, 1000 and 500. Indices continue across blocks,
    // so every record keeps turning.
    for (qsizetype done = 0; done < records;) {
        block.clear();
        const qsizetype count = std::min(RecordsPerBlock, records - done);
        for (qsizetype i = 0; i < count; ++i)
            block.push_back(SampleRecord(done + i, shape));
        const QByteArray bytes = EncodePolarRecords(block);
        // A short write fails the whole file, and the partial file stays on disk.
        if (file.write(bytes) != bytes.size())
            return false;
        done += count;
    }
    // flush hands QFile's own buffer to the descriptor before fdatasync; without it the last block
    // could miss the sync.
    if (!file.flush())
        return false;
    return ::fdatasync(file.handle()) == 0;
}

bool WriteSparseSampleFile(const QString &path, qint64 records, int shape) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Only the last record is encoded, with the same index records - 1 that WriteSampleFile would
    // give it. The seek to (records - 1) * RecordBytes past the end leaves everything before it as
    // a zero hole.
    const QByteArray last = EncodePolarRecords({SampleRecord(records - 1, shape)});
    return file.seek((records - 1) * RecordBytes) && file.write(last) == last.size() &&
           file.flush();
}

// The XXXXXX tail is QTemporaryDir's template, which it replaces with a unique name; the folder
// goes with this object.
TBenchFiles::TBenchFiles()
    : FDir(QDir::temp().filePath(QStringLiteral("vireon-bench-XXXXXX"))) {}

bool TBenchFiles::create() {
    // All paths are set before any write, so the getters name every file even when a later write
    // fails.
    const QDir dir(FDir.path());
    FOneRecordFiles.clear();
    for (int shape = 0; shape < OneRecordFileCount; ++shape)
        FOneRecordFiles.append(dir.filePath(QStringLiteral("one-%1.bin").arg(shape)));
    FMediumFile = dir.filePath(QStringLiteral("receiver-%1.bin").arg(MediumRecords));
    FLargeFile = dir.filePath(QStringLiteral("receiver-%1.bin").arg(LargeRecords));
    FSmoothMediumFile = dir.filePath(QStringLiteral("smooth-%1.bin").arg(MediumRecords));
    FSmoothLargeFile = dir.filePath(QStringLiteral("smooth-%1.bin").arg(LargeRecords));

    struct TPlanned {
        QString Path;
        qsizetype Records;
        int Shape;
    };
    std::vector<TPlanned> plan;
    for (int shape = 0; shape < OneRecordFileCount; ++shape)
        plan.push_back({FOneRecordFiles[shape], 1, shape});
    plan.push_back({FSmoothMediumFile, MediumRecords, 0});
    plan.push_back({FSmoothLargeFile, LargeRecords, 0});
    for (const TPlanned &file : plan) {
        if (!WriteSampleFile(file.Path, file.Records, file.Shape)) {
            std::fprintf(stderr, "vireon_bench: cannot write %s\n", qPrintable(file.Path));
            return false;
        }
    }
    // Two receivers' files, with seeds of their own.
    std::uint64_t seed = 1;
    // Each receiver-like file gets its own seed, 1 for the medium and 2 for the large. Synced then
    // flushes each file to disk, as WriteSampleFile does for its own files.
    for (const auto &[path, records] :
         {std::pair{FMediumFile, MediumRecords}, std::pair{FLargeFile, LargeRecords}}) {
        TReceiverLikeOptions options;
        options.Seed = seed++;
        if (!WriteReceiverLikeFile(path, records, options) || !Synced(path)) {
            std::fprintf(stderr, "vireon_bench: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}
