/*
 * Runs the benchmark's child processes, each a fresh process started with a mode, a folder and a
 * file or count. RunChildMode notes its entry time, prepares the environment before QApplication
 * exists, creates the application and points settings into the folder. It then dispatches to a
 * mode function, which builds a TFormVireon and prints key=value lines on standard output. The
 * memory and huge modes report load times and peak resident memory, the startup mode times the
 * path to the first painted plot through an event filter, and the many mode writes small files and
 * reloads them. Exceptions give exit code 1, and bad argument counts and unknown modes give 2.
 */
#include "ChildModes.h"

#include "BenchEnvironment.h"
#include "BenchFiles.h"
#include "DesignFont.h"
#include "DesktopIdentity.h"
#include "DrawingThreads.h"
#include "FileList.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RegistryVariables.h"
#include "ScreenfulTiming.h"
#include "Timing.h"
#include "VireonForm.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <exception>

#include <sys/resource.h>

namespace {

// Positions in argv: after the program path and the child option come the mode, the folder, and
// the file or count, five entries in all.
constexpr int ModeArgument = 2;
constexpr int FolderArgument = 3;
constexpr int FileArgument = 4;
constexpr int ChildArgumentCount = 5;
constexpr int RawDataPage = 0;
constexpr int PolarPlotPage = 1;
// Reloads after the first, as changing a drop-down list or the units does.
constexpr int MemoryReloads = 3;
// After 30 s the startup child quits even if no plot has painted, and then exits with 1.
constexpr int StartupTimeoutMs = 30000;
constexpr int HugeScreenfulRuns = 500;
constexpr int ManyReloads = 4;
// Converts the seconds in TTiming to the integer nanoseconds that are printed.
constexpr double NanosecondsPerSecond = 1e9;

// On Linux ru_maxrss is in kilobytes and covers the process's whole life so far, so it gives the
// peak, not the current size.
long PeakRssKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes the end of the first paint of the plot image that shows a picture, once the event loop
// is idle again (the window's backing store is flushed by then), and ends the loop.
class TFirstPlotWatch : public QObject {
public:
    explicit TFirstPlotWatch(TPolarImage *image)
        : FImage(image) {
        FImage->installEventFilter(this);
    }
    qint64 paintedAt() const { return FPaintedAt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only the first paint that shows a picture counts; earlier paints of an empty image are
        // passed over.
        if (watched == FImage && event->type() == QEvent::Paint && !FImage->picture().isNull() &&
            !FSeen) {
            FSeen = true;
            // The zero-delay timer fires only after the event loop returns from this paint, so the
            // time notes when painting ended, not when it began.
            QTimer::singleShot(0, this, [this] {
                FPaintedAt = MonotonicNanoseconds();
                QCoreApplication::quit();
            });
        }
        // The event is never consumed, so the image still paints normally.
        return QObject::eventFilter(watched, event);
    }

private:
    TPolarImage *FImage;
    bool FSeen = false;
    // Stays -1 until the first picture paint, which RunStartupChild takes as failure.
    qint64 FPaintedAt = -1;
};

int RunMemoryChild(const QString &file) {
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    if (!file.isEmpty()) {
        // Four loads in all, with only the first timed; reload 0 shows Raw Data and the odd
        // reloads show Polar Plot.
        for (int reload = 0; reload <= MemoryReloads; ++reload) {
            // Alternate the pages, so that both the listing and the plot are painted.
            if (pages)
                pages->setCurrentIndex(reload % 2 ? PolarPlotPage : RawDataPage);
            const qint64 start = MonotonicNanoseconds();
            form.ProcessFileList(file);
            if (reload == 0)
                std::printf("first_load_ns=%lld\n",
                            static_cast<long long>(MonotonicNanoseconds() - start));
            // Lets each page paint after its load, so the peak memory includes painting.
            QCoreApplication::processEvents();
        }
    }
    std::printf("maxrss_kib=%ld\n", PeakRssKiB());
    return 0;
}

// A file bigger than memory: one load on the Raw Data page, then a screenful at its start, middle
// and end, each read from the file.
int RunHugeChild(const QString &file) {
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *view = form.findChild<TRawDataView *>(QStringLiteral("MemoRawData"));
    // Exit code 1 when the window lacks the tab widget or the raw-data view this mode needs.
    if (!pages || !view)
        return 1;
    pages->setCurrentIndex(RawDataPage);
    const qint64 start = MonotonicNanoseconds();
    form.ProcessFileList(file);
    std::printf("first_load_ns=%lld\n", static_cast<long long>(MonotonicNanoseconds() - start));
    QCoreApplication::processEvents();
    std::printf("lines=%lld\n", static_cast<long long>(view->lineCount()));
    // Each place is timed over 500 runs, and its median and 99th percentile are printed in
    // nanoseconds: 0.0021 s prints as 2100000.
    for (const TScreenfulPlace &place : ScreenfulPlaces(*view).At) {
        const TTiming timing = TimeScreenful(*view, place.First, HugeScreenfulRuns);
        std::printf("screen_%s_median_ns=%lld\n", place.Where,
                    static_cast<long long>(timing.Median * NanosecondsPerSecond));
        std::printf("screen_%s_p99_ns=%lld\n", place.Where,
                    static_cast<long long>(timing.P99 * NanosecondsPerSecond));
    }
    std::printf("maxrss_kib=%ld\n", PeakRssKiB());
    return 0;
}

int RunStartupChild(QApplication &application, const QString &file, qint64 entered,
                    qint64 applicationReady) {
    // The file goes to the constructor, so its loading falls inside the time up to the first plot.
    TFormVireon form(QStringList{file});
    const qint64 windowCreated = MonotonicNanoseconds();
    auto *image = form.findChild<TPolarImage *>(QStringLiteral("ImagePolarPlot"));
    if (!image)
        return 1;
    TFirstPlotWatch watch(image);
    QTimer::singleShot(StartupTimeoutMs, &application, &QCoreApplication::quit);
    form.show();
    const qint64 shown = MonotonicNanoseconds();
    // exec returns when either the watch's timer or the deadline quits the loop.
    application.exec();
    // Raw monotonic readings are printed rather than intervals, so each stage can be set against
    // the entry time.
    std::printf("entered_ns=%lld\n", static_cast<long long>(entered));
    std::printf("application_ns=%lld\n", static_cast<long long>(applicationReady));
    std::printf("window_ns=%lld\n", static_cast<long long>(windowCreated));
    std::printf("shown_ns=%lld\n", static_cast<long long>(shown));
    std::printf("painted_ns=%lld\n", static_cast<long long>(watch.paintedAt()));
    std::printf("plot_width=%d\n", image->picture().width());
    // Success only when a picture was painted before the deadline.
    return watch.paintedAt() > 0 ? 0 : 1;
}

// Kept out of line, so that a profiler can count only the reloads (--toggle-collect).
Q_NEVER_INLINE void ReloadManyFiles(TFormVireon &form, const QString &text) {
    for (int reload = 0; reload < ManyReloads; ++reload) {
        form.ProcessFileList(text);
        QCoreApplication::processEvents();
    }
}

int RunManyChild(const QString &folder, const QString &count) {
    const QDir many(QDir(folder).filePath(QStringLiteral("many")));
    many.mkpath(QStringLiteral("."));
    QStringList names;
    // Names are zero-padded to four digits, such as site0007.bin, and file i uses shape i. A count
    // that is not a number gives toInt 0, and then no files are written.
    for (int i = 0; i < count.toInt(); ++i) {
        names.append(many.filePath(QStringLiteral("site%1.bin").arg(i, 4, 10, QLatin1Char('0'))));
        if (!WriteSampleFile(names.back(), 1, i))
            return 1;
    }
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    const QString text = FileListText(names);
    form.ProcessFileList(text); // the first reload makes what later ones reuse
    QCoreApplication::processEvents();
    ReloadManyFiles(form, text);
    std::printf("reloads=%d\n", ManyReloads);
    return 0;
}

} // namespace

