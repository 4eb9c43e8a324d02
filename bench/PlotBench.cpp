/*
 * Loads the one-record files through a window, takes the largest MaxRange over their records as
 * the common scale, and copies the legend labels' text colours into the plot options. It then
 * times RenderPolarPlot for each plot case at two square sizes. Each case sets the blocking and
 * smoothing indices, and each size is rendered a fixed number of times through TimeRuns. After the
 * timing, the last image is checked for any non-white pixel, so a blank plot is noted in the
 * table.
 */
#include "PlotBench.h"

#include "BenchFiles.h"
#include "FileList.h"
#include "PolarPlot.h"
#include "Report.h"
#include "VireonForm.h"

#include <QLabel>

#include <algorithm>

namespace {

// The large side has 16 times the pixels of the small one (2000² against 500²), so it gets fewer
// runs.
constexpr int SmallSide = 500;
constexpr int LargeSide = 2000;
constexpr int SmallRuns = 50;
constexpr int LargeRuns = 15;
// Below any record's range, so the first MaxRange replaces it; with no records the plot gets this
// value as its maximum.
constexpr double OverallMaxStart = -1000000000.0;

// The legend labels by slot; their font colours are the outlines' colours.
const char *const LegendLabels[LegendSlotCount] = {"LabelBlue",    "LabelRed",   "LabelGreen",
                                                   "LabelBlack",   "LabelOlive", "LabelOrange",
                                                   "LabelMagenta", "LabelGrey"};

// The two indices are copied straight into TPlotOptions before each size is timed.
struct TPlotCase {
    const char *Name;
    int BlockingIndex;
    int SmoothingIndex;
};
// "3° blocks" and "(none)" are the window's first choice; "Unblocked" with "Smoothed more" draws
// the most segments after the most smoothing.
constexpr TPlotCase PlotCases[] = {{"3° blocks, no smoothing", 1, 0},
                                   {"unblocked, smoothed more", 0, 2}};

// Pixels that are not white, to tell a drawn plot from a blank one.
qsizetype InkedPixels(const QImage &image) {
    // Converting gives a fixed 32-bit layout, so each scanline can be read as QRgb whatever format
    // the renderer returned; alpha plays no part in the test below.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qsizetype inked = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // A pixel counts as inked when any of its three channels is below 255.
        inked += std::count_if(line, line + rgb.width(), [](QRgb pixel) {
            return qRed(pixel) != 255 || qGreen(pixel) != 255 || qBlue(pixel) != 255;
        });
    }
    return inked;
}

} // namespace

void MeasureDrawing(const TBenchFiles &files) {
    TFormVireon form{QStringList()};
    form.ProcessFileList(FileListText(files.oneRecordFiles()));
    // The records come from the form after ProcessFileList, so the plot draws what the window
    // itself read.
    std::vector<TPolarRecord> records = form.PolarRecords();
    double overallMax = OverallMaxStart;
    for (const TPolarRecord &record : records)
        overallMax = std::max(overallMax, record.MaxRange);
    TPlotOptions options;
    for (int slot = 0; slot < LegendSlotCount; ++slot) {
        // A label that is not found leaves that slot at the options' default colour.
        if (auto *label = form.findChild<QLabel *>(QString::fromLatin1(LegendLabels[slot])))
            options.SlotColours[size_t(slot)] = label->palette().color(QPalette::WindowText);
    }

    PrintHeading(
        QStringLiteral("Drawing (RenderPolarPlot of %1 one-record files)").arg(records.size()));
    for (const TPlotCase &plotCase : PlotCases) {
        options.BlockingIndex = plotCase.BlockingIndex;
        options.SmoothingIndex = plotCase.SmoothingIndex;
        for (const int side : {SmallSide, LargeSide}) {
            TPlotGeometry geometry;
            QImage image;
            // The image is captured by reference, so after TimeRuns it holds the result of the
            // last run only, which is what the blank check sees.
            const TTiming timing = TimeRuns(side == SmallSide ? SmallRuns : LargeRuns, [&] {
                image = RenderPolarPlot(side, side, records, overallMax, options, geometry);
            });
            PrintRow(QStringLiteral("%1 × %1, %2").arg(side).arg(QString::fromUtf8(plotCase.Name)),
                     FormatTiming(timing), QStringLiteral("(report)"));
            if (InkedPixels(image) == 0)
                PrintNote(QStringLiteral("the plot came out blank"));
        }
    }
}
