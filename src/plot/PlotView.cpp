/*
 * Maps between a plot's design geometry and the zoomed, panned view the user sees, and builds the
 * view's texts and rings. A TPlotView holds a zoom factor and a focus, the plot point shown at the
 * design's centre pixel. ViewGeometry and DesignGeometry convert both ways, ZoomedAbout and Panned
 * make new views from mouse input and keep the focus within reach, and ViewRingScale picks rings
 * for the part of the plot in view. The measure functions give length and compass bearing between
 * two plot points.
 */
#include "PlotView.h"

#include "DegreeSign.h"
#include "MouseReadout.h"
#include "PlotFrame.h"
#include "ValueFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A zoom this close to the design's is the design's, and a focus this close (as a fraction of
// the reach) to the centre: steps in and out again come back to it.
constexpr double ZoomSnap = 1e-9;
// Rings that fit are drawn at most this many times, however far the view reaches.
constexpr int MostVisibleRings = 64;
constexpr QChar TimesSign(0x00D7);

// Scales must be finite and positive; a set scaled to an infinite range has scale 0, and such a
// design can be neither zoomed nor panned.
bool Usable(const TPlotGeometry &geometry) {
    return std::isfinite(geometry.ScaleX) && std::isfinite(geometry.ScaleY) &&
           geometry.ScaleX > 0.0 && geometry.ScaleY > 0.0;
}

// A centre of exactly 0 means "nothing drawn yet" to the readout: a view that moves the centre
// onto the image's edge keeps it a hair inside, no pixel apart.
double DrawnCentre(double centre) {
    // denorm_min is the smallest positive double: not 0 for the readout, and no shift on any
    // pixel.
    return centre == 0.0 ? std::numeric_limits<double>::denorm_min() : centre;
}

// A non-finite distance gives the origin; a focus beyond the reach is pulled back along its own
// direction, e.g. (30, 40) with reach 10 becomes (6, 8).
QPointF WithinReach(QPointF focus, double reach) {
    const double distance = std::hypot(focus.x(), focus.y());
    if (!std::isfinite(distance))
        return {};
    if (distance <= reach)
        return focus;
    return focus * (reach / distance);
}

} // namespace

TPlotGeometry ViewGeometry(const TPlotGeometry &design, const TPlotView &view) {
    if (view.IsDesign())
        return design;
    TPlotGeometry shown;
    shown.ScaleX = design.ScaleX * view.Zoom;
    shown.ScaleY = design.ScaleY * view.Zoom;
    // The focus lands on the design's centre pixel: with centre 400, scale 1.2, zoom 2 and focus x
    // 10, the scale is 2.4 and the centre 400 − 24 = 376.
    shown.CentreX = DrawnCentre(design.CentreX - view.Focus.x() * shown.ScaleX);
    shown.CentreY = DrawnCentre(design.CentreY + view.Focus.y() * shown.ScaleY);
    return shown;
}

// The inverse of ViewGeometry: the zoom divided out and the centre moved back by focus times the
// shown scale.
TPlotGeometry DesignGeometry(const TPlotGeometry &shown, const TPlotView &view) {
    if (view.IsDesign())
        return shown;
    TPlotGeometry design;
    design.ScaleX = shown.ScaleX / view.Zoom;
    design.ScaleY = shown.ScaleY / view.Zoom;
    design.CentreX = shown.CentreX + view.Focus.x() * shown.ScaleX;
    design.CentreY = shown.CentreY - view.Focus.y() * shown.ScaleY;
    return design;
}

QPointF PlotPointAt(QPointF pixel, const TPlotGeometry &geometry) {
    return {(pixel.x() - geometry.CentreX) / geometry.ScaleX,
            (geometry.CentreY - pixel.y()) / geometry.ScaleY};
}

QPointF PixelOf(QPointF point, const TPlotGeometry &geometry) {
    return {geometry.CentreX + point.x() * geometry.ScaleX,
            geometry.CentreY - point.y() * geometry.ScaleY};
}

// The plot distance from the design centre to the image's corner: for an 800 × 800 image at scale
// 1.2 with a centred design, hypot(333.3, 333.3) ≈ 471.4 units.
double FocusReach(const TPlotGeometry &design) {
    return std::hypot(design.CentreX / design.ScaleX, design.CentreY / design.ScaleY);
}

TPlotView ZoomedAbout(const TPlotView &view, const TPlotGeometry &design, QPointF pixel,
                      double factor) {
    if (!Usable(design) || !std::isfinite(factor) || factor <= 0.0)
        return view;
    // The plot point under the pixel before zooming, which the new view must keep under it.
    const QPointF under = PlotPointAt(pixel, ViewGeometry(design, view));
    TPlotView zoomed;
    zoomed.Zoom = std::clamp(view.Zoom * factor, MinZoom, MaxZoom);
    if (std::abs(zoomed.Zoom - 1.0) < ZoomSnap)
        zoomed.Zoom = 1.0;
    // The pixel shows `under` again: centre = pixel − under · scale.
    const double scaleX = design.ScaleX * zoomed.Zoom;
    const double scaleY = design.ScaleY * zoomed.Zoom;
    // Solves design centre − focus · scale = pixel − under · scale for the focus (y with the
    // opposite sign).
    const QPointF focus((design.CentreX - pixel.x()) / scaleX + under.x(),
                        (pixel.y() - design.CentreY) / scaleY + under.y());
    const double reach = FocusReach(design);
    // Zoomed out, the focus may go as much further as the zoom is below 1; zoomed in, the reach
    // stays that of the design.
    zoomed.Focus = WithinReach(focus, reach / std::min(zoomed.Zoom, 1.0));
    // Out again about the same pixel: the design's view, not one a rounding error away.
    if (zoomed.Zoom == 1.0 && std::hypot(zoomed.Focus.x(), zoomed.Focus.y()) < ZoomSnap * reach)
        zoomed.Focus = QPointF(0.0, 0.0);
    return zoomed;
}

