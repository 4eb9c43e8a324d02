/*
 * Measures how a window's reload cost grows with the number of files. First it writes 4,096
 * one-record files into a "many" folder. It then reloads the first 8, 64, 512 and 4,096 of them,
 * reading the processor time per reload and per file. The folder is removed at the end; a failed
 * write returns early and leaves it in place.
 */
#include "ManyFilesBench.h"

#include "BenchFiles.h"
#include "FileList.h"
#include "Report.h"
#include "VireonForm.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <array>

namespace {

// Ascending: 64 must come before the last count for the ratio row.
constexpr std::array FileCounts{8, 64, 512, 4096};
constexpr int TargetCount = 512;
constexpr double TargetCpu = 0.030; // seconds for a reload of 512 files
// Files reloaded per count, at least: enough runs of the small sets for a steady median.
constexpr int FilesPerCount = 16384;
constexpr int MinRuns = 5;
// The cost per file may not grow with the number of files by more than this.
constexpr double FlatTarget = 1.25;

} // namespace

void MeasureManyFiles(const TBenchFiles &files) {
    QDir folder(QDir(files.folder()).filePath(QStringLiteral("many")));
    folder.mkpath(QStringLiteral("."));
    QStringList names;
    for (int i = 0; i < FileCounts.back(); ++i) {
        // Zero-padded names, site0000.bin to site4095.bin.
        names.append(folder.filePath(QStringLiteral("site%1.bin").arg(i, 4, 10, QLatin1Char('0'))));
        if (!WriteSampleFile(names.back(), 1, i)) {
            PrintNote(QStringLiteral("cannot write %1").arg(names.back()));
            return;
        }
    }
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    PrintHeading(QStringLiteral("Reload of many one-record files (offscreen window %1×%2)")
                     .arg(form.width())
                     .arg(form.height()));
    double perFileAt64 = 0.0;
    for (const int count : FileCounts) {
        const QString text = FileListText(names.mid(0, count));
        // An untimed load, so that the timed runs are reloads of the same list.
        form.ProcessFileList(text);
        QCoreApplication::processEvents();
        // Runs are max(5, 16384 / count): 2048 at 8 files, 256 at 64, 32 at 512, and 5 at 4096,
        // where 16384 / 4096 gives only 4.
        const TTiming reload = TimeRuns(std::max(MinRuns, FilesPerCount / count), [&] {
            form.ProcessFileList(text);
            QCoreApplication::processEvents();
        });
        // Processor time, not wall time, divided by the count: 0.020 s for 512 files is about 39
        // µs a file.
        const double perFile = reload.CpuMedian / count;
        if (count == 64)
            perFileAt64 = perFile;
        const bool targeted = count == TargetCount;
        PrintRow(QStringLiteral("ProcessFileList and repaint, %1 files").arg(count),
                 FormatTimingWithCpu(reload) +
                     QStringLiteral(", CPU per file %1").arg(FormatSeconds(perFile)),
                 targeted ? QStringLiteral("CPU <= %1").arg(FormatSeconds(TargetCpu)) : QString(),
                 targeted ? VerdictOf(reload.CpuMedian <= TargetCpu) : TVerdict::Report);
        // Compares per-file CPU at 4,096 files with that at 64. 50 µs against 40 µs is 1.25, which
        // passes. With no 64-file figure the row is left out.
        if (count == FileCounts.back() && perFileAt64 > 0.0)
            PrintRow(QStringLiteral("  CPU per file, %1 files / 64 files").arg(count),
                     FormatRatio(perFile / perFileAt64),
                     QStringLiteral("<= %1").arg(FormatRatio(FlatTarget)),
                     VerdictOf(perFile <= FlatTarget * perFileAt64));
    }
    folder.removeRecursively();
}
