#include "PictureBench.h"

#include "BenchFiles.h"
#include "Legend.h"
#include "PictureFile.h"
#include "PlotPicture.h"
#include "PolarFileReader.h"
#include "Report.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>

#include <sys/resource.h>

namespace {

constexpr int Side = 800;
constexpr int Runs = 30;
constexpr int RenderWarmUpRuns = 1;
constexpr int RenderRuns = 10;
constexpr double CopyTarget = 0.050;   // seconds, "well under"
constexpr double RenderTarget = 0.200; // seconds

// Processor time of the ended child processes that were waited for, user and system.
double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

TPlotScene SceneOf(const QStringList &names) {
    TPlotScene scene;
    TRawListing listing;
    scene.Records.resize(std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        ReadPolarFile(names[i], scene.Records[std::size_t(i)], listing);
        scene.OverallMax = std::max(scene.OverallMax, scene.Records[std::size_t(i)].MaxRange);
    }
    scene.Options.SlotColours = LegendColours;
    scene.Units = QStringLiteral("nm");
    scene.PlotSize = QSize(Side, Side);
    return scene;
}

void Row(const QString &figure, const TTiming &timing, double target) {
    PrintRow(figure, FormatTimingWithCpu(timing), QStringLiteral("< %1").arg(FormatSeconds(target)),
             VerdictOf(timing.Median < target));
}

} // namespace

void MeasurePicture(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Picture (%1 one-record files, %2 × %2 plot)")
                     .arg(files.oneRecordFiles().size())
                     .arg(Side));
    const TPlotScene scene = SceneOf(files.oneRecordFiles());
    TPlotScene drawn = scene;
    TPlotGeometry geometry;
    const QImage plot =
        RenderPolarPlot(Side, Side, drawn.Records, drawn.OverallMax, drawn.Options, geometry);
    const QString png = QDir(files.folder()).filePath(QStringLiteral("picture.png"));
    const QString svg = QDir(files.folder()).filePath(QStringLiteral("picture.svg"));

    QImage picture;
    // As Copy plot does: the image for this process, its PNG for the others.
    Row(QStringLiteral("copy: compose with the legend, encode PNG, put on the clipboard"),
        TimeRuns(Runs,
                 [&] {
                     picture = PictureImage(plot, scene);
                     auto *data = new QMimeData;
                     data->setImageData(picture);
                     data->setData(QStringLiteral("image/png"), EncodePng(picture));
                     QGuiApplication::clipboard()->setMimeData(data);
                 }),
        CopyTarget);
    Row(QStringLiteral("save as PNG (compose, encode, QSaveFile)"),
        TimeRuns(Runs, [&] { SavePng(png, PictureImage(plot, scene)); }), CopyTarget);
    Row(QStringLiteral("save as SVG (vector drawing, QSaveFile)"),
        TimeRuns(Runs, [&] { SaveSvg(svg, scene); }), CopyTarget);
    PrintNote(QStringLiteral("PNG %1 bytes, SVG %2 bytes")
                  .arg(QFileInfo(png).size())
                  .arg(QFileInfo(svg).size()));

    // The renderer as cron runs it: no display, no platform chosen.
    const QString samples = QStringLiteral(VIREON_SAMPLES);
    const QStringList arguments{QStringLiteral("-o"),
                                QDir(files.folder()).filePath(QStringLiteral("render.png")),
                                samples + QStringLiteral("/polardata.bin"),
                                samples + QStringLiteral("/polardata-north.bin"),
                                samples + QStringLiteral("/polardata-coast.bin")};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    std::vector<double> seconds;
    std::vector<double> cpu; // of the child, user and system
    for (int run = 0; run < RenderWarmUpRuns + RenderRuns; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double childrenBefore = ChildrenCpuSeconds();
        const double start = NowSeconds();
        process.start(QStringLiteral(VIREON_RENDER), arguments);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            PrintRow(QStringLiteral("vireon-render"), QStringLiteral("failed"));
            return;
        }
        if (run >= RenderWarmUpRuns) {
            seconds.push_back(NowSeconds() - start);
            cpu.push_back(ChildrenCpuSeconds() - childrenBefore);
        }
    }
    Row(QStringLiteral("vireon-render, 3 samples, process start to written PNG"),
        Summarise(seconds, cpu), RenderTarget);
}
