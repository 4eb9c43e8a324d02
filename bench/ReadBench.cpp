#include "ReadBench.h"

#include "BenchFiles.h"
#include "PlainRead.h"
#include "PolarFileReader.h"
#include "Report.h"

#include <QFileInfo>

#include <cstring>
#include <memory>

namespace {

constexpr qint64 PlainReadBuffer = 1 << 20;
constexpr int ReadRounds = 9;
constexpr double ReadTargetRatio = 1.5;

void MeasureFile(const QString &path, qsizetype records, bool withTarget) {
    const qint64 bytes = QFileInfo(path).size();
    const auto small = std::make_unique_for_overwrite<char[]>(PlainReadBuffer);
    // A buffer of the file's size, already in memory: the copy that the reader has to make too,
    // as it keeps every value for the Raw Data page.
    const auto whole = std::make_unique_for_overwrite<char[]>(size_t(bytes));
    TRawListing listing;
    TPolarRecord record;

    PlainReadLoop(path, small.get(), PlainReadBuffer); // into the page cache
    PlainReadLoop(path, whole.get(), bytes);           // and the buffer into memory
    const double start = NowSeconds();
    ReadPolarFile(path, record, listing);
    const double firstRead = NowSeconds() - start;

    const std::vector<TTiming> timings =
        TimeInterleaved(ReadRounds, {[&] { PlainReadLoop(path, small.get(), PlainReadBuffer); },
                                     [&] { PlainReadLoop(path, whole.get(), bytes); },
                                     [&] { ReadPolarFile(path, record, listing); }});
    const TTiming &plain = timings[0];
    const TTiming &plainWhole = timings[1];
    const TTiming &reader = timings[2];
    const auto timed = [bytes](const TTiming &timing) {
        return FormatTimingWithCpu(timing) + u' ' + FormatRate(double(bytes), timing.Median);
    };
    PrintRow(QStringLiteral("plain read() loop, 1 MiB buffer, %1 records (%2)")
                 .arg(records)
                 .arg(FormatMegabytes(double(bytes))),
             timed(plain));
    PrintRow(QStringLiteral("plain read() into one file-sized buffer"), timed(plainWhole));
    PrintRow(QStringLiteral("ReadPolarFile, %1 records").arg(records), timed(reader));
    const double ratio = reader.Median / plain.Median;
    PrintRow(QStringLiteral("  ReadPolarFile / plain read() loop"), FormatRatioOf(reader, plain),
             withTarget ? QStringLiteral("<= %1").arg(FormatRatio(ReadTargetRatio)) : QString(),
             withTarget ? VerdictOf(ratio <= ReadTargetRatio) : TVerdict::Report);
    PrintRow(QStringLiteral("  ReadPolarFile / read() into file-sized buffer"),
             FormatRatioOf(reader, plainWhole));
    PrintRow(QStringLiteral("  first ReadPolarFile (listing storage new)"),
             FormatSeconds(firstRead));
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
