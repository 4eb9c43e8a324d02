#include "ImageCanvas.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cstdlib>

namespace {

// `font` scaled to the canvas's pixels. Names are written in exactly their legend colour,
// without blended edge pixels. Such one-colour letters are shaped by the font's full hinting,
// and they are placed by its hinted, whole-pixel advances too: with the fractional advances of
// lighter hinting the letters drift against their shapes, and small names show gaps inside
// words.
QFont CanvasFont(QFont font, qreal pixelRatio) {
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (pixelRatio != 1.0) {
        if (font.pixelSize() > 0)
            font.setPixelSize(qRound(font.pixelSize() * pixelRatio));
        else
            font.setPointSizeF(font.pointSizeF() * pixelRatio);
    }
    return font;
}

} // namespace

TImageCanvas::TImageCanvas(QImage &image, qreal pixelRatio, const QFont &font)
    : FImage(image)
    , FPixelRatio(pixelRatio > 0.0 ? pixelRatio : 1.0)
    , FFont(CanvasFont(font, FPixelRatio))
    , FPen(Qt::black) {
    // Aliased, one pixel wide whatever the transform, and no caps beyond the line's ends.
    FPen.setCosmetic(true);
    FPen.setCapStyle(Qt::FlatCap);
    SetPenWidth(1);
    if (image.isNull())
        return; // QPainter::begin would only warn
    // Single pixels are written straight into 32-bit RGB images; the bits are taken (and so the
    // image detached) before the painter starts.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
        image.format() == QImage::Format_ARGB32_Premultiplied) {
        FBits = image.bits();
        FBytesPerLine = image.bytesPerLine();
    }
    FWidth = image.width();
    FHeight = image.height();
    UpdatePixelWriting();
    FPainter.begin(&image);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    FPainter.setFont(FFont);
    FPainter.setBackgroundMode(Qt::OpaqueMode);
    FPainter.setBackground(QBrush(Qt::white));
    FPainter.setPen(FPen);
}

TImageCanvas::~TImageCanvas() {
    Flush();
    if (FPainter.isActive())
        FPainter.end();
}

void TImageCanvas::SetPenColor(const QColor &colour) {
    if (colour == FPen.color())
        return;
    Flush();
    FPen.setColor(colour);
    UpdatePixelWriting();
}

void TImageCanvas::SetPenWidth(int width) {
    const int pixels = std::max(1, qRound(width * FPixelRatio));
    if (pixels == FPen.width())
        return;
    Flush();
    FPen.setWidth(pixels);
    UpdatePixelWriting();
}

void TImageCanvas::UpdatePixelWriting() {
    FWritesPixels = FBits && FPen.width() == 1 && FPen.color().alpha() == 255;
    FInk = FPen.color().rgba();
}

void TImageCanvas::MoveTo(int x, int y) {
    FPosition = QPoint(x, y);
}

void TImageCanvas::LineTo(int x, int y) {
    const QPoint from = FPosition;
    const QPoint to(x, y);
    FPosition = to;
    if (!FPainter.isActive() || from == to)
        return;
    // A one-pixel opaque pen paints the same pixels whatever the order, and each line's end pixel
    // is the next one's start pixel: such lines are queued and drawn together, and only the last
    // of them needs its end pixel put back.
    if (FWritesPixels) {
        if (Inside(from) && Inside(to)) {
            WriteLine(from, to);
            return;
        }
        if (!FQueued.empty() && FQueued.back().p2() != from)
            Flush();
        FQueued.emplace_back(from, to);
        return;
    }
    DrawLine(QLine(from, to));
}

void TImageCanvas::DrawLine(const QLine &line) {
    const QPoint from = line.p1();
    const QPoint to = line.p2();
    // With flat caps, Qt 6.4's cosmetic stroker leaves out the end with the larger coordinate
    // along the major axis, whichever way the line runs: a line drawn leftwards or upwards
    // loses its start pixel and keeps its end pixel. Put the start pixel in and the end pixel
    // back as it was, so every line leaves out exactly its own end pixel and consecutive lines
    // meet without a gap.
    const bool fixEnds = FPen.width() == 1;
    const bool endInside = fixEnds && FImage.rect().contains(to);
    const QRgb endBefore = endInside ? FImage.pixel(to) : QRgb(0);
    FPainter.setPen(FPen);
    FPainter.drawLine(from, to);
    if (fixEnds)
        FPainter.fillRect(QRect(from, QSize(1, 1)), FPen.color());
    if (endInside)
        FPainter.fillRect(QRect(to, QSize(1, 1)), QColor::fromRgb(endBefore));
}

