/*
 * Measures history figures for the large file with the page cache warm. One window shows the
 * History page and loads the file untimed. Five closures then run in interleaved rounds: a plain
 * read, the reader alone, the reader feeding a TFileHistory, the window's reload and the whole
 * file's envelope. Each is set against the plain read. The percentile envelope and the chart's
 * memory come next. Stepping to records is measured last, for the large file and then for a sparse
 * 32 GB file written on the spot and removed afterwards.
 */
#include "HistoryBench.h"

#include "BenchFiles.h"
#include "FileHistory.h"
#include "HistoryView.h"
#include "Legend.h"
#include "PlainRead.h"
#include "PolarFileReader.h"
#include "PolarPlot.h"
#include "RangeExtent.h"
#include "RecordAccess.h"
#include "Report.h"
#include "ViewChoice.h"
#include "ViewScene.h"
#include "VireonForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <memory>
#include <random>

namespace {

constexpr qint64 PlainReadBuffer = 1 << 20;
constexpr int Rounds = 9;
constexpr int StepRuns = 200;
// Shared by ReadPolarFile with the history and by ProcessFileList, each against the plain read.
constexpr double ReloadTargetRatio = 1.3;
constexpr double EnvelopeTargetRatio = 1.3;
// 5 ms for the median step.
constexpr double StepTarget = 5e-3;
// 32e9 bytes, decimal; sparse, so it takes little disk.
constexpr qint64 SparseBytes = 32LL * 1000 * 1000 * 1000;
constexpr int PlotSide = 500;

// Passes when the median ratio is at most the target: 0.13 s against 0.10 s is 1.3 and passes at
// 1.3.
void PrintRatio(const QString &figure, const TTiming &timing, const TTiming &plain, double target) {
    PrintRow(figure, FormatRatioOf(timing, plain), QStringLiteral("<= %1").arg(FormatRatio(target)),
             VerdictOf(timing.Median / plain.Median <= target));
}

// One step as the window takes it: the record read by offset and the plot drawn.
void Step(const TPolarRecord &read, qint64 index) {
    // A fresh one-record vector from the same template on each step, so nothing carries over
    // between steps.
    std::vector<TPolarRecord> records{read};
    TPlotOptions options;
    options.SlotColours = LegendColours;
    ApplyView({TViewKind::Record, index, index}, records, options, QStringLiteral("nm"));
    TPlotGeometry geometry;
    RenderPolarPlot(PlotSide, PlotSide, records, SetMaxRange(records), options, geometry);
}

// Picks 200 record indexes in [0, records - 1] with a fixed seed, so that every run steps to the
// same records. records must be at least 1.
void MeasureStepping(const QString &path, qint64 records, const QString &what) {
    TPolarRecord read;
    TRawListing listing;
    read.FileName = path;
    read.MaxRange = read.MaxFiniteRange = 300.0;
    std::mt19937_64 random(21);
    std::uniform_int_distribution<qint64> pick(0, records - 1);
    std::vector<qint64> indexes;
    for (int i = 0; i < StepRuns; ++i)
        indexes.push_back(pick(random));
    // Into the page cache first: the figure is for a file that is being looked at.
    for (const qint64 index : indexes)
        Step(read, index);
    std::size_t next = 0;
    // 200 runs over 200 indexes: each index once, in the same order as the warm-up.
    const TTiming step = TimeRuns(StepRuns, [&] { Step(read, indexes[next++ % indexes.size()]); });
    // The verdict is on the median; the 99th percentile is shown only.
    PrintRow(QStringLiteral("step to a record and draw the %1 px plot, %2").arg(PlotSide).arg(what),
             FormatTiming(step) + QStringLiteral(", 99 % ≤ ") + FormatSeconds(step.P99),
             QStringLiteral("<= %1").arg(FormatSeconds(StepTarget)),
             VerdictOf(step.Median <= StepTarget));
}

} // namespace

