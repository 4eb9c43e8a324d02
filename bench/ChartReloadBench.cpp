/*
 * Measures how long a window takes to reload a range file on the Polar Plot page and on the
 * History page, against a plain read() loop over the same file. For each case the file is first
 * read into the page cache, then the first reload is timed in two fresh windows, one per page. Two
 * more windows, each loaded once already, then run interleaved rounds with the plain loop. Every
 * reload's CPU median is printed as a ratio to the loop's, with its target and verdict.
 */
#include "ChartReloadBench.h"

#include "BenchFiles.h"
#include "HistoryView.h"
#include "PlainRead.h"
#include "Report.h"
#include "VireonForm.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <memory>

namespace {

// A 1 MiB buffer for PlainReadLoop, made once per case and shared by every plain read of it.
constexpr qint64 PlainReadBuffer = 1 << 20;
constexpr int Rounds = 9;
constexpr int PolarPlotPage = 1;
constexpr int HistoryPage = 2;
// Ceilings on reload CPU time as a multiple of the plain loop's. For example, a large-file reload
// of 0.23 s against a 0.2 s loop is 1.15 and still meets LargePlotTarget.
constexpr double LargePlotTarget = 1.15;
constexpr double MediumPlotTarget = 1.25;
constexpr double HistoryTarget = 3.0;

struct TCase {
    QString Path;
    QString What;
    double PlotTarget;
};

// Switching pages needs the event loop to run, so the newly shown page is laid out and painted
// before any timing starts.
void ShowPage(TFormVireon &form, int page) {
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(page);
    QCoreApplication::processEvents();
}

// The first reload of `path` in a window just opened on `page`, in processor time.
TTiming FirstReload(const QString &path, int page) {
    // A new window on each call, so nothing from an earlier load is reused; a single run, so the
    // timing is that one reload.
    TFormVireon form{QStringList()};
    form.show();
    ShowPage(form, page);
    return TimeRuns(1, [&] { form.ProcessFileList(path); });
}

void MeasureCase(const TCase &one) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(PlainReadBuffer);
    // The file is read once before any window loads it, so no timed reload pays for disk reads.
    PlainReadLoop(one.Path, buffer.get(), PlainReadBuffer); // into the page cache
    const TTiming firstPlot = FirstReload(one.Path, PolarPlotPage);
    const TTiming firstHistory = FirstReload(one.Path, HistoryPage);

    TFormVireon plot{QStringList()};
    plot.show();
    ShowPage(plot, PolarPlotPage);
    // Each window loads the file once untimed, so the rounds below measure later reloads, not the
    // first.
    plot.ProcessFileList(one.Path);
    TFormVireon history{QStringList()};
    history.show();
    ShowPage(history, HistoryPage);
    history.ProcessFileList(one.Path);
    // The code reads timings[0] as the plain loop, [1] as the plot window and [2] as the history
    // window, the order in which the lambdas are given.
    const std::vector<TTiming> timings =
        TimeInterleaved(Rounds, {[&] { PlainReadLoop(one.Path, buffer.get(), PlainReadBuffer); },
                                 [&] { plot.ProcessFileList(one.Path); },
                                 [&] { history.ProcessFileList(one.Path); }});
    const TTiming &plain = timings[0];
    const auto ratioRow = [&](const QString &label, const TTiming &timing, double target) {
        // A ratio of CPU medians: a reload at 0.3 s against a 0.1 s loop gives 3.0, which still
        // meets HistoryTarget because the check is <=.
        const double ratio = timing.CpuMedian / plain.CpuMedian;
        PrintRow(label, FormatRatioOf(timing, plain),
                 QStringLiteral("<= %1").arg(FormatRatio(target)), VerdictOf(ratio <= target));
    };
    PrintRow(QStringLiteral("plain read() loop, %1").arg(one.What), FormatTimingWithCpu(plain));
    PrintRow(QStringLiteral("  first reload, Polar Plot / History page (CPU)"),
             FormatSeconds(firstPlot.CpuMedian) + QStringLiteral(" / ") +
                 FormatSeconds(firstHistory.CpuMedian));
    PrintRow(QStringLiteral("  reload, Polar Plot page"), FormatTimingWithCpu(timings[1]));
    ratioRow(QStringLiteral("    / plain loop (target on CPU)"), timings[1], one.PlotTarget);
    PrintRow(QStringLiteral("  reload, History page (chart built)"),
             FormatTimingWithCpu(timings[2]) + QStringLiteral(", chart ") +
                 (history.History()->chartBuilt() ? QStringLiteral("built")
                                                  : QStringLiteral("NOT built")));
    ratioRow(QStringLiteral("    / plain loop (target on CPU)"), timings[2], HistoryTarget);
    // The first History reload is held to the same target as the later ones.
    ratioRow(QStringLiteral("    first History reload / plain loop"), firstHistory, HistoryTarget);
}

} // namespace

void MeasureChartReload(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Reload by page (offscreen, page cache warm, CPU of the process)"));
    const QString large = QStringLiteral("%1 records").arg(TBenchFiles::LargeRecords);
    const QString medium = QStringLiteral("%1 records").arg(TBenchFiles::MediumRecords);
    // Large before medium, and receiver-like before smooth; large cases take LargePlotTarget and
    // medium ones MediumPlotTarget.
    for (const TCase &one : {
             TCase{files.largeFile(), QStringLiteral("receiver-like, ") + large, LargePlotTarget},
             TCase{files.mediumFile(), QStringLiteral("receiver-like, ") + medium,
                   MediumPlotTarget},
             TCase{files.smoothLargeFile(), QStringLiteral("smooth, ") + large, LargePlotTarget},
             TCase{files.smoothMediumFile(), QStringLiteral("smooth, ") + medium, MediumPlotTarget},
         })
        MeasureCase(one);
}
