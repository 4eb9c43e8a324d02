/*
 * Measures peak resident memory by starting this program again as child processes and reading each
 * child's maximum resident set. The runs are an empty window, the large file, and a sparse file
 * bigger than the machine's memory. Each child prints named figures in its output, which
 * ChildValue reads back for load and screenful times. If either of the first two children fails,
 * only a failure row is printed and the huge file is skipped.
 */
#include "MemoryBench.h"

#include "BenchFiles.h"
#include "ChildModes.h"
#include "ChildProcess.h"
#include "PolarRecord.h"
#include "Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {

constexpr double BytesPerKiB = 1024.0;
// 150e6 bytes, whatever the file's size.
constexpr double PeakLimitBytes = 150e6; // whatever the file's size
constexpr double NanosecondsPerSecond = 1e9;
constexpr double ScreenfulTarget = 1e-3; // well under this
// The file bigger than memory: at least this, and a quarter more than the machine has.
constexpr qint64 HugeFileMinimumBytes = qint64(30) << 30;

// A child that loads `file` (nothing when empty) in mode `mode`, or one that did not start.
TChildRun RunChild(const TBenchFiles &files, const char *mode, const QString &file) {
    // Arguments: the child option, the mode, the work folder and the file. An empty file passes an
    // empty argument.
    return RunSelfAsChild(
        {QString::fromLatin1(ChildOption), QString::fromLatin1(mode), files.folder(), file});
}

// -1 marks a child that didn't start or exited non-zero; otherwise KiB × 1024 gives bytes, so
// 51200 KiB is 52,428,800 bytes.
double PeakBytesOf(const TChildRun &child) {
    if (!child.Started || child.ExitCode != 0)
        return -1.0;
    return double(child.MaxRssKiB) * BytesPerKiB;
}

qint64 PhysicalMemoryBytes() {
    return qint64(::sysconf(_SC_PHYS_PAGES)) * qint64(::sysconf(_SC_PAGESIZE));
}

void MeasureHugeFile(const TBenchFiles &files) {
    // Five quarters of physical memory, at least 30 GiB: 64 GiB of RAM gives 80 GiB, 16 GiB gives
    // 20 GiB and so 30 GiB.
    const qint64 bytes = std::max(HugeFileMinimumBytes, PhysicalMemoryBytes() / 4 * 5);
    const QString path = QDir(files.folder()).filePath(QStringLiteral("bigger-than-memory.bin"));
    // A partly written file is removed before returning.
    if (!WriteSparseSampleFile(path, bytes / RecordBytes, 0)) {
        PrintRow(QStringLiteral("file bigger than memory"), QStringLiteral("cannot write it"));
        QFile::remove(path);
        return;
    }
    const TChildRun child = RunChild(files, HugeMode, path);
    // Removed as soon as the child ends, whatever its result, so that the large file never stays
    // on disk.
    QFile::remove(path);
    const double peak = PeakBytesOf(child);
    if (peak < 0) {
        PrintRow(QStringLiteral("file bigger than memory"), QStringLiteral("child failed"));
        return;
    }
    PrintRow(
        QStringLiteral("window with a sparse %1 file (machine %2), 1 load")
            .arg(FormatMegabytes(double(bytes)), FormatMegabytes(double(PhysicalMemoryBytes()))),
        FormatMegabytes(peak), QStringLiteral("<= %1").arg(FormatMegabytes(PeakLimitBytes)),
        VerdictOf(peak <= PeakLimitBytes));
    PrintRow(
        QStringLiteral("  its load (ProcessFileList, %1 lines)")
            .arg(ChildValue(child.Output, "lines")),
        FormatSeconds(double(ChildValue(child.Output, "first_load_ns")) / NanosecondsPerSecond));
    // Keys such as screen_middle_p99_ns, in nanoseconds, read as seconds.
    for (const char *where : {"start", "middle", "end"}) {
        const auto value = [&](const char *figure) {
            const QByteArray key = QByteArray("screen_") + where + '_' + figure + "_ns";
            return double(ChildValue(child.Output, key.constData())) / NanosecondsPerSecond;
        };
        PrintRow(QStringLiteral("  read and format one screenful at the %1")
                     .arg(QString::fromLatin1(where)),
                 FormatSeconds(value("median")) + QStringLiteral(", 99%: ") +
                     FormatSeconds(value("p99")),
                 QStringLiteral("99% << %1").arg(FormatSeconds(ScreenfulTarget)),
                 VerdictOf(value("p99") < ScreenfulTarget));
    }
}

} // namespace

void MeasureMemory(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Memory (peak resident, fresh process)"));
    const double fileBytes = double(QFileInfo(files.largeFile()).size());
    // An empty-window run first, as the scale for the loaded figure.
    const double empty = PeakBytesOf(RunChild(files, MemoryMode, QString()));
    const TChildRun child = RunChild(files, MemoryMode, files.largeFile());
    const double loaded = PeakBytesOf(child);
    if (empty < 0 || loaded < 0) {
        PrintRow(QStringLiteral("peak memory"), QStringLiteral("child failed"));
        return;
    }
    PrintRow(QStringLiteral("window, no file"), FormatMegabytes(empty));
    PrintRow(
        QStringLiteral("window with the %1-record file, 4 loads").arg(TBenchFiles::LargeRecords),
        FormatMegabytes(loaded) + QStringLiteral(" (file %1)").arg(FormatMegabytes(fileBytes)),
        QStringLiteral("<= %1").arg(FormatMegabytes(PeakLimitBytes)),
        VerdictOf(loaded <= PeakLimitBytes));
    PrintRow(
        QStringLiteral("  its first load (ProcessFileList, fresh process)"),
        FormatSeconds(double(ChildValue(child.Output, "first_load_ns")) / NanosecondsPerSecond));
    MeasureHugeFile(files);
}