void MeasureHistory(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("History (page cache warm)"));
    const QString path = files.largeFile();
    const qsizetype records = TBenchFiles::LargeRecords;
    const auto buffer = std::make_unique_for_overwrite<char[]>(PlainReadBuffer);
    // The first plain read brings the file into the page cache before anything is timed.
    PlainReadLoop(path, buffer.get(), PlainReadBuffer);

    TPolarRecord record;
    TRawListing listing;
    TFormVireon form({});
    // The History page shown: the reload builds the chart.
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    // An untimed load first, so that the timed reloads replace an existing chart.
    form.ProcessFileList(path);
    QCoreApplication::processEvents();
    // Closure order fixes the indexes below: 0 plain, 1 reader, 2 reader with history, 3 reload, 4
    // envelope.
    const std::vector<TTiming> timings = TimeInterleaved(
        Rounds, {[&] { PlainReadLoop(path, buffer.get(), PlainReadBuffer); },
                 [&] { ReadPolarFile(path, record, listing); },
                 [&] {
                     TFileHistory history;
                     ReadPolarFile(path, record, listing, {},
                                   [&history](const double *read, qsizetype count) {
                                       history.addRecords(read, count);
                                   });
                 },
                 [&] { form.ProcessFileList(path); }, [&] { EnvelopeOf(path, 0, records - 1); }});
    const TTiming &plain = timings[0];
    PrintRow(QStringLiteral("plain read() loop, %1 records").arg(records),
             FormatTimingWithCpu(plain));
    PrintRow(QStringLiteral("ReadPolarFile without / with the history"),
             FormatTimingWithCpu(timings[1]) + QStringLiteral(" / ") +
                 FormatTimingWithCpu(timings[2]));
    PrintRatio(QStringLiteral("  ReadPolarFile with the history / plain loop"), timings[2], plain,
               ReloadTargetRatio);
    PrintRow(QStringLiteral("ProcessFileList (history built)"), FormatTimingWithCpu(timings[3]));
    PrintRatio(QStringLiteral("  ProcessFileList / plain loop"), timings[3], plain,
               ReloadTargetRatio);
    PrintRow(QStringLiteral("envelope of all %1 records").arg(records),
             FormatTimingWithCpu(timings[4]));
    PrintRatio(QStringLiteral("  envelope / plain loop"), timings[4], plain, EnvelopeTargetRatio);
    // The percentile envelope reads a span of this length in passes: a few rounds of its own.
    const TTiming percentile =
        TimeRuns(3, [&] { PercentileEnvelopeOf(path, 0, records - 1, EnvelopePercentile); });
    PrintRow(QStringLiteral("95th percentile envelope of all %1 records").arg(records),
             FormatTimingWithCpu(percentile));
    PrintRow(QStringLiteral("  percentile envelope / plain loop"),
             FormatRatioOf(percentile, plain));
    // One bucket's size times the default bucket count, which the file's length doesn't change. It
    // is 0 when the form has no history. Dividing by 1024 in integers drops any part of a KiB.
    const qint64 chartBytes =
        qint64(form.History() ? sizeof(THistoryBucket) : 0) * TFileHistory::DefaultBucketCount;
    PrintRow(QStringLiteral("chart memory per file, any length"),
             QStringLiteral("%1 KiB").arg(chartBytes / 1024));

    MeasureStepping(path, records, QStringLiteral("%1 records").arg(records));
    const QString sparse = QDir(files.folder()).filePath(QStringLiteral("history-sparse.bin"));
    // Records the sparse file holds, at RecordBytes each.
    const qint64 sparseRecords = SparseBytes / RecordBytes;
    // If the sparse file can't be written, its stepping row is left out.
    if (WriteSparseSampleFile(sparse, sparseRecords, 1)) {
        MeasureStepping(sparse, sparseRecords,
                        QStringLiteral("sparse %1").arg(FormatMegabytes(double(SparseBytes))));
        QFile::remove(sparse);
    }
}
