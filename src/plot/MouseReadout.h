#pragma once

#include "GeoSite.h"
#include "PlotGeometry.h"

#include <QLatin1StringView>
#include <QString>

#include <optional>

// Radians to degrees, as the readout has always used it.
inline constexpr double RadiansToDegrees = 57.29577951308232;

// What the readout shows once the mouse has left the plot.
inline constexpr QLatin1StringView MouseLeftText("Mouse:");

// "Range: <r> <units>  bearing: <b>°" for the image pixel (x, y), in range units and degrees
// (north 0, east 90, west -90: not brought into 0..360). Nothing while no plot has been drawn,
// that is while either centre coordinate is 0.
std::optional<QString> MouseReadoutText(int x, int y, const TPlotGeometry &geometry,
                                        const QString &units);

// With a site, the latitude and longitude of the ground under the image pixel (x, y), the range
// taken as a length of `units` along the geodesic at the bearing: "52.3700° N  4.9000° E".
// Nothing without a site or while no plot has been drawn.
std::optional<QString> MousePositionText(int x, int y, const TPlotGeometry &geometry,
                                         const QString &units, const std::optional<TGeoSite> &site);
