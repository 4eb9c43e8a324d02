#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "RingScale.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

// The choices that make the scale readable, all off by default: rings at a round step that fits
// the data in place of the designed 100, 200 and 300, each ring's range written on it, and the
// bearing marks at the rim.
struct TScaleMarks {
    bool FitRings = false;
    bool RangeLabels = false;
    bool BearingMarks = false;
    QString Units; // the unit label the range captions end in
};

// Readable on white, as the centre cross.
inline const QColor ScaleTextColour = QColor(64, 64, 64);
// The bearing marks stand this far (logical pixels) inside the image's edge.
inline constexpr int BearingMarkMargin = 2;

// The rings the choices ask for, for the set's largest range.
TRingScale ChosenRingScale(const TScaleMarks &marks, double overallMax);

// Whether anything is written besides the design's texts.
bool WritesScaleTexts(const TScaleMarks &marks);

// A canvas that draws on another and keeps the box of every text it writes, so that the scale's
// texts can keep off them.
class TTextBoxRecorder : public TCanvas {
public:
    explicit TTextBoxRecorder(TCanvas &target)
        : FTarget(target) {}

    void SetPenColor(const QColor &colour) override { FTarget.SetPenColor(colour); }
    void SetPenWidth(int width) override { FTarget.SetPenWidth(width); }
    void MoveTo(int x, int y) override { FTarget.MoveTo(x, y); }
    void LineTo(int x, int y) override { FTarget.LineTo(x, y); }
    void SetFontColor(const QColor &colour) override { FTarget.SetFontColor(colour); }
    void TextOut(int x, int y, const QString &text) override;
    void FillPolygon(const QPolygonF &points, const QBrush &brush) override {
        FTarget.FillPolygon(points, brush);
    }
    int TextHeight(const QString &text) const override { return FTarget.TextHeight(text); }
    int TextWidth(const QString &text) const override { return FTarget.TextWidth(text); }
    qreal PixelRatio() const override { return FTarget.PixelRatio(); }

    const std::vector<QRect> &Boxes() const { return FBoxes; }

private:
    TCanvas &FTarget;
    std::vector<QRect> FBoxes;
};

// Writes the bearing marks and the ring captions that `marks` asks for on `canvas`, whose
// drawing area is `area`, keeping off `taken`; `geometry` is in the canvas's pixels. Returns
// the boxes written.
std::vector<QRect> DrawScaleTexts(TCanvas &canvas, const TPlotGeometry &geometry, const QRect &area,
                                  const TRingScale &rings, const TScaleMarks &marks,
                                  const std::vector<QRect> &taken);