bool IsChildMode(int argc, char **argv) {
    // Only argv[1] is checked here; RunChildMode checks the number of arguments.
    return argc >= 2 && std::strcmp(argv[1], ChildOption) == 0;
}

int RunChildMode(int argc, char **argv) {
    // Taken before any set-up, so the startup mode can report the time spent before QApplication
    // existed.
    const qint64 entered = MonotonicNanoseconds();
    if (argc != ChildArgumentCount) {
        std::fprintf(stderr, "vireon_bench: --child MODE FOLDER FILE\n");
        return 2;
    }
    const QString folder = QFile::decodeName(argv[FolderArgument]);
    const QString file = QFile::decodeName(argv[FileArgument]);
    PrepareBenchEnvironment(folder);
    // Only the program path goes to Qt: the child's own arguments are not Qt options.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    // Only the startup mode applies the desktop identity, drawing thread and font; the other modes
    // load without them.
    if (std::strcmp(argv[ModeArgument], StartupMode) == 0) {
        // As the program's entry does before its window.
        ApplyDesktopIdentity();
        KeepDrawingOnItsThread();
        InstallDesignFont();
    }
    // After the QApplication and before any window, as IsolateBenchSettings requires.
    IsolateBenchSettings(folder);
    // As the program's entry does: the settings key follows the executable's own name.
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const qint64 applicationReady = MonotonicNanoseconds();
    // Each known mode returns from inside the try, so falling out of it means the mode matched
    // none.
    try {
        if (std::strcmp(argv[ModeArgument], MemoryMode) == 0)
            return RunMemoryChild(file);
        if (std::strcmp(argv[ModeArgument], HugeMode) == 0)
            return RunHugeChild(file);
        if (std::strcmp(argv[ModeArgument], StartupMode) == 0)
            return RunStartupChild(application, file, entered, applicationReady);
        if (std::strcmp(argv[ModeArgument], ManyMode) == 0)
            return RunManyChild(folder, file);
    } catch (const std::exception &error) {
        // An exception from a mode becomes exit code 1, with its message on stderr.
        std::fprintf(stderr, "vireon_bench child: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "vireon_bench: unknown child mode %s\n", argv[ModeArgument]);
    return 2;
}