void TImageCanvas::Flush() {
    if (FQueued.empty())
        return;
    // Every line but the last: its end pixel is the next one's start, painted in any case.
    const auto leading = int(FQueued.size() - 1);
    if (leading > 0) {
        FPainter.setPen(FPen);
        FPainter.drawLines(FQueued.data(), leading);
        for (int i = 0; i < leading; ++i)
            PutPixel(FQueued[std::size_t(i)].p1());
    }
    DrawLine(FQueued.back());
    FQueued.clear();
}

void TImageCanvas::PutPixel(const QPoint &at) {
    if (Inside(at))
        WritePixel(at.x(), at.y());
}

// The toolkit's one-pixel lines step along the longer axis (x when both are as long) from the end
// with the smaller coordinate, one pixel a row (column), and leave out the row of the other end.
// Across, the position is kept in 16.16 fixed point: it starts at the first end, half a step on
// for a rising slope, and the pixel is its whole part. With both ends on pixels of the image
// nothing is clipped, so these are exactly its pixels. Of the two ends' rows, the start's is
// coloured (its pixel is the start) and the end's is not.
void TImageCanvas::WriteLine(const QPoint &from, const QPoint &to) {
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const bool steep = std::abs(dx) < std::abs(dy);
    const bool forwards = steep ? dy > 0 : dx > 0;
    const QPoint low = forwards ? from : to;
    const int major = steep ? std::abs(dy) : std::abs(dx);
    const int minor = forwards ? (steep ? dx : dy) : (steep ? -dx : -dy);
    const int step = int((qint64(minor) * 65536) / major);
    int across = (steep ? low.x() : low.y()) * 65536 + (step > 0 ? step / 2 : 0);
    // Backwards, the first row is the end's: it is passed over, and the start's row added.
    const int first = forwards ? 0 : 1;
    across += first * step;
    for (int k = first; k < major; ++k, across += step) {
        if (steep)
            WritePixel(across >> 16, low.y() + k);
        else
            WritePixel(low.x() + k, across >> 16);
    }
    if (!forwards)
        WritePixel(from.x(), from.y());
}

void TImageCanvas::SetFontColor(const QColor &colour) {
    FFontColour = colour;
}

void TImageCanvas::TextOut(int x, int y, const QString &text) {
    if (!FPainter.isActive() || text.isEmpty())
        return;
    // Many files write their names far below the picture: such a line, a whole line's height
    // clear of it (no letter reaches that far above its line), is not laid out at all.
    const int height = FPainter.fontMetrics().height();
    if (y - height >= FHeight || y + 2 * height <= 0 || x >= FWidth)
        return;
    Flush();
    FPainter.setPen(QPen(FFontColour));
    FPainter.drawText(QPoint(x, y + FPainter.fontMetrics().ascent()), text);
}

void TImageCanvas::FillPolygon(const QPolygonF &points, const QBrush &brush) {
    if (!FPainter.isActive() || points.size() < 3)
        return;
    Flush();
    // A pattern's gaps keep what is under them.
    FPainter.setBackgroundMode(Qt::TransparentMode);
    if (brush.style() == Qt::SolidPattern) {
        QPen edge(brush.color());
        edge.setCosmetic(true);
        FPainter.setPen(edge);
    } else {
        FPainter.setPen(Qt::NoPen);
    }
    FPainter.setBrush(brush);
    FPainter.drawPolygon(points, Qt::OddEvenFill);
    FPainter.setBrush(Qt::NoBrush);
    FPainter.setPen(FPen);
    FPainter.setBackgroundMode(Qt::OpaqueMode);
}

int TImageCanvas::TextHeight(const QString &text) const {
    Q_UNUSED(text); // one line of text is as high as the font, whatever its letters
    if (FPainter.isActive())
        return FPainter.fontMetrics().height();
    return QFontMetrics(FFont).height();
}

int TImageCanvas::TextWidth(const QString &text) const {
    if (FPainter.isActive())
        return FPainter.fontMetrics().horizontalAdvance(text);
    return QFontMetrics(FFont).horizontalAdvance(text);
}
