#pragma once

#include <QBrush>
#include <QColor>
#include <QPolygonF>
#include <QString>
#include <QtMath>

// The drawing operations the plot is made of. Coordinates are integer pixels of the canvas, x to
// the right and y downwards from the top-left corner; everything outside the bitmap is clipped.
// On a high-resolution screen a canvas has PixelRatio() of its pixels to one logical pixel of
// the window; pen widths are given in logical pixels.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    virtual void SetPenColor(const QColor &colour) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void MoveTo(int x, int y) = 0;
    // Colours every pixel of the line except the end pixel; (x, y) becomes the current position.
    virtual void LineTo(int x, int y) = 0;
    virtual void SetFontColor(const QColor &colour) = 0;
    // Writes text with its top-left corner at (x, y) on an opaque white background.
    virtual void TextOut(int x, int y, const QString &text) = 0;
    // Fills the polygon through `points` (closed back to the first; odd-even rule) with `brush`,
    // its colour and pattern; a solid fill also takes the pixels its edges pass through, so that
    // regions meeting along an edge leave no gap. A pattern leaves what is under its gaps.
    virtual void FillPolygon(const QPolygonF &points, const QBrush &brush) = 0;
    virtual int TextHeight(const QString &text) const = 0;
    virtual int TextWidth(const QString &text) const = 0;
    virtual qreal PixelRatio() const { return 1.0; }
};

// A length given in logical pixels (a margin, the size of a mark), in the canvas's pixels.
inline int CanvasPixels(const TCanvas &canvas, int logical) {
    return qRound(logical * canvas.PixelRatio());
}
