/*
 * Builds the shared picture: the polar plot with a white band of legend captions below it.
 * LayoutLegendBand places those captions from the scene's records. PictureImage appends the band
 * to an existing plot bitmap at its pixel ratio. RenderPictureImage paints the plot straight into
 * the top of one image. PaintPicture redraws everything with vector operations on any painter, and
 * PaintPictureFitted scales that into a rectangle. The bitmap routes measure and draw with an
 * unantialiased font on an image device. PictureSize and PaintPicture measure with the plain
 * picture font.
 */
#include "PlotPicture.h"

#include "ImageCanvas.h"
#include "ImageMemory.h"
#include "Legend.h"
#include "PainterCanvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int BandMargin = 4;  // above the first caption and below the last
constexpr int CaptionLeft = 2; // as the names on the plot
constexpr int CaptionSpacing = 2;
constexpr int ColumnGap = 8;
constexpr int SlotsPerColumn = LegendSlotCount / 2;
constexpr double BitmapDpi = 96.0;
constexpr double PointsPerInch = 72.0;
constexpr double FallbackPointSize = 9.0; // for a font given in neither points nor pixels

// Captions are placed relative to `top`, the band's upper edge, and drawn at their baseline. The
// ascent comes from the painter's own device, so it matches the letters drawn there.
void DrawLegendBand(QPainter &painter, const TLegendBand &band, int top, const QFont &font) {
    if (band.Lines.empty())
        return;
    painter.save();
    painter.setFont(font);
    const int ascent = QFontMetrics(font, painter.device()).ascent();
    for (const TLegendLine &line : band.Lines) {
        painter.setPen(line.Colour);
        painter.drawText(QPoint(line.TopLeft.x(), top + line.TopLeft.y() + ascent), line.Caption);
    }
    painter.restore();
}

