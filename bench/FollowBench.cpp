/*
 * Measures how fast a window that follows its files on disk reloads and repaints after one of them
 * is written. MeasureFollow turns following on, loads copies of the samples, and times appends to
 * the last copy and then a burst of appends. It does the same for the large bench file, which it
 * cuts back to its old size at the end. Each wait runs an event loop until the follower's Reloaded
 * signal or a deadline, and pauses before each run let pending changes settle.
 */
#include "FollowBench.h"

#include "BenchFiles.h"
#include "FileList.h"
#include "FollowReload.h"
#include "PolarFileWriter.h"
#include "Report.h"
#include "VireonForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <optional>
#include <stdexcept>

namespace {

constexpr int WriteRuns = 9;
constexpr int BurstWrites = 50;
constexpr int BurstGapMilliseconds = 10;
constexpr int ReloadDeadlineMilliseconds = 10000;
// From the write to the new plot on screen.
constexpr double FollowTarget = 1.0;

// Appends one encoded record whose range also sets its turn, so each append differs: run 3 writes
// range 103.
bool AppendRecord(const QString &path, double range) {
    QFile file(path);
    const QByteArray bytes = EncodePolarRecords({MakeSampleRecord(range, 20.0, 3, range)});
    return file.open(QIODevice::WriteOnly | QIODevice::Append) &&
           file.write(bytes) == bytes.size() && file.flush();
}

// Runs the event loop until the window has reloaded for a change on disk and painted; the
// seconds from `since`, or nothing on the deadline.
std::optional<double> WaitForFollowReload(TFollowReload &follow, double since) {
    // A local event loop blocks here while still delivering the follower's timers and signals.
    QEventLoop loop;
    bool reloaded = false;
    const auto connection = QObject::connect(&follow, &TFollowReload::Reloaded, &loop, [&] {
        reloaded = true;
        loop.quit();
    });
    // The deadline timer has the loop as its context, so it cannot quit a later loop once this one
    // is gone.
    QTimer::singleShot(ReloadDeadlineMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    if (!reloaded)
        return std::nullopt;
    QCoreApplication::processEvents(); // the paint
    return NowSeconds() - since;
}

void Pause(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Appends a record to `written` (one of the listed files) and waits for the new plot, a few
// times.
void MeasureWriteToPlot(TFollowReload &follow, const QString &what, const QString &written) {
    std::vector<double> seconds;
    for (int run = 0; run < WriteRuns; ++run) {
        Pause(2 * TFileFollower::SettleMilliseconds); // nothing pending from the last run
        // Timed from before the write, so the result includes the follower's settling delay, which
        // the second row subtracts.
        const double start = NowSeconds();
        if (!AppendRecord(written, 100.0 + run))
            throw std::runtime_error("cannot append to " + written.toStdString());
        const std::optional<double> took = WaitForFollowReload(follow, start);
        if (!took) {
            PrintRow(QStringLiteral("write to new plot, %1").arg(what),
                     QStringLiteral("no reload within %1 s").arg(ReloadDeadlineMilliseconds / 1000),
                     QString(), TVerdict::Missed);
            // A missed deadline prints one Missed row and skips the summary.
            return;
        }
        seconds.push_back(*took);
    }
    const TTiming timing = Summarise(seconds);
    PrintRow(QStringLiteral("write to new plot, %1").arg(what), FormatTiming(timing),
             QStringLiteral("<= %1").arg(FormatSeconds(FollowTarget)),
             VerdictOf(timing.Max <= FollowTarget));
    PrintRow(QStringLiteral("  beyond the %1 settling time")
                 .arg(FormatSeconds(TFileFollower::SettleMilliseconds / 1000.0)),
             FormatSeconds(timing.Median - TFileFollower::SettleMilliseconds / 1000.0));
}

void MeasureBurst(TFollowReload &follow, const QString &written) {
    Pause(2 * TFileFollower::SettleMilliseconds);
    int reloads = 0;
    const auto counting =
        QObject::connect(&follow, &TFollowReload::Reloaded, &follow, [&] { ++reloads; });
    double lastWrite = 0.0;
    for (int write = 0; write < BurstWrites; ++write) {
        AppendRecord(written, 50.0 + write);
        lastWrite = NowSeconds();
        Pause(BurstGapMilliseconds);
    }
    const std::optional<double> took =
        reloads > 0 ? std::nullopt : WaitForFollowReload(follow, lastWrite);
    Pause(4 * TFileFollower::SettleMilliseconds); // any further reload would come by now
    QObject::disconnect(counting);
    PrintRow(QStringLiteral("reloads for a burst of %1 writes %2 ms apart")
                 .arg(BurstWrites)
                 .arg(BurstGapMilliseconds),
             QString::number(reloads), QStringLiteral("1"), VerdictOf(reloads == 1));
    if (took)
        PrintRow(QStringLiteral("  last write of the burst to new plot"), FormatSeconds(*took));
}

QStringList CopySamples(const QString &folder) {
    // Appends go to copies so the sample files are never altered; any earlier copy is removed
    // first because QFile::copy does not overwrite.
    const QDir samples(QStringLiteral(VIREON_SAMPLES));
    QStringList copies;
    for (const QString &name :
         samples.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        const QString copy = QDir(folder).filePath(QStringLiteral("follow-") + name);
        QFile::remove(copy);
        if (!QFile::copy(samples.filePath(name), copy))
            throw std::runtime_error("cannot copy the sample " + name.toStdString());
        copies.append(copy);
    }
    return copies;
}

} // namespace

void MeasureFollow(const TBenchFiles &files) {
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    // Without a FollowReload child there is nothing to measure, so only a note is printed.
    auto *follow = form.findChild<TFollowReload *>(QStringLiteral("FollowReload"));
    if (!follow) {
        PrintNote(QStringLiteral("the window follows no files"));
        return;
    }
    // Checking the follower's action turns following on before any file is loaded.
    follow->action()->setChecked(true);

    PrintHeading(QStringLiteral("Following files (offscreen window, Polar Plot page shown)"));
    const QStringList samples = CopySamples(files.folder());
    form.ProcessFileList(FileListText(samples));
    QCoreApplication::processEvents();
    MeasureWriteToPlot(*follow,
                       QStringLiteral("the %1 samples, one record appended").arg(samples.size()),
                       samples.back());
    MeasureBurst(*follow, samples.back());

    const QString large = files.largeFile();
    // The size before any append, kept so the large file can be cut back afterwards.
    const qint64 size = QFileInfo(large).size();
    form.ProcessFileList(large);
    QCoreApplication::processEvents();
    MeasureWriteToPlot(
        *follow, QStringLiteral("%1 records, one appended").arg(TBenchFiles::LargeRecords), large);
    MeasureBurst(*follow, large);
    form.ProcessFileList(FileListText(samples)); // stop following the large file
    // The appended records are removed, so later measurements see the large file as it was
    // created.
    QFile::resize(large, size);
}
