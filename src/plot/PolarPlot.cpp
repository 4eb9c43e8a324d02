/*
 * Paints the whole polar plot in a fixed order of layers, and wraps that for a fresh image.
 * PaintPolarPlot works out the view's geometry in logical pixels and scales a copy to the canvas's
 * pixel ratio for drawing. It then draws the background, frame underlay, frame, underlay, each
 * record's outline and name, the statement lines, and last the scale texts. When scale texts are
 * on, names and statement go through a recorder, so DrawScaleTexts can place captions and marks
 * clear of them. RenderPolarPlot allocates the white image, lets a canvas on it run the paint, and
 * returns it.
 */
#include "PolarPlot.h"

#include "ImageCanvas.h"
#include "Legend.h"
#include "PlotFrame.h"
#include "RangeTrace.h"
#include "ScaleMarks.h"

namespace {
constexpr int FirstNameTop = 2;
constexpr int NameLeft = 2;
constexpr int LineGap = 2;

// Each line goes at the left margin and advances by its own height plus a gap. Starting at nameTop
// puts the statement just under the last file name.
void WriteStatement(TCanvas &canvas, const QStringList &lines, int top) {
    if (lines.isEmpty())
        return;
    canvas.SetFontColor(Qt::black);
    for (const QString &line : lines) {
        canvas.TextOut(CanvasPixels(canvas, NameLeft), top, line);
        top += canvas.TextHeight(line) + CanvasPixels(canvas, LineGap);
    }
}
} // namespace

TPlotGeometry PaintPolarPlot(TCanvas &canvas, int width, int height,
                             std::vector<TPolarRecord> &records, double overallMax,
                             const TPlotOptions &options) {
    const TPlotGeometry geometry =
        ViewGeometry(FrameGeometry(width, height, overallMax), options.View);
    // The point rule in logical pixels, scaled to the canvas's.
    const qreal ratio = canvas.PixelRatio();
    // Drawing happens in device pixels while the returned geometry stays logical. For example,
    // ratio 2 doubles scale and centre, so a centre at x 300 is drawn at 600.
    const TPlotGeometry drawn{geometry.ScaleX * ratio, geometry.ScaleY * ratio,
                              geometry.CentreX * ratio, geometry.CentreY * ratio};
    // The rings are chosen from the logical geometry, which matches the logical width and height
    // passed with it.
    const TRingScale rings =
        ViewRingScale(options.Marks, overallMax, options.View, geometry, width, height);
    if (options.Background)
        options.Background(canvas, drawn, QSize(qCeil(width * ratio), qCeil(height * ratio)));
    if (options.FrameUnderlay)
        options.FrameUnderlay(canvas, drawn);
    DrawPlotFrame(canvas, drawn, overallMax, rings);
    if (options.Underlay)
        options.Underlay(canvas, drawn);
    // The scale's texts keep off the names and the statement, so these are drawn through a
    // recorder first.
    const bool scaleTexts = WritesScaleTexts(options.Marks);
    TTextBoxRecorder recorder(canvas);
    // The recorder forwards each TextOut to the canvas and notes its box. Without scale texts
    // nothing needs the boxes, so the canvas is written directly.
    TCanvas &target = scaleTexts ? static_cast<TCanvas &>(recorder) : canvas;
    // Later files are drawn over earlier ones, every one over the frame.
    int nameTop = CanvasPixels(canvas, FirstNameTop);
    // Each record advances nameTop, so names stack in record order.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const QColor colour = options.SlotColours[std::size_t(LegendSlotFor(qsizetype(i)))];
        PlotPolarRecord(target, drawn, records[i], colour, options.BlockingIndex,
                        options.SmoothingIndex, nameTop);
    }
    QStringList statement = options.StatementLines;
    if (const QString zoom = ZoomStatement(options.View); !zoom.isEmpty())
        statement.append(zoom);
    WriteStatement(target, statement, nameTop);
    // Drawn last and straight on the canvas, avoiding the recorded name and statement boxes,
    // within the canvas's pixel area.
    if (scaleTexts) {
        const QRect area(0, 0, qCeil(width * ratio), qCeil(height * ratio));
        DrawScaleTexts(canvas, drawn, area, rings, options.Marks, recorder.Boxes());
    }
    // The logical geometry is returned rather than the scaled one, so logical mouse positions map
    // back to plot points.
    return geometry;
}

QImage RenderPolarPlot(int width, int height, std::vector<TPolarRecord> &records, double overallMax,
                       const TPlotOptions &options, TPlotGeometry &geometry,
                       qreal devicePixelRatio) {
    // A zero, negative or NaN ratio falls back to 1.
    const qreal ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    QImage image;
    // For a zero or negative size the image stays null, but the paint still runs, so `geometry` is
    // still filled.
    if (width > 0 && height > 0) {
        image = QImage(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    {
        // The image is complete once the canvas is gone.
        TImageCanvas canvas(image, ratio, options.NameFont);
        geometry = PaintPolarPlot(canvas, width, height, records, overallMax, options);
    }
    // Set after painting, so the image reports a logical size of width × height.
    image.setDevicePixelRatio(ratio);
    return image;
}
