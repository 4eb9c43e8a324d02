#include "PolarPlot.h"

#include "ImageCanvas.h"
#include "Legend.h"
#include "PlotFrame.h"
#include "RangeTrace.h"

namespace {
constexpr int FirstNameTop = 2;
}

TPlotGeometry PaintPolarPlot(TCanvas &canvas, int width, int height,
                             std::vector<TPolarRecord> &records, double overallMax,
                             const TPlotOptions &options) {
    const TPlotGeometry geometry = FrameGeometry(width, height, overallMax);
    DrawPlotFrame(canvas, geometry, overallMax);
    // Later files are drawn over earlier ones, every one over the frame.
    int nameTop = FirstNameTop;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QColor colour = options.SlotColours[std::size_t(LegendSlotFor(qsizetype(i)))];
        PlotPolarRecord(canvas, geometry, records[i], colour, options.BlockingIndex,
                        options.SmoothingIndex, nameTop);
    }
    return geometry;
}

QImage RenderPolarPlot(int width, int height, std::vector<TPolarRecord> &records, double overallMax,
                       const TPlotOptions &options, TPlotGeometry &geometry) {
    QImage image;
    if (width > 0 && height > 0) {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    {
        TImageCanvas canvas(image); // the image is complete once the canvas is gone
        geometry = PaintPolarPlot(canvas, width, height, records, overallMax, options);
    }
    return image;
}
