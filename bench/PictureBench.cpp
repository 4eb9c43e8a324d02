/*
 * Measures output of a plot picture. A scene is built from the one-record files and the plot is
 * rendered once. Copying it to the clipboard, saving it as PNG and saving it as SVG are each timed
 * against 50 ms. The external renderer then runs paired with a minimal PNG-writing program and is
 * judged on processor time and the ratio of the two. Three runs at 8000 px follow, judged on their
 * CPU median and their largest peak resident memory.
 */
#include "PictureBench.h"

#include "BenchFiles.h"
#include "ChildProcess.h"
#include "FloorRuns.h"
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

namespace {

constexpr int Side = 800;
constexpr int Runs = 30;
constexpr int RenderWarmUpRuns = 1;
constexpr int RenderRuns = 10;
constexpr double CopyTarget = 0.050;   // seconds, "well under"
constexpr double RenderTarget = 0.200; // seconds
// The renderer may use at most 5% more CPU than the minimal program.
constexpr double RenderFloorTarget = 1.05;
constexpr int LargeSide = 8000;
constexpr int LargeRuns = 3;
constexpr double LargeCpuTarget = 0.8;    // seconds
// 300e6 bytes of peak resident memory at 8000 px.
constexpr double LargePeakTarget = 300e6; // bytes
constexpr double BytesPerKiB = 1024.0;

// Reads each file into its own slot. OverallMax grows to the largest MaxRange of the records, so
// that every file fits the shared scale.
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

// A strict verdict: the median must be under the target.
void Row(const QString &figure, const TTiming &timing, double target) {
    PrintRow(figure, FormatTimingWithCpu(timing), QStringLiteral("< %1").arg(FormatSeconds(target)),
             VerdictOf(timing.Median < target));
}

// Output path, pixel size and the three bundled sample files, found under the compile-time
// VIREON_SAMPLES path.
QStringList RenderArguments(const QString &output, int side) {
    const QString samples = QStringLiteral(VIREON_SAMPLES);
    return {QStringLiteral("-o"),
            output,
            QStringLiteral("--size"),
            QString::number(side),
            samples + QStringLiteral("/polardata.bin"),
            samples + QStringLiteral("/polardata-north.bin"),
            samples + QStringLiteral("/polardata-coast.bin")};
}

// The renderer as cron runs it (no display; the offscreen platform), in processor time against
// the least Qt program that writes an 800 × 800 PNG offscreen, then at the largest size.
void MeasureRenderer(const TBenchFiles &files) {
    const QDir folder(files.folder());
    const QString output = folder.filePath(QStringLiteral("render.png"));
    const QString floorOutput = folder.filePath(QStringLiteral("floor.png"));
    // Captures side by value. Every size writes the same render.png, so the last note reports the
    // 8000 px file.
    const auto render = [&](int side) {
        return [&, side] {
            return RunProgram(QStringLiteral(VIREON_RENDER), RenderArguments(output, side));
        };
    };
    // One warm-up pair, then ten paired runs of the renderer and the minimal program; any failure
    // ends the renderer section.
    const TPairedRuns paired = RunPaired(RenderWarmUpRuns, RenderRuns, render(Side), [&] {
        return RunProgram(QStringLiteral(VIREON_FLOOR_PNG), {floorOutput});
    });
    if (paired.Failed) {
        PrintRow(QStringLiteral("vireon-render"), QStringLiteral("failed"));
        return;
    }
    const double cpu = Median(paired.Cpu);
    const double floor = Median(paired.FloorCpu);
    PrintRow(
        QStringLiteral("vireon-render, 3 samples, %1 px, process start to written PNG").arg(Side),
        QStringLiteral("CPU %1 median of %2").arg(FormatSeconds(cpu)).arg(paired.Cpu.size()),
        QStringLiteral("< %1").arg(FormatSeconds(RenderTarget)), VerdictOf(cpu < RenderTarget));
    PrintRow(QStringLiteral("minimal offscreen Qt program writing an %1 × %1 PNG").arg(Side),
             QStringLiteral("CPU %1").arg(FormatSeconds(floor)));
    // Passes when the renderer's CPU is at most 1.05 × the floor: 0.100 s of floor allows 0.105 s.
    PrintRow(QStringLiteral("  vireon-render / minimal PNG program, CPU"), FormatRatio(cpu / floor),
             QStringLiteral("<= %1").arg(FormatRatio(RenderFloorTarget)),
             VerdictOf(cpu <= RenderFloorTarget * floor));
    PrintNote(QStringLiteral("vireon-render's PNG at %1 px: %2 bytes")
                  .arg(Side)
                  .arg(QFileInfo(output).size()));

    std::vector<double> largeCpu;
    long largePeak = 0;
    for (int run = 0; run < LargeRuns; ++run) {
        // Builds and calls the closure at once.
        const TChildRun child = render(LargeSide)();
        // Any failing run abandons all the large-size figures.
        if (!child.Started || child.ExitCode != 0) {
            PrintRow(QStringLiteral("vireon-render --size %1").arg(LargeSide),
                     QStringLiteral("failed"));
            return;
        }
        largeCpu.push_back(child.CpuSeconds);
        // Peak memory is the largest of the runs, not the median.
        largePeak = std::max(largePeak, child.MaxRssKiB);
    }
    const double large = Median(largeCpu);
    PrintRow(QStringLiteral("vireon-render --size %1, CPU").arg(LargeSide),
             QStringLiteral("%1 median of %2").arg(FormatSeconds(large)).arg(LargeRuns),
             QStringLiteral("<= %1").arg(FormatSeconds(LargeCpuTarget)),
             VerdictOf(large <= LargeCpuTarget));
    const double peak = double(largePeak) * BytesPerKiB;
    PrintRow(QStringLiteral("vireon-render --size %1, peak resident memory").arg(LargeSide),
             FormatMegabytes(peak), QStringLiteral("<= %1").arg(FormatMegabytes(LargePeakTarget)),
             VerdictOf(peak <= LargePeakTarget));
    PrintNote(QStringLiteral("vireon-render's PNG at %1 px: %2 bytes")
                  .arg(LargeSide)
                  .arg(QFileInfo(output).size()));
}

} // namespace

void MeasurePicture(const TBenchFiles &files) {
    PrintHeading(QStringLiteral("Picture (%1 one-record files, %2 × %2 plot)")
                     .arg(files.oneRecordFiles().size())
                     .arg(Side));
    const TPlotScene scene = SceneOf(files.oneRecordFiles());
    TPlotScene drawn = scene;
    TPlotGeometry geometry;
    // Rendered once; every timed copy and save composes from this same image.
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
                     // The clipboard takes ownership of the mime data in setMimeData.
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
    // Sizes of the files from the last save.
    PrintNote(QStringLiteral("PNG %1 bytes, SVG %2 bytes")
                  .arg(QFileInfo(png).size())
                  .arg(QFileInfo(svg).size()));

    MeasureRenderer(files);
}
