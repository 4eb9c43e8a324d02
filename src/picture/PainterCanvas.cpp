/*
 * Turns the canvas's integer pen, line and text calls into painter drawing. MoveTo and LineTo
 * collect the clipped points of connected segments in FLine. Any call that changes the pen, breaks
 * the path, writes text or fills a polygon first flushes that polyline, so strokes keep their pen
 * and are drawn in call order. Coordinates are moved to pixel centres before they are clipped to
 * the area.
 */
#include "PainterCanvas.h"

#include <QPainterPath>

#include <optional>
#include <utility>

namespace {

constexpr QPointF PixelCentre(0.5, 0.5);

// The part of the segment from a to b inside `clip` (Liang–Barsky), if any.
std::optional<std::pair<QPointF, QPointF>> ClipSegment(QPointF a, QPointF b, const QRectF &clip) {
    // Each pair p[i], q[i] is one edge (left, right, top, bottom); the point a + t·(b − a) is
    // inside that edge where p[i]·t ≤ q[i]. An edge the segment enters through raises t0, and one
    // it leaves through lowers t1. For a = (−9.5, 5.5), b = (10.5, 5.5) and a 100 × 100 clip, the
    // left edge gives t0 = 9.5 / 20 = 0.475, so the kept part runs from (0, 5.5) to b.
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - clip.left(), clip.right() - a.x(), a.y() - clip.top(),
                         clip.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this edge is either wholly outside it (q < 0) or not limited by it
        // at all.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    // With t0 still 0 the first point is exactly a, so LineTo can match it against the previous
    // segment's end.
    return std::pair{QPointF(a.x() + t0 * dx, a.y() + t0 * dy),
                     QPointF(a.x() + t1 * dx, a.y() + t1 * dy)};
}

} // namespace

TPainterCanvas::TPainterCanvas(QPainter &painter, QSize area, const QFont &font)
    : FPainter(painter)
    , FClip(QPointF(0, 0), QSizeF(area))
    , FFont(font)
    , FMetrics(font)
    , FPen(Qt::black) {
    FPen.setWidth(1);
    FPen.setCapStyle(Qt::RoundCap);
    FPen.setJoinStyle(Qt::RoundJoin);
}

TPainterCanvas::~TPainterCanvas() {
    FlushLine();
}

void TPainterCanvas::FlushLine() {
    if (FLine.size() >= 2) {
        FPainter.setPen(FPen);
        FPainter.setBrush(Qt::NoBrush);
        FPainter.drawPolyline(FLine);
    }
    FLine.clear();
}

void TPainterCanvas::SetPenColor(const QColor &colour) {
    // Points gathered so far must be drawn in the old colour, so they are flushed before the pen
    // changes.
    if (colour == FPen.color())
        return;
    FlushLine();
    FPen.setColor(colour);
}

void TPainterCanvas::SetPenWidth(int width) {
    // Widths of 0 or less are drawn as 1.
    width = width < 1 ? 1 : width;
    if (width == FPen.width())
        return;
    FlushLine();
    FPen.setWidth(width);
}

void TPainterCanvas::MoveTo(int x, int y) {
    FlushLine();
    FPosition = QPoint(x, y);
}

void TPainterCanvas::LineTo(int x, int y) {
    const QPointF from = QPointF(FPosition) + PixelCentre;
    const QPointF to = QPointF(x, y) + PixelCentre;
    // Updated before clipping, so the next LineTo starts here even when this segment lies wholly
    // outside.
    FPosition = QPoint(x, y);
    const auto inside = ClipSegment(from, to, FClip);
    if (!inside) {
        FlushLine();
        return;
    }
    // A segment that enters the area where the last one did not leave it starts a new polyline.
    if (!FLine.isEmpty() && FLine.last() != inside->first)
        FlushLine();
    if (FLine.isEmpty())
        FLine << inside->first;
    FLine << inside->second;
    // Clipping moved the end, so the next segment cannot continue this polyline.
    if (inside->second != to)
        FlushLine(); // it left the area
}

void TPainterCanvas::SetFontColor(const QColor &colour) {
    FFontColour = colour;
}

void TPainterCanvas::TextOut(int x, int y, const QString &text) {
    FlushLine();
    if (text.isEmpty())
        return;
    // The text's box is cleared to white so the caption reads over lines beneath it. The painter's
    // clip keeps both the fill and the letters inside the area.
    const QRectF box(QPointF(x, y), QSizeF(FMetrics.horizontalAdvance(text), FMetrics.height()));
    FPainter.save();
    FPainter.setClipRect(FClip);
    FPainter.fillRect(box.intersected(FClip), Qt::white);
    FPainter.setFont(FFont);
    FPainter.setPen(FFontColour);
    // drawText takes the baseline, so the ascent is added to the caller's top y.
    FPainter.drawText(QPointF(x, y + FMetrics.ascent()), text);
    FPainter.restore();
}

void TPainterCanvas::FillPolygon(const QPolygonF &points, const QBrush &brush) {
    FlushLine();
    if (points.size() < 3)
        return;
    // Clipped to the area by the canvas, as lines are, so that no far-off point is written.
    QPainterPath shape;
    // Odd-even filled and moved to pixel centres as lines are.
    shape.setFillRule(Qt::OddEvenFill);
    shape.addPolygon(points.translated(PixelCentre));
    shape.closeSubpath();
    QPainterPath area;
    area.addRect(FClip);
    FPainter.save();
    FPainter.setPen(Qt::NoPen);
    FPainter.setBrush(brush);
    FPainter.setBackgroundMode(Qt::TransparentMode);
    FPainter.drawPath(shape.intersected(area));
    FPainter.restore();
}

int TPainterCanvas::TextHeight(const QString &text) const {
    Q_UNUSED(text); // one line of text is as high as the font, whatever its letters
    return FMetrics.height();
}

int TPainterCanvas::TextWidth(const QString &text) const {
    return FMetrics.horizontalAdvance(text);
}
