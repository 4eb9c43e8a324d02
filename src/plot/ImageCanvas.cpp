#include "ImageCanvas.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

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
    FPainter.begin(&image);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    FPainter.setFont(FFont);
    FPainter.setBackgroundMode(Qt::OpaqueMode);
    FPainter.setBackground(QBrush(Qt::white));
    FPainter.setPen(FPen);
}

TImageCanvas::~TImageCanvas() {
    if (FPainter.isActive())
        FPainter.end();
}

void TImageCanvas::SetPenColor(const QColor &colour) {
    FPen.setColor(colour);
}

void TImageCanvas::SetPenWidth(int width) {
    FPen.setWidth(std::max(1, qRound(width * FPixelRatio)));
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

void TImageCanvas::SetFontColor(const QColor &colour) {
    FFontColour = colour;
}

void TImageCanvas::TextOut(int x, int y, const QString &text) {
    if (!FPainter.isActive() || text.isEmpty())
        return;
    FPainter.setPen(QPen(FFontColour));
    FPainter.drawText(QPoint(x, y + FPainter.fontMetrics().ascent()), text);
}

int TImageCanvas::TextHeight(const QString &text) const {
    Q_UNUSED(text); // one line of text is as high as the font, whatever its letters
    if (FPainter.isActive())
        return FPainter.fontMetrics().height();
    return QFontMetrics(FFont).height();
}
