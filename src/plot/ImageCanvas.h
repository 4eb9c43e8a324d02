#pragma once

#include "Canvas.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

// The canvas operations on a QImage. The painter stays open for the canvas's lifetime, so the
// image must outlive it and is complete once the canvas is gone. A null image draws nothing.
class TImageCanvas : public TCanvas {
public:
    explicit TImageCanvas(QImage &image);
    ~TImageCanvas() override;

    TImageCanvas(const TImageCanvas &) = delete;
    TImageCanvas &operator=(const TImageCanvas &) = delete;

    void SetPenColor(const QColor &colour) override;
    void SetPenWidth(int width) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetFontColor(const QColor &colour) override;
    void TextOut(int x, int y, const QString &text) override;
    int TextHeight(const QString &text) const override;

private:
    QImage &FImage;
    QPainter FPainter;
    QPen FPen;
    QColor FFontColour = Qt::black;
    QPoint FPosition;
};
