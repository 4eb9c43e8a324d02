/*
 * Draws the plot's fixed frame and computes the design geometry it sits in. FrameGeometry scales
 * an image so the set's largest range, or 300 for an all-zero set, reaches 45% of its width and
 * height from the middle. DrawPlotFrame then draws the range rings, the sixteen spokes and the
 * centre cross through the canvas's MoveTo/LineTo. The ring scale passed in decides which rings
 * are drawn and where the spokes start.
 */
#include "PlotFrame.h"

#include "PointRule.h"

namespace {

// The last of the 361 points is the first again: taken at 360° itself, sin 360° is not exactly
// 0 in doubles and would leave a pixel gap beside the first point at some scales.
void DrawRings(TCanvas &canvas, const TPlotGeometry &geometry, const std::vector<double> &rings) {
    // Each ring is one closed chain of 360 LineTo segments; each segment leaves out its end pixel,
    // which the next one starts on, so the chain has no gaps.
    for (const double range : rings) {
        const QPoint first = PolarPoint(range, 0.0, geometry);
        canvas.MoveTo(first.x(), first.y());
        for (int a = 1; a <= RingSteps; ++a) {
            const QPoint next = PolarPoint(range, a % 360, geometry);
            canvas.LineTo(next.x(), next.y());
        }
    }
}

void DrawSpokes(TCanvas &canvas, const TPlotGeometry &geometry, double maxRange,
                const TRingScale &rings) {
    // A SpokeOuter of 0 or less means none was given: 1.5 times the largest range, e.g. 450 for a
    // largest range of 300, well past the image's edge.
    const double outer = rings.SpokeOuter > 0.0 ? rings.SpokeOuter : SpokeOuterFactor * maxRange;
    const double innerRange = rings.SpokeInner;
    for (int j = 0; j < SpokeCount; ++j) {
        // 16 steps of 22.5 degrees cover the whole circle.
        const double bearing = SpokeStepDegrees * j;
        const QPoint inner = PolarPoint(innerRange, bearing, geometry);
        const QPoint end = PolarPoint(outer, bearing, geometry);
        canvas.MoveTo(inner.x(), inner.y());
        canvas.LineTo(end.x(), end.y());
    }
}

void DrawCross(TCanvas &canvas, const TPlotGeometry &geometry) {
    const int cx = TruncatedPixel(geometry.CentreX, 0.0);
    const int cy = TruncatedPixel(geometry.CentreY, 0.0);
    // Arm lengths in canvas pixels: at pixel ratio 2 the arms run 10 back and 12 forward.
    const int back = CanvasPixels(canvas, CrossArmBack);
    const int forward = CanvasPixels(canvas, CrossArmForward);
    canvas.MoveTo(cx - back, cy);
    canvas.LineTo(cx + forward, cy);
    canvas.MoveTo(cx, cy - back);
    canvas.LineTo(cx, cy + forward);
}

} // namespace

double FrameMaxRange(double overallMax) {
    // Also catches -0.0, which an all-zero set can yield.
    return overallMax == 0.0 ? EmptySetMaxRange : overallMax;
}

TPlotGeometry FrameGeometry(int width, int height, double overallMax) {
    const double maxRange = FrameMaxRange(overallMax);
    TPlotGeometry geometry;
    // E.g. an 800-pixel-wide image and a largest range of 300: 800 × 0.45 / 300 = 1.2 pixels per
    // range unit, centre at x 400.
    geometry.ScaleX = width * PlotRadiusFraction / maxRange;
    geometry.ScaleY = height * PlotRadiusFraction / maxRange;
    geometry.CentreX = width * PlotCentreFraction;
    geometry.CentreY = height * PlotCentreFraction;
    return geometry;
}

void DrawPlotFrame(TCanvas &canvas, const TPlotGeometry &geometry, double overallMax) {
    DrawPlotFrame(canvas, geometry, overallMax, DesignRingScale());
}

void DrawPlotFrame(TCanvas &canvas, const TPlotGeometry &geometry, double overallMax,
                   const TRingScale &rings) {
    // Width first, then the frame colour for rings and spokes, and the cross's colour only after
    // both.
    canvas.SetPenWidth(1);
    canvas.SetPenColor(FrameColour);
    DrawRings(canvas, geometry, rings.Ranges);
    // FrameMaxRange keeps the spokes' length for an all-zero set, as the geometry had it.
    DrawSpokes(canvas, geometry, FrameMaxRange(overallMax), rings);
    canvas.SetPenColor(CrossColour);
    DrawCross(canvas, geometry);
}
