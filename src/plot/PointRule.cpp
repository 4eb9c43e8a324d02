/*
 * Turns a range and bearing into an image pixel for every point the plot draws. PolarPoint and
 * PolarPointsOfTurn both go through PointIn, which scales the range, clamps the pixel radius,
 * offsets it from the centre and truncates it. Whole-degree bearings read their sine and cosine
 * from a table built on first use, so a point at a whole degree matches the one DirectionOf would
 * give.
 */
#include "PointRule.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int WholeBearings = 360;

struct TDirection {
    double Sin;
    double Cos;
};

TDirection DirectionOf(double bearingDegrees) {
    const double angle = bearingDegrees * DegreesToRadians;
    return {std::sin(angle), std::cos(angle)};
}

// Outlines and rings are drawn at whole degrees: their sines and cosines once, exactly as
// DirectionOf gives them.
const std::array<TDirection, WholeBearings> &WholeDegreeDirections() {
    // Built once, on the first call. Each entry is DirectionOf of its degree, so the table path
    // and the direct path give identical values.
    static const std::array<TDirection, WholeBearings> directions = [] {
        std::array<TDirection, WholeBearings> all{};
        for (int degree = 0; degree < WholeBearings; ++degree)
            all[std::size_t(degree)] = DirectionOf(degree);
        return all;
    }();
    return directions;
}

// A NaN radius (a NaN range, or infinity times a zero scale) maps to the centre. Large radii are
// clamped: range 1e9 at scale 0.01 gives 1e7, held to 1e6.
double PixelRadius(double range, double scale) {
    const double radius = range * scale;
    if (std::isnan(radius))
        return 0.0;
    return std::clamp(radius, -PixelRadiusLimit, PixelRadiusLimit);
}

// PointIn passes the centre coordinate as the fallback, so a NaN coordinate lands on the centre's
// pixel. Clamping before the cast keeps the int conversion defined.
int Truncated(double value, double fallback) {
    if (std::isnan(value))
        value = std::isnan(fallback) ? 0.0 : fallback;
    const double limited = std::clamp(value, -PixelCoordinateLimit, PixelCoordinateLimit);
    return static_cast<int>(std::trunc(limited));
}

QPoint PointIn(const TDirection &direction, double range, const TPlotGeometry &geometry) {
    const double x = direction.Sin * PixelRadius(range, geometry.ScaleX) + geometry.CentreX;
    // Subtracted because pixel rows grow downward while bearing 0 points up.
    const double y = geometry.CentreY - direction.Cos * PixelRadius(range, geometry.ScaleY);
    return QPoint(Truncated(x, geometry.CentreX), Truncated(y, geometry.CentreY));
}

} // namespace

int TruncatedPixel(double value, double fallback) {
    return Truncated(value, fallback);
}

QPoint PolarPoint(double range, double bearingDegrees, const TPlotGeometry &geometry) {
    // Only exact whole numbers in [0, 360) use the table; 360.0, -90.0 or 12.5 go through
    // DirectionOf.
    const bool whole = bearingDegrees >= 0.0 && bearingDegrees < WholeBearings &&
                       bearingDegrees == std::trunc(bearingDegrees);
    if (whole)
        return PointIn(WholeDegreeDirections()[std::size_t(bearingDegrees)], range, geometry);
    return PointIn(DirectionOf(bearingDegrees), range, geometry);
}

void PolarPointsOfTurn(const TBearingValues &ranges, const TPlotGeometry &geometry,
                       std::array<QPoint, BearingCount> &points) {
    const auto &directions = WholeDegreeDirections();
    for (std::size_t degree = 0; degree < std::size_t(BearingCount); ++degree)
        points[degree] = PointIn(directions[degree], ranges[degree], geometry);
}
