/*
 * Turns the image pixel under the mouse into readout text: range and bearing from the plot centre
 * in the current geometry and, given a site, the ground position at that range and bearing. Both
 * texts go through RangeAndBearing, which gives nothing while no plot has been drawn, so each
 * result is optional.
 */
#include "MouseReadout.h"

#include "DegreeSign.h"
#include "Geodesy.h"
#include "ValueFormat.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// IEEE division, spelt out for a zero divisor (a plot scaled to an infinite range has scale 0),
// where C++ leaves the plain operator undefined.
double Quotient(double numerator, double denominator) {
    if (denominator != 0.0)
        return numerator / denominator;
    // Zero over zero, or a NaN on either side, has no signed limit.
    if (numerator == 0.0 || std::isnan(numerator) || std::isnan(denominator))
        return std::numeric_limits<double>::quiet_NaN();
    // The sign comes from both operands' sign bits, so 5 / -0.0 gives -infinity.
    const bool negative = std::signbit(numerator) != std::signbit(denominator);
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

// Range and bearing of the image pixel (x, y); nothing while no plot has been drawn.
std::optional<std::pair<double, double>> RangeAndBearing(int x, int y,
                                                         const TPlotGeometry &geometry) {
    if (geometry.CentreX == 0.0 || geometry.CentreY == 0.0)
        return std::nullopt;
    // Offsets in range units from the centre, x to the right and y upwards (pixel y grows
    // downwards, hence CentreY - y).
    const double dx = Quotient(x - geometry.CentreX, geometry.ScaleX);
    const double dy = Quotient(geometry.CentreY - y, geometry.ScaleY);
    // atan2 is measured from east anticlockwise; 90 minus it in degrees turns it clockwise from
    // north: east gives 90, north 0, south 180, west -90.
    return std::pair{std::sqrt(dx * dx + dy * dy), 90.0 - std::atan2(dy, dx) * RadiansToDegrees};
}

} // namespace

std::optional<QString> MouseReadoutText(int x, int y, const TPlotGeometry &geometry,
                                        const QString &units) {
    const auto polar = RangeAndBearing(x, y, geometry);
    if (!polar)
        return std::nullopt;
    const auto [range, bearing] = *polar;

    // The locale's decimal point is looked up once for both numbers.
    const QChar point = LocaleDecimalPoint();
    QString text = QLatin1StringView("Range: ");
    AppendFixed1(text, range, point);
    text += QLatin1Char(' ') + units + QLatin1StringView("  bearing: ");
    AppendFixed1(text, bearing, point);
    text += DegreeSign;
    return text;
}

std::optional<QString> MousePositionText(int x, int y, const TPlotGeometry &geometry,
                                         const QString &units,
                                         const std::optional<TGeoSite> &site) {
    const auto polar = site ? RangeAndBearing(x, y, geometry) : std::nullopt;
    // A zero scale makes range or bearing infinite or NaN; such a point has no place on the
    // ground.
    if (!polar || !std::isfinite(polar->first) || !std::isfinite(polar->second))
        return std::nullopt;
    // The range is turned into metres by the factor of `units` before the geodesic step.
    const TGeoPoint point =
        PlotPointOnGround(*site, polar->first, polar->second, MetresPerRangeUnit(units));
    return PositionText(point.Latitude, point.Longitude);
}
