#pragma once

#include "GeoSite.h"

#include <QPointF>
#include <QString>

// Where the plot meets the ground: a range unit is a length, and the plot's radius and angle are
// range and bearing from the site along the geodesic (the azimuthal equidistant projection
// centred on the site), all on WGS 84 with GeographicLib.

inline constexpr double MetresPerNauticalMile = 1852.0;
inline constexpr double MetresPerKilometre = 1000.0;

// The ground length of one range unit: "km" is 1,000 m, anything else (the design's "nm")
// 1,852 m.
double MetresPerRangeUnit(const QString &units);

// What the units box says a range unit is on the ground: "1 nm = 1,852 m" or "1 km = 1,000 m".
QString RangeUnitGroundText(const QString &units);

struct TGeoPoint {
    double Latitude = 0.0;
    double Longitude = 0.0;
};

// The point `metres` from `site` along the geodesic that leaves it at `bearing` degrees
// (clockwise from north); a negative length goes the other way. The longitude is brought into
// -180 to 180.
TGeoPoint PointAlongGeodesic(const TGeoSite &site, double bearing, double metres);

// The point of the plot at `range` (in range units of `metresPerUnit` metres) and `bearing`.
TGeoPoint PlotPointOnGround(const TGeoSite &site, double range, double bearing,
                            double metresPerUnit);

// The geodesic length in metres between two points of the plot, each given as range and bearing
// from the site, for the measuring line.
double GeodesicLength(const TGeoSite &site, double range1, double bearing1, double range2,
                      double bearing2, double metresPerUnit);

// What the measuring line between two plot points (range units, x east, y north) is on the
// ground, in the range unit `units`: "ground: 12.3 nm".
QString PlotLineGroundText(const TGeoSite &site, QPointF from, QPointF to, const QString &units);

// The geodesic length in metres between two points.
double GeodesicDistance(const TGeoPoint &from, const TGeoPoint &to);
