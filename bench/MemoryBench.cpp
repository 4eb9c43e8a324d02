#include "MemoryBench.h"

#include "BenchFiles.h"
#include "ChildModes.h"
#include "ChildProcess.h"
#include "Report.h"

#include <QFileInfo>

namespace {

constexpr double BytesPerKiB = 1024.0;
constexpr double AllowanceBytes = 150e6; // beyond the file's own size

constexpr double NanosecondsPerSecond = 1e9;

// Peak memory of a child that loads `file` (nothing when empty), in bytes, or -1 on failure;
// `firstLoad` receives the time of its first load in seconds.
double PeakBytes(const TBenchFiles &files, const QString &file, double &firstLoad) {
    const TChildRun child = RunSelfAsChild(
        {QString::fromLatin1(ChildOption), QString::fromLatin1(MemoryMode), files.folder(), file});
    if (!child.Started || child.ExitCode != 0)
        return -1.0;
    firstLoad = double(ChildValue(child.Output, "first_load_ns")) / NanosecondsPerSecond;
    return double(child.MaxRssKiB) * BytesPerKiB;
}

} // namespace

void MeasureMemory(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Memory (peak resident, fresh process)"));
    const double fileBytes = double(QFileInfo(files.largeFile()).size());
    double firstLoad = 0.0;
    const double empty = PeakBytes(files, QString(), firstLoad);
    const double loaded = PeakBytes(files, files.largeFile(), firstLoad);
    if (empty < 0 || loaded < 0) {
        PrintRow(QStringLiteral("peak memory"), QStringLiteral("child failed"));
        return;
    }
    PrintRow(QStringLiteral("window, no file"), FormatMegabytes(empty));
    const double limit = fileBytes + AllowanceBytes;
    PrintRow(
        QStringLiteral("window with the %1-record file, 4 loads").arg(TBenchFiles::LargeRecords),
        FormatMegabytes(loaded) + QStringLiteral(" (file %1)").arg(FormatMegabytes(fileBytes)),
        QStringLiteral("<= %1").arg(FormatMegabytes(limit)), VerdictOf(loaded <= limit));
    PrintRow(QStringLiteral("  beyond the file's size"), FormatMegabytes(loaded - fileBytes),
             QStringLiteral("<= %1").arg(FormatMegabytes(AllowanceBytes)));
    PrintRow(QStringLiteral("  its first load (ProcessFileList, fresh process)"),
             FormatSeconds(firstLoad));
}
