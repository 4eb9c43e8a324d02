#pragma once

#include "Canvas.h"

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPoint>

#include <vector>

// The canvas operations on a QImage. The painter stays open for the canvas's lifetime, so the
// image must outlive it and is complete once the canvas is gone. A null image draws nothing.
// With a pixel ratio above 1 the image is meant for a high-resolution screen: coordinates are
// still its own pixels, while pens are as wide and text as large as the ratio makes one logical
// pixel (lines rounded to whole pixels: 1 up to a ratio of 1.5, then 2 at 2).
class TImageCanvas : public TCanvas {
public:
    // Text is written in `font`, by default the toolkit's.
    explicit TImageCanvas(QImage &image, qreal pixelRatio = 1.0, const QFont &font = QFont());
    ~TImageCanvas() override;

    TImageCanvas(const TImageCanvas &) = delete;
    TImageCanvas &operator=(const TImageCanvas &) = delete;

    void SetPenColor(const QColor &colour) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFontColor(const QColor &colour) override;
    void TextOut(int x, int y, const QString &text) override;
    void FillPolygon(const QPolygonF &points, const QBrush &brush) override;
    int TextHeight(const QString &text) const override;
    int TextWidth(const QString &text) const override;
    qreal PixelRatio() const override { return FPixelRatio; }

private:
    // Draws one line as its own: the start pixel put in, the end pixel as it was.
    void DrawLine(const QLine &line);
    // Draws the lines queued since the pen last changed.
    void Flush();
    void PutPixel(const QPoint &at); // in the pen's colour, if inside
    // Writes a line that lies wholly inside a 32-bit image straight into its pixels, the same
    // pixels as a chain of one-pixel lines drawn by the toolkit.
    void WriteLine(const QPoint &from, const QPoint &to);
    void UpdatePixelWriting();
    // The pixel at x, y, which must be inside, in the pen's colour.
    void WritePixel(int x, int y) {
        reinterpret_cast<QRgb *>(FBits + qsizetype(y) * FBytesPerLine)[x] = FInk;
    }
    bool Inside(const QPoint &at) const {
        return unsigned(at.x()) < unsigned(FWidth) && unsigned(at.y()) < unsigned(FHeight);
    }

    QImage &FImage;
    qreal FPixelRatio;
    QFont FFont;
    QPainter FPainter;
    QPen FPen;
    QColor FFontColour = Qt::black;
    QPoint FPosition;
    // Lines of one opaque one-pixel pen, in order, each starting where the one before ended.
    std::vector<QLine> FQueued;
    uchar *FBits = nullptr;
    qsizetype FBytesPerLine = 0;
    int FWidth = 0;
    int FHeight = 0;
    // The pen is one opaque pixel wide and the image takes single pixels: lines are written
    // into it, in this colour.
    bool FWritesPixels = false;
    QRgb FInk = 0;
};
