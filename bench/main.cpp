// vireon_bench: the performance figures of the range file reader, the reload, the Raw Data view,
// the plot, memory and start-up, printed as one table. Makes its own input files in a temporary
// folder and removes them at the end. Runs offscreen, with settings kept in that folder.
//
//   vireon_bench [SECTION...]   measures the sections named, or all of them: startup, memory,
//                               reading, reload (with scrolling), chart (reload by page),
//                               many, drawing, follow, picture, history, zoom, map.
//                               Takes a few minutes and 1.3 GB of disk in the
//                               temporary folder.

#include "BenchEnvironment.h"
#include "BenchFiles.h"
#include "ChartReloadBench.h"
#include "ChildModes.h"
#include "FollowBench.h"
#include "FormBench.h"
#include "HistoryBench.h"
#include "ManyFilesBench.h"
#include "MapBench.h"
#include "MemoryBench.h"
#include "PictureBench.h"
#include "PlotBench.h"
#include "ReadBench.h"
#include "RegistryVariables.h"
#include "Report.h"
#include "StartupBench.h"
#include "ZoomBench.h"

#include <QApplication>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[]) {
    if (IsChildMode(argc, argv))
        return RunChildMode(argc, argv);

    TBenchFiles files;
    if (!files.isValid()) {
        std::fprintf(stderr, "vireon_bench: cannot make a temporary folder\n");
        return 1;
    }
    PrepareBenchEnvironment(files.folder());
    QApplication application(argc, argv);
    IsolateBenchSettings(files.folder());
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    std::printf("vireon_bench: Qt %s, %d processors, files in %s\n", qVersion(),
                QThread::idealThreadCount(), qPrintable(files.folder()));
    const double start = NowSeconds();
    if (!files.create())
        return 1;
    std::printf("input files written in %s\n", qPrintable(FormatSeconds(NowSeconds() - start)));

    const QStringList wanted = QCoreApplication::arguments().mid(1);
    const auto runs = [&wanted](const char *section) {
        return wanted.isEmpty() || wanted.contains(QString::fromLatin1(section));
    };
    try {
        if (runs("startup"))
            MeasureStartUp(files);
        if (runs("memory"))
            MeasureMemory(files);
        if (runs("reading"))
            MeasureReading(files);
        if (runs("reload"))
            MeasureReload(files);
        if (runs("chart"))
            MeasureChartReload(files);
        if (runs("many"))
            MeasureManyFiles(files);
        if (runs("drawing"))
            MeasureDrawing(files);
        if (runs("follow"))
            MeasureFollow(files);
        if (runs("picture"))
            MeasurePicture(files);
        if (runs("history"))
            MeasureHistory(files);
        if (runs("zoom"))
            MeasureZoom(files);
        if (runs("map"))
            MeasureMap();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "vireon_bench: %s\n", error.what());
        return 1;
    }
    std::printf("\n%d figure(s) missed their target.\n", MissedCount());
    return 0;
}
