/*
 * Times ReadPolarFile against a plain read() loop over the same file, after one untimed read puts
 * the file in the page cache. The two are run in alternation for a fixed number of rounds, and
 * each gets a row with its median, CPU time and throughput, then a row with the reader's ratio to
 * the loop. Only the large file is judged against the target; the medium one is reported.
 * Afterwards the listing's record count is compared with the count the file should hold.
 */
#include "ReadBench.h"

#include "BenchFiles.h"
#include "PlainRead.h"
#include "PolarFileReader.h"
#include "Report.h"

#include <QFileInfo>

#include <memory>

namespace {

constexpr qint64 PlainReadBuffer = 1 << 20;
constexpr int ReadRounds = 9;
// The reader's median may be at most 1.2 times the loop's: a 50 ms loop allows up to 60 ms.
constexpr double ReadTargetRatio = 1.2;

void MeasureFile(const QString &path, qsizetype records, bool withTarget) {
    const qint64 bytes = QFileInfo(path).size();
    // The bytes need no initial value since every read overwrites them; one buffer serves all
    // rounds.
    const auto buffer = std::make_unique_for_overwrite<char[]>(PlainReadBuffer);
    TRawListing listing;
    TPolarRecord record;

    PlainReadLoop(path, buffer.get(), PlainReadBuffer); // into the page cache
    const std::vector<TTiming> timings =
        TimeInterleaved(ReadRounds, {[&] { PlainReadLoop(path, buffer.get(), PlainReadBuffer); },
                                     [&] { ReadPolarFile(path, record, listing); }});
    const TTiming &plain = timings[0];
    const TTiming &reader = timings[1];
    const auto timed = [bytes](const TTiming &timing) {
        // Throughput is the file size over the median wall time, e.g. 576 MB in 75 ms gives 7.7
        // GB/s.
        return FormatTimingWithCpu(timing) + u' ' + FormatRate(double(bytes), timing.Median);
    };
    PrintRow(QStringLiteral("plain read() loop, 1 MiB buffer, %1 records (%2)")
                 .arg(records)
                 .arg(FormatMegabytes(double(bytes))),
             timed(plain));
    PrintRow(QStringLiteral("ReadPolarFile, %1 records").arg(records), timed(reader));
    const double ratio = reader.Median / plain.Median;
    PrintRow(QStringLiteral("  ReadPolarFile / plain read() loop"), FormatRatioOf(reader, plain),
             withTarget ? QStringLiteral("<= %1").arg(FormatRatio(ReadTargetRatio)) : QString(),
             withTarget ? VerdictOf(ratio <= ReadTargetRatio) : TVerdict::Report);
    if (listing.recordCount() != records)
        PrintNote(QStringLiteral("listing holds %1 records, expected %2")
                      .arg(listing.recordCount())
                      .arg(records));
}

} // namespace

void MeasureReading(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Reading (page cache warm)"));
    MeasureFile(files.largeFile(), TBenchFiles::LargeRecords, true);
    MeasureFile(files.mediumFile(), TBenchFiles::MediumRecords, false);
}
