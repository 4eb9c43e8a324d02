#include "PointRule.h"

#include <algorithm>
#include <cmath>

namespace {

double PixelRadius(double range, double scale) {
    const double radius = range * scale;
    if (std::isnan(radius))
        return 0.0;
    return std::clamp(radius, -PixelRadiusLimit, PixelRadiusLimit);
}

} // namespace

int TruncatedPixel(double value, double fallback) {
    if (std::isnan(value))
        value = std::isnan(fallback) ? 0.0 : fallback;
    const double limited = std::clamp(value, -PixelCoordinateLimit, PixelCoordinateLimit);
    return static_cast<int>(std::trunc(limited));
}

QPoint PolarPoint(double range, double bearingDegrees, const TPlotGeometry &geometry) {
    const double angle = bearingDegrees * DegreesToRadians;
    const double x = std::sin(angle) * PixelRadius(range, geometry.ScaleX) + geometry.CentreX;
    const double y = geometry.CentreY - std::cos(angle) * PixelRadius(range, geometry.ScaleY);
    return QPoint(TruncatedPixel(x, geometry.CentreX), TruncatedPixel(y, geometry.CentreY));
}