TPlotView Panned(const TPlotView &view, const TPlotGeometry &design, QPointF pixels) {
    if (!Usable(design))
        return view;
    TPlotView panned = view;
    // A drag in screen pixels becomes plot units at the current scale; dragging right moves the
    // focus left so the plot follows the mouse, e.g. 24 pixels at scale 1.2 and zoom 2 is 10
    // units.
    const QPointF focus(view.Focus.x() - pixels.x() / (design.ScaleX * view.Zoom),
                        view.Focus.y() + pixels.y() / (design.ScaleY * view.Zoom));
    panned.Focus = WithinReach(focus, FocusReach(design) / std::min(view.Zoom, 1.0));
    return panned;
}

QString ZoomStatement(const TPlotView &view) {
    // The design's view states no zoom; others read, e.g., "×2.0".
    if (view.IsDesign())
        return {};
    QString text(TimesSign);
    AppendFixed1(text, view.Zoom, LocaleDecimalPoint());
    return text;
}

TVisibleRanges VisibleRanges(const TPlotGeometry &shown, int width, int height) {
    TVisibleRanges ranges;
    const double w = std::max(width, 0);
    const double h = std::max(height, 0);
    // The farthest visible range is at one of the four corners.
    for (const QPointF corner : {QPointF(0, 0), QPointF(w, 0), QPointF(0, h), QPointF(w, h)}) {
        const QPointF point = PlotPointAt(corner, shown);
        ranges.Farthest = std::max(ranges.Farthest, std::hypot(point.x(), point.y()));
    }
    // The image point nearest the centre; with the centre inside the image the nearest range is 0.
    const QPointF nearest(std::clamp(shown.CentreX, 0.0, w), std::clamp(shown.CentreY, 0.0, h));
    const QPointF point = PlotPointAt(nearest, shown);
    ranges.Nearest = std::hypot(point.x(), point.y());
    // The design's 45% radius, taken from the width alone, in range units at the shown scale.
    ranges.Radius = PlotRadiusFraction * w / shown.ScaleX;
    return ranges;
}

TRingScale ViewRingScale(const TScaleMarks &marks, double overallMax, const TPlotView &view,
                         const TPlotGeometry &shown, int width, int height) {
    TRingScale rings = ChosenRingScale(marks, overallMax);
    // The design's view, or one that cannot be measured, keeps the chosen scale untouched.
    if (view.IsDesign() || !Usable(shown))
        return rings;
    const TVisibleRanges visible = VisibleRanges(shown, width, height);
    // The spokes reach past every corner, wherever the view has moved the centre.
    rings.SpokeOuter =
        std::max(SpokeOuterFactor * FrameMaxRange(overallMax), SpokeOuterFactor * visible.Farthest);
    if (!marks.FitRings)
        return rings;
    const double step = FittedRingStep(visible.Radius);
    // A step of 0 leaves the chosen rings in place.
    if (step == 0.0)
        return rings;
    const TRingScale fitted = FittedRingScale(visible.Radius);
    rings.Ranges.clear();
    rings.SpokeInner = fitted.SpokeInner;
    rings.Decimals = fitted.Decimals;
    // Rings at the multiples of the step from the nearest to the farthest range, at most 64: step
    // 50, nearest 120 and farthest 430 give 150, 200 … 400.
    const double first = std::max(1.0, std::ceil(visible.Nearest / step));
    const double last = std::min(std::floor(visible.Farthest / step), first + MostVisibleRings - 1);
    for (double n = first; n <= last; n += 1.0)
        rings.Ranges.push_back(n * step);
    return rings;
}

double MeasureLength(QPointF from, QPointF to) {
    return std::hypot(to.x() - from.x(), to.y() - from.y());
}

double MeasureBearing(QPointF from, QPointF to) {
    // atan2 of (dx, dy) counts clockwise from north with y upwards: east gives 90, south 180, west
    // −90, made 270 below.
    double bearing = std::atan2(to.x() - from.x(), to.y() - from.y()) * RadiansToDegrees;
    if (bearing < 0.0)
        bearing += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is north again.
    return bearing >= 360.0 ? 0.0 : bearing;
}

QString MeasureText(QPointF from, QPointF to, const QString &units) {
    const QChar point = LocaleDecimalPoint();
    QString text = QStringLiteral("Length: ");
    AppendFixed1(text, MeasureLength(from, to), point);
    text += QLatin1Char(' ') + units + QLatin1StringView("  bearing: ");
    AppendFixed1(text, MeasureBearing(from, to), point);
    text += DegreeSign;
    return text;
}
