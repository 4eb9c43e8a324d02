/*
 * Times how fast an offscreen main window reloads files while its Raw Data page is shown, and how
 * fast that page formats and paints one screenful. MeasureReload builds the window, finds its tab
 * widget and raw view by object name and selects the Raw Data page. It then times three reloads:
 * the one-record files, the medium file and the large file. The two files are each set against a
 * plain read of the same bytes. The large file is loaded last, so the scrolling figures that
 * follow work on its lines.
 */
#include "FormBench.h"

#include "BenchFiles.h"
#include "FileList.h"
#include "PlainRead.h"
#include "RawDataView.h"
#include "Report.h"
#include "ScreenfulTiming.h"
#include "VireonForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTabWidget>

#include <memory>

namespace {

// Buffer for the baseline read loop, 1 MiB as the row label says.
constexpr qint64 PlainReadBuffer = 1 << 20;
constexpr int LargeRounds = 9;
constexpr int SmallRuns = 200;
constexpr int ScreenfulRuns = 2000;
constexpr int PaintRuns = 200;
// Ratio targets compare medians: a plain read at 0.100 s allows a reload of up to 0.120 s here.
constexpr double ReloadTargetRatio = 1.2;        // the largest file
constexpr double MediumReloadTargetRatio = 1.25; // the 10,000-record file
constexpr double SmallReloadTarget = 5e-3;       // "a few milliseconds"
constexpr double ScreenfulTarget = 1e-3;         // well under this
// Tab index of the Raw Data page, selected before any timing so that each reload also refreshes
// that page.
constexpr int RawDataPage = 0;

// Runs three closures over nine interleaved rounds: the plain read, the reload alone, and the
// reload with pending events drained so that its repaint is counted. The verdict is the ratio of
// the reload's median to the plain read's median.
void MeasureLargeReload(TFormVireon &form, const QString &path, qsizetype records,
                        double targetRatio) {
    // Left uninitialised, since the read loop only ever writes into it.
    const auto buffer = std::make_unique_for_overwrite<char[]>(PlainReadBuffer);
    form.ProcessFileList(path); // the file into the page cache
    // Lets the warm-up reload's repaint finish, so that it doesn't fall into the first timed run.
    QCoreApplication::processEvents();
    const std::vector<TTiming> timings =
        TimeInterleaved(LargeRounds, {[&] { PlainReadLoop(path, buffer.get(), PlainReadBuffer); },
                                      [&] { form.ProcessFileList(path); },
                                      [&] {
                                          form.ProcessFileList(path);
                                          QCoreApplication::processEvents();
                                      }});
    // Timings come back in closure order: 0 plain read, 1 reload, 2 reload and repaint.
    const TTiming &plain = timings[0];
    PrintRow(QStringLiteral("plain read() loop, 1 MiB buffer, %1 records").arg(records),
             FormatTimingWithCpu(plain));
    PrintRow(QStringLiteral("ProcessFileList, %1 records").arg(records),
             FormatTimingWithCpu(timings[1]));
    const double ratio = timings[1].Median / plain.Median;
    PrintRow(
        QStringLiteral("  ProcessFileList / plain read() loop"), FormatRatioOf(timings[1], plain),
        QStringLiteral("<= %1").arg(FormatRatio(targetRatio)), VerdictOf(ratio <= targetRatio));
    // Reported only, with no target.
    PrintRow(QStringLiteral("  ProcessFileList and repaint"), FormatTiming(timings[2]));
}

// Loads the list once untimed, so that every timed run is a reload of the same list: 200 runs
// without the event loop, then 200 with it.
void MeasureSmallReload(TFormVireon &form, const QStringList &names) {
    const QString text = FileListText(names);
    form.ProcessFileList(text);
    QCoreApplication::processEvents();
    const TTiming reload = TimeRuns(SmallRuns, [&] { form.ProcessFileList(text); });
    PrintRow(QStringLiteral("ProcessFileList, %1 one-record files").arg(names.size()),
             FormatTimingWithCpu(reload),
             QStringLiteral("a few ms (<= %1)").arg(FormatSeconds(SmallReloadTarget)),
             VerdictOf(reload.Median <= SmallReloadTarget));
    const TTiming repainted = TimeRuns(SmallRuns, [&] {
        form.ProcessFileList(text);
        QCoreApplication::processEvents();
    });
    PrintRow(QStringLiteral("  ProcessFileList and repaint"), FormatTiming(repainted));
}

// For each place ScreenfulPlaces names, formats one screenful 2000 times from its first line and
// judges the 99th percentile, strictly under 1 ms. It then forces 200 paints.
void MeasureScreenfuls(TRawDataView &view) {
    for (const TScreenfulPlace &place : ScreenfulPlaces(view).At) {
        const TTiming format = TimeScreenful(view, place.First, ScreenfulRuns);
        PrintRow(QStringLiteral("read and format one screenful (%1 lines) at the %2")
                     .arg(view.visibleLines().size())
                     .arg(QString::fromLatin1(place.Where)),
                 FormatTimingWithCpu(format) + QStringLiteral(", 99%: ") +
                     FormatSeconds(format.P99),
                 QStringLiteral("99% << %1").arg(FormatSeconds(ScreenfulTarget)),
                 VerdictOf(format.P99 < ScreenfulTarget));
        // repaint() paints at once instead of scheduling, so each run holds a whole paint.
        const TTiming paint = TimeRuns(PaintRuns, [&] { view.viewport()->repaint(); });
        PrintRow(QStringLiteral("  paint that screenful"), FormatTiming(paint));
    }
}

} // namespace

void MeasureReload(const TBenchFiles &files) {
    TFormVireon form{QStringList()};
    form.show();
    // Lets the window show and lay out before its children are looked up and its size is printed.
    QCoreApplication::processEvents();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *view = form.findChild<TRawDataView *>(QStringLiteral("MemoRawData"));
    // Without either widget the page can't be measured, so only a note is printed.
    if (!pages || !view) {
        PrintNote(QStringLiteral("the window has no PageControl1 or MemoRawData"));
        return;
    }
    pages->setCurrentIndex(RawDataPage);
    QCoreApplication::processEvents();

    PrintHeading(QStringLiteral("Reload (offscreen window %1×%2, Raw Data page shown)")
                     .arg(form.width())
                     .arg(form.height()));
    // Large file last, so that the view holds its lines for the scrolling section below.
    MeasureSmallReload(form, files.oneRecordFiles());
    MeasureLargeReload(form, files.mediumFile(), TBenchFiles::MediumRecords,
                       MediumReloadTargetRatio);
    MeasureLargeReload(form, files.largeFile(), TBenchFiles::LargeRecords, ReloadTargetRatio);

    PrintHeading(QStringLiteral("Scrolling (Raw Data of the %1-record file, %2 lines)")
                     .arg(TBenchFiles::LargeRecords)
                     .arg(view->lineCount()));
    MeasureScreenfuls(*view);
}
