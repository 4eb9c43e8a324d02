#pragma once

#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

// The canvas operations as vector drawing on any painter (an SVG generator, a printer, an image):
// consecutive lines become one polyline, clipped to the plot's area by the canvas itself, and texts
// stay texts. A pixel's coordinates name its centre, so lines run where the bitmap has them. The
// painter must be active for the canvas's lifetime; what is drawn is complete once it is gone.
class TPainterCanvas : public TCanvas {
public:
    // `area` is the plot's size in pixels; `font` is the text font, with a pixel size.
    TPainterCanvas(QPainter &painter, QSize area, const QFont &font);
    ~TPainterCanvas() override;

    TPainterCanvas(const TPainterCanvas &) = delete;
    TPainterCanvas &operator=(const TPainterCanvas &) = delete;

    void SetPenColor(const QColor &colour) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFontColor(const QColor &colour) override;
    void TextOut(int x, int y, const QString &text) override;
    void FillPolygon(const QPolygonF &points, const QBrush &brush) override;
    int TextHeight(const QString &text) const override;
    int TextWidth(const QString &text) const override;

private:
    void FlushLine();

    QPainter &FPainter;
    QRectF FClip;
    QFont FFont;
    QFontMetrics FMetrics;
    QPen FPen;
    QColor FFontColour = Qt::black;
    QPoint FPosition;
    QPolygonF FLine; // the polyline being built, already clipped
};
