/*
 * Converts between the plot's range and bearing and points on the WGS 84 ellipsoid, using
 * GeographicLib's direct and inverse geodesic solutions. A range in plot units becomes metres
 * through MetresPerRangeUnit, and each plot point becomes a ground point along the geodesic from
 * the site. PlotLineGroundText measures the geodesic between two such points and gives it back in
 * range units.
 */
#include "Geodesy.h"

#include "PlotView.h"
#include "ValueFormat.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

double MetresPerRangeUnit(const QString &units) {
    // Only the exact text "km" means kilometres; "KM" or any other text counts as nautical miles.
    return units == QLatin1String("km") ? MetresPerKilometre : MetresPerNauticalMile;
}

QString RangeUnitGroundText(const QString &units) {
    return units == QLatin1String("km") ? QStringLiteral("1 km = 1,000 m")
                                        : QStringLiteral("1 nm = 1,852 m");
}

TGeoPoint PointAlongGeodesic(const TGeoSite &site, double bearing, double metres) {
    TGeoPoint point;
    GeographicLib::Geodesic::WGS84().Direct(site.Latitude, site.Longitude, bearing, metres,
                                            point.Latitude, point.Longitude);
    return point;
}

TGeoPoint PlotPointOnGround(const TGeoSite &site, double range, double bearing,
                            double metresPerUnit) {
    return PointAlongGeodesic(site, bearing, range * metresPerUnit);
}

double GeodesicDistance(const TGeoPoint &from, const TGeoPoint &to) {
    double metres = 0.0;
    // The inverse solution gives the shortest geodesic length in metres between the two points.
    GeographicLib::Geodesic::WGS84().Inverse(from.Latitude, from.Longitude, to.Latitude,
                                             to.Longitude, metres);
    return metres;
}

double GeodesicLength(const TGeoSite &site, double range1, double bearing1, double range2,
                      double bearing2, double metresPerUnit) {
    return GeodesicDistance(PlotPointOnGround(site, range1, bearing1, metresPerUnit),
                            PlotPointOnGround(site, range2, bearing2, metresPerUnit));
}

QString PlotLineGroundText(const TGeoSite &site, QPointF from, QPointF to, const QString &units) {
    // A plot point's radius and angle are its range and bearing from the site.
    const QPointF origin;
    const double metresPerUnit = MetresPerRangeUnit(units);
    const double metres =
        GeodesicLength(site, MeasureLength(origin, from), MeasureBearing(origin, from),
                       MeasureLength(origin, to), MeasureBearing(origin, to), metresPerUnit);
    QString text = QStringLiteral("ground: ");
    // Dividing by metresPerUnit reports the ground length in the plot's own unit rather than in
    // metres.
    AppendFixed1(text, metres / metresPerUnit, LocaleDecimalPoint());
    return text + QLatin1Char(' ') + units;
}
