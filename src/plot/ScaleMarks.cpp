/*
 * Chooses the ring scale from the options and writes the scale's texts. TTextBoxRecorder passes
 * text on to its target while remembering the box of each non-empty text. DrawScaleTexts later
 * takes those boxes as places to avoid. It writes bearing marks first and ring captions after,
 * each clear of the recorded texts, the centre cross and whatever it has already written.
 */
#include "ScaleMarks.h"

#include "PlotFrame.h"
#include "PointRule.h"
#include "RangeLabels.h"

namespace {

QSize TextSize(const TCanvas &canvas, const QString &text) {
    return {canvas.TextWidth(text), canvas.TextHeight(text)};
}

} // namespace

TRingScale ChosenRingScale(const TScaleMarks &marks, double overallMax) {
    return marks.FitRings ? FittedRingScale(overallMax) : DesignRingScale();
}

bool WritesScaleTexts(const TScaleMarks &marks) {
    return marks.RangeLabels || marks.BearingMarks;
}

void TTextBoxRecorder::TextOut(int x, int y, const QString &text) {
    FTarget.TextOut(x, y, text);
    // Empty texts leave no box, so they never crowd out a scale text.
    if (!text.isEmpty())
        FBoxes.emplace_back(x, y, FTarget.TextWidth(text), FTarget.TextHeight(text));
}

std::vector<QRect> DrawScaleTexts(TCanvas &canvas, const TPlotGeometry &geometry, const QRect &area,
                                  const TRingScale &rings, const TScaleMarks &marks,
                                  const std::vector<QRect> &taken) {
    std::vector<QRect> written;
    std::vector<QRect> avoid = taken;
    const QPoint centre(TruncatedPixel(geometry.CentreX, 0.0),
                        TruncatedPixel(geometry.CentreY, 0.0));
    // Nor on the centre cross.
    const int back = CanvasPixels(canvas, CrossArmBack);
    const int arms = back + CanvasPixels(canvas, CrossArmForward);
    // A square reaching `back` pixels before the centre and `forward` beyond it on both axes. With
    // back 4 and forward 6, it is a 10-pixel square starting 4 above and left of the centre.
    avoid.emplace_back(centre.x() - back, centre.y() - back, arms, arms);
    canvas.SetFontColor(ScaleTextColour);
    // Each written box joins `avoid`, so the captions placed afterwards keep off the marks.
    const auto write = [&](const QRect &box, const QString &text) {
        canvas.TextOut(box.left(), box.top(), text);
        written.push_back(box);
        avoid.push_back(box);
    };

    // Marks go first, so they keep their rim places and captions give way to them.
    if (marks.BearingMarks) {
        const std::vector<QString> &texts = BearingMarkTexts();
        std::vector<QSize> sizes;
        for (const QString &text : texts)
            sizes.push_back(TextSize(canvas, text));
        const auto boxes =
            PlaceBearingMarks(sizes, centre, area, CanvasPixels(canvas, BearingMarkMargin), avoid);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i])
                write(*boxes[i], texts[i]);
    }
    if (marks.RangeLabels) {
        std::vector<QString> captions;
        std::vector<QSize> sizes;
        for (const double range : rings.Ranges) {
            captions.push_back(RingCaption(range, rings.Decimals, marks.Units));
            sizes.push_back(TextSize(canvas, captions.back()));
        }
        const auto boxes = PlaceRingCaptions(rings.Ranges, sizes, geometry, area, avoid);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i])
                write(*boxes[i], captions[i]);
    }
    // The boxes of both kinds, in the order they were written.
    return written;
}
