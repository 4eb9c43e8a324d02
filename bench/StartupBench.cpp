#include "StartupBench.h"

#include "BenchFiles.h"
#include "ChildModes.h"
#include "ChildProcess.h"
#include "FloorRuns.h"
#include "Report.h"
#include "XServer.h"

#include <array>
#include <vector>

namespace {

// The first run loads the program's libraries from disk; it is not counted.
constexpr int WarmUpRuns = 1;
constexpr int StartupRuns = 5;
constexpr double NanosecondsPerSecond = 1e9;
constexpr int PairedRuns = 15;
constexpr double FloorTarget = 1.15; // offscreen
constexpr double XFloorTarget = 1.2; // on an X server

// The moments a child reports, in order, and what ends at each.
struct TStage {
    const char *Key;
    const char *Label;
};
constexpr std::array<TStage, 5> Stages{{
    {"entered_ns", "  to main() (exec, dynamic linking)"},
    {"application_ns", "  QApplication and settings key"},
    {"window_ns", "  window constructed"},
    {"shown_ns", "  show(): first reload and plot"},
    {"painted_ns", "  first paint of the plot"},
}};

// The start in processor time of the program against its floors, on the platform the
// environment names (`where` says which).
void MeasureAgainstFloors(const QStringList &arguments, const QString &where, double target) {
    // The same start in processor time, against a Qt program that only shows one window, one
    // whose window shows a line of text, and one that adds an empty tab control. The target is
    // set against the second: a window with text reads the font configuration (most of the
    // floor's work), which the empty one never does, and this program's window cannot show
    // itself without text. The third only tells what the tab control alone costs.
    struct TFloor {
        const char *Option;
        const char *Label;
        bool Target;
    };
    constexpr std::array<TFloor, 3> Floors{{
        {nullptr, "one window", false},
        {"--text", "one window with text", true},
        {"--tabs", "one window with text and a tab control", false},
    }};
    for (const TFloor &one : Floors) {
        const QStringList floorArguments =
            one.Option ? QStringList{QString::fromLatin1(one.Option)} : QStringList();
        const TPairedRuns paired = RunPaired(
            WarmUpRuns, PairedRuns, [&] { return RunSelfAsChild(arguments); },
            [&] { return RunProgram(QStringLiteral(VIREON_FLOOR_WINDOW), floorArguments); });
        if (paired.Failed) {
            PrintRow(QStringLiteral("start-up against the floor, ") + where,
                     QStringLiteral("a child failed"));
            return;
        }
        const double cpu = Median(paired.Cpu);
        const double floor = Median(paired.FloorCpu);
        const QString label = QString::fromLatin1(one.Label);
        PrintRow(QStringLiteral("CPU, process start to first plot painted, ") + where,
                 FormatSeconds(cpu) + QStringLiteral(" median of %1").arg(paired.Cpu.size()));
        PrintRow(QStringLiteral("CPU, minimal Qt program showing ") + label,
                 FormatSeconds(floor) +
                     QStringLiteral(" median of %1").arg(paired.FloorCpu.size()));
        PrintRow(QStringLiteral("  start-up / ") + label + QStringLiteral(", CPU, ") + where,
                 FormatRatio(cpu / floor),
                 one.Target ? QStringLiteral("<= %1").arg(FormatRatio(target)) : QString(),
                 one.Target ? VerdictOf(cpu <= target * floor) : TVerdict::Report);
    }
}

} // namespace

void MeasureStartUp(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Start-up (one sample file, offscreen)"));
    const QString sample = files.oneRecordFiles().constFirst();
    const QStringList arguments{QString::fromLatin1(ChildOption), QString::fromLatin1(StartupMode),
                                files.folder(), sample};
    std::vector<double> total;
    std::vector<std::vector<double>> stages(Stages.size());
    for (int run = 0; run < WarmUpRuns + StartupRuns; ++run) {
        const qint64 start = MonotonicNanoseconds();
        const TChildRun child = RunSelfAsChild(arguments);
        if (!child.Started || child.ExitCode != 0) {
            PrintRow(QStringLiteral("start-up"),
                     QStringLiteral("child failed (exit %1)").arg(child.ExitCode));
            return;
        }
        if (run < WarmUpRuns)
            continue;
        qint64 previous = start;
        for (size_t i = 0; i < Stages.size(); ++i) {
            const qint64 at = ChildValue(child.Output, Stages[i].Key);
            stages[i].push_back(double(at - previous) / NanosecondsPerSecond);
            previous = at;
        }
        total.push_back(double(previous - start) / NanosecondsPerSecond);
    }
    PrintRow(QStringLiteral("process start to first plot painted"), FormatTiming(Summarise(total)),
             QStringLiteral("(report)"));
    for (size_t i = 0; i < Stages.size(); ++i)
        PrintRow(QString::fromLatin1(Stages[i].Label), FormatTiming(Summarise(stages[i])));

    MeasureAgainstFloors(arguments, QStringLiteral("offscreen"), FloorTarget);
    TXvfb xvfb;
    if (!xvfb.start()) {
        PrintNote(QStringLiteral("no Xvfb: start-up on an X server not measured"));
        return;
    }
    PrintHeading(
        QStringLiteral("Start-up on an X server (Xvfb %1, no window manager)").arg(xvfb.display()));
    const QByteArray display = xvfb.display().toLatin1();
    const TEnvironmentSwap swap(
        {{"VIREON_BENCH_X11", "1"}, {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display.constData()}});
    MeasureAgainstFloors(arguments, QStringLiteral("Xvfb"), XFloorTarget);
}
