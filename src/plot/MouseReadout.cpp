#include "MouseReadout.h"

#include "DegreeSign.h"
#include "Geodesy.h"
#include "ValueFormat.h"

#include <cmath>
#include <limits>

namespace {

// IEEE division, spelt out for a zero divisor (a plot scaled to an infinite range has scale 0),
// where C++ leaves the plain operator undefined.
double Quotient(double numerator, double denominator) {
    if (denominator != 0.0)
        return numerator / denominator;
    if (numerator == 0.0 || std::isnan(numerator) || std::isnan(denominator))
        return std::numeric_limits<double>::quiet_NaN();
    const bool negative = std::signbit(numerator) != std::signbit(denominator);
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<QString> MouseReadoutText(int x, int y, const TPlotGeometry &geometry,
                                        const QString &units, const std::optional<TGeoSite> &site) {
    if (geometry.CentreX == 0.0 || geometry.CentreY == 0.0)
        return std::nullopt;
    const double dx = Quotient(x - geometry.CentreX, geometry.ScaleX);
    const double dy = Quotient(geometry.CentreY - y, geometry.ScaleY);
    const double range = std::sqrt(dx * dx + dy * dy);
    const double bearing = 90.0 - std::atan2(dy, dx) * RadiansToDegrees;

    const QChar point = LocaleDecimalPoint();
    QString text = QLatin1StringView("Range: ");
    AppendFixed1(text, range, point);
    text += QLatin1Char(' ') + units + QLatin1StringView("  bearing: ");
    AppendFixed1(text, bearing, point);
    text += DegreeSign;
    if (site && std::isfinite(range) && std::isfinite(bearing)) {
        const TGeoPoint point = PlotPointOnGround(*site, range, bearing, MetresPerRangeUnit(units));
        text += QStringLiteral("  ") + PositionText(point.Latitude, point.Longitude);
    }
    return text;
}