QFont BitmapFont() {
    QFont font = PictureFont();
    // Captions in exactly their legend colour, as the names on the plot.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

QFont PictureFont() {
    QFont font = QGuiApplication::font();
    // A font given in points gets the pixel size it would have at 96 dots per inch: 9 pt becomes 9
    // × 96 / 72 = 12 pixels.
    if (font.pixelSize() <= 0) {
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : FallbackPointSize;
        font.setPixelSize(int(std::lround(points * BitmapDpi / PointsPerInch)));
    }
    return font;
}

TLegendBand LayoutLegendBand(const TPlotScene &scene, const QFontMetrics &metrics, int width) {
    // The slot of every file, later files replacing earlier ones, as the window's labels do.
    std::array<std::optional<TLegendLine>, LegendSlotCount> slots;
    // With the legend hidden nothing is placed, so the band's height stays 0.
    for (std::size_t i = 0; scene.ShowLegend && i < scene.Records.size(); ++i) {
        const TPolarRecord &record = scene.Records[i];
        const auto slot = std::size_t(LegendSlotFor(qsizetype(i)));
        slots[slot] = TLegendLine{LegendCaption(record.MinRange, record.MaxRange, scene.Units),
                                  scene.Options.SlotColours[slot], QPoint()};
    }
    // Only the left column's widest caption decides the layout. Two columns need it to end at
    // least ColumnGap before the right column's start. For a width of 400 the right column starts
    // at 202, so left captions up to 192 pixels wide allow two columns.
    int leftWidest = 0;
    for (int slot = 0; slot < SlotsPerColumn; ++slot)
        if (slots[std::size_t(slot)])
            leftWidest =
                std::max(leftWidest, metrics.horizontalAdvance(slots[std::size_t(slot)]->Caption));
    const int rightLeft = width / 2 + CaptionLeft;
    const bool twoColumns = CaptionLeft + leftWidest + ColumnGap <= rightLeft;

    TLegendBand band;
    const int pitch = metrics.height() + CaptionSpacing;
    int rows = 0;
    int row = 0;
    for (int slot = 0; slot < LegendSlotCount; ++slot) {
        auto &line = slots[std::size_t(slot)];
        if (!line)
            continue;
        const bool right = twoColumns && slot >= SlotsPerColumn;
        if (right && slot == SlotsPerColumn)
            row = 0;
        line->TopLeft = QPoint(right ? rightLeft : CaptionLeft, BandMargin + row * pitch);
        band.Lines.push_back(*line);
        rows = std::max(rows, ++row);
    }
    // With 15-pixel lines the pitch is 17, and three rows give 4 + 51 − 2 + 4 = 57, since the last
    // caption needs no spacing below it.
    if (rows > 0)
        band.Height = BandMargin + rows * pitch - CaptionSpacing + BandMargin;
    return band;
}

QSize PictureSize(const TPlotScene &scene) {
    const QFontMetrics metrics(PictureFont());
    const int band = LayoutLegendBand(scene, metrics, scene.PlotSize.width()).Height;
    return {scene.PlotSize.width(), scene.PlotSize.height() + band};
}

namespace {

TLegendBand BitmapBand(const TPlotScene &scene, const QFont &font, int logicalWidth) {
    // Metrics taken against an image use the image's resolution rather than the screen's, matching
    // the bitmap the band is drawn on.
    QImage probe(1, 1, QImage::Format_RGB32);
    return LayoutLegendBand(scene, QFontMetrics(font, &probe), logicalWidth);
}

} // namespace

QImage PictureImage(const QImage &plot, const TPlotScene &scene) {
    if (plot.isNull())
        return {};
    const double ratio = plot.devicePixelRatio();
    const QSize logical = (QSizeF(plot.size()) / ratio).toSize();
    const QFont font = BitmapFont();
    const TLegendBand band = BitmapBand(scene, font, logical.width());

    // The band is laid out in logical pixels and then scaled, rounding up: a 57-pixel band at
    // ratio 1.5 adds 86 device rows. The picture carries the ratio, so the painter works in
    // logical units.
    QImage picture(plot.width(), plot.height() + int(std::ceil(band.Height * ratio)),
                   QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.drawImage(QPoint(0, 0), plot);
    DrawLegendBand(painter, band, logical.height(), font);
    return picture;
}

QImage RenderPictureImage(TPlotScene scene) {
    // As PictureImage(RenderPolarPlot(...)), but the plot is drawn straight into the top of the
    // picture, through an image of its own size over the same memory: one image, not two.
    const int width = scene.PlotSize.width();
    const int height = scene.PlotSize.height();
    if (width <= 0 || height <= 0)
        return {};
    const QFont font = BitmapFont();
    const TLegendBand band = BitmapBand(scene, font, width);
    // A picture too large to allocate is null, and so is the result.
    QImage picture(width, height + band.Height, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    PreferLargePages(picture);
    picture.fill(Qt::white);
    {
        // Views the picture's first `height` rows through its line stride, so the plot is painted
        // in place. The block ends this image and its canvas before the picture gets its own
        // painter.
        QImage plot(picture.bits(), width, height, picture.bytesPerLine(), QImage::Format_RGB32);
        TImageCanvas canvas(plot, 1.0, scene.Options.NameFont);
        PaintPolarPlot(canvas, width, height, scene.Records, scene.OverallMax, scene.Options);
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    DrawLegendBand(painter, band, height, font);
    return picture;
}

void PaintPicture(QPainter &painter, TPlotScene scene) {
    const QFont font = PictureFont();
    const QFontMetrics metrics(font);
    const int width = scene.PlotSize.width();
    const int height = scene.PlotSize.height();
    const TLegendBand band = LayoutLegendBand(scene, metrics, width);
    painter.save();
    // The fill covers both plot and band, because the canvas draws only lines, text and fills.
    painter.fillRect(QRect(0, 0, width, height + band.Height), Qt::white);
    {
        // The canvas's destructor at the block's end draws its last polyline before the band is
        // drawn.
        TPainterCanvas canvas(painter, scene.PlotSize, font);
        PaintPolarPlot(canvas, width, height, scene.Records, scene.OverallMax, scene.Options);
    }
    DrawLegendBand(painter, band, height, font);
    painter.restore();
}

void PaintPictureFitted(QPainter &painter, const QRectF &target, const TPlotScene &scene) {
    const QSizeF size = PictureSize(scene);
    if (size.isEmpty() || target.isEmpty())
        return;
    // The smaller ratio keeps the whole picture inside the target. A 400 × 457 picture in an 800 ×
    // 600 target gets scale 600 / 457 ≈ 1.31, is about 525 wide, and starts about 137 to the right
    // of the target's left edge.
    const double scale = std::min(target.width() / size.width(), target.height() / size.height());
    painter.save();
    painter.translate(target.left() + (target.width() - size.width() * scale) / 2.0, target.top());
    painter.scale(scale, scale);
    PaintPicture(painter, scene);
    painter.restore();
}
