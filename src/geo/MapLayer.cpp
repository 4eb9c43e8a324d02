/*
 * Draws coastline and border lines around a site: ProjectMap keeps the arcs that come within the
 * canvas's reach and projects them to metres east and north of the site, MapPolylines turns those
 * metres into canvas pixels, and DrawMap strokes the pixels while skipping segments off the
 * canvas. DrawMap keeps both stages in function-level statics shared by every call and guarded by
 * one mutex. The projection is redone only for another map, another site or a larger reach, and
 * the pixels only when the site, scale, centre or size change.
 */
#include "MapLayer.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <QMutex>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Radians = std::numbers::pi / 180.0;
// Mean radius of the Earth in metres; a ground distance divided by it is the angle at the centre
// of the sphere.
constexpr double MeanEarthRadius = 6371008.8;
// The sphere and the ellipsoid differ by less than 0.6 per cent in length.
constexpr double ReachMargin = 1.01;
// Added after the 1 per cent margin: a reach of 100000 m becomes 101000 + 10000 = 111000 m, about
// 0.0174 radians.
constexpr double ReachMarginMetres = 10000.0;
// Pixels beyond the canvas that a line may reach before it is clamped.
constexpr double PixelLimit = 1.0e6;

// The last projection and the map (by address), site and reach it was made for. ReachMetres starts
// below any reach DrawMap passes on, since DrawMap returns early unless the reach is positive.
struct TProjectionCache {
    const TMapLines *Map = nullptr;
    TGeoSite Site;
    double ReachMetres = -1.0;
    std::vector<TProjectedLine> Lines;
};

// The last pixels and the inputs they were made from; DrawMap reuses Polylines only when the
// compared fields all match.
struct TPixelCache {
    const TMapLines *Map = nullptr;
    TGeoSite Site;
    double MetresPerUnit = 0.0;
    double ReachMetres = 0.0;
    double ScaleX = 0.0;
    double ScaleY = 0.0;
    double CentreX = 0.0;
    double CentreY = 0.0;
    QSize Size;
    TMapPolylines Polylines;
};

// Clamped before rounding so that a point projected far off the canvas cannot overflow int.
int Pixel(double value) {
    return int(std::lround(std::clamp(value, -PixelLimit, PixelLimit)));
}

} // namespace

std::vector<TProjectedLine> ProjectMap(const TMapLines &map, const TGeoSite &site,
                                       double reachMetres) {
    std::vector<TProjectedLine> projected;
    // Written as a negation so that NaN, as well as zero and negatives, gives no lines.
    if (!(reachMetres > 0.0))
        return projected;
    const double phi = site.Latitude * Radians;
    const double lambda = site.Longitude * Radians;
    // The site as a unit vector. The code treats each map point's X, Y, Z the same way, so their
    // dot product is the cosine of the angle between them at the Earth's centre, larger for nearer
    // points.
    const double sx = std::cos(phi) * std::cos(lambda);
    const double sy = std::cos(phi) * std::sin(lambda);
    const double sz = std::sin(phi);
    // Capped at pi, where cosReach is -1 and every point counts as inside.
    const double angle = std::min((reachMetres * ReachMargin + ReachMarginMetres) / MeanEarthRadius,
                                  std::numbers::pi);
    const double cosReach = std::cos(angle);
    // Short of the antipode, where the projection has no single point.
    const double cosLimit = std::cos(std::numbers::pi * 0.995);
    const GeographicLib::AzimuthalEquidistant projection(GeographicLib::Geodesic::WGS84());

    // Reused across arcs to mark which of an arc's points lie within the reach.
    std::vector<char> inside;
    for (const std::vector<TMapPoint> &arc : map.Arcs) {
        inside.assign(arc.size(), 0);
        bool any = false;
        for (std::size_t i = 0; i < arc.size(); ++i) {
            const TMapPoint &p = arc[i];
            const double dot = p.X * sx + p.Y * sy + p.Z * sz;
            inside[i] = dot >= cosReach ? 1 : 0;
            any = any || inside[i];
        }
        // An arc with no point inside is skipped without projecting any of it.
        if (!any)
            continue;
        TProjectedLine line;
        // Ends the current run: a run of fewer than two points cannot be drawn and is dropped, and
        // the run is emptied for the next.
        const auto finish = [&] {
            if (line.X.size() >= 2)
                projected.push_back(std::move(line));
            line = {};
        };
        for (std::size_t i = 0; i < arc.size(); ++i) {
            // A point is kept inside the reach, and next to a point inside it.
            const bool keep =
                inside[i] || (i > 0 && inside[i - 1]) || (i + 1 < arc.size() && inside[i + 1]);
            const TMapPoint &p = arc[i];
            // A point dropped here splits the arc, so an arc that leaves the reach and comes back
            // gives two lines, each running one point beyond the reach.
            if (!keep || p.X * sx + p.Y * sy + p.Z * sz < cosLimit) {
                finish();
                continue;
            }
            double x = 0.0;
            double y = 0.0;
            double azimuth = 0.0;
            double scale = 0.0;
            projection.Forward(site.Latitude, site.Longitude, p.Latitude, p.Longitude, x, y,
                               azimuth, scale);
            // A point the projection cannot place also splits the line.
            if (!std::isfinite(x) || !std::isfinite(y)) {
                finish();
                continue;
            }
            line.X.push_back(x);
            line.Y.push_back(y);
        }
        // Keeps the run that reached the arc's end.
        finish();
    }
    return projected;
}

double CanvasReachMetres(const TPlotGeometry &geometry, QSize size, double metresPerUnit) {
    // The smaller scale gives the farther ground distance, so the reach covers both axes.
    const double scale = std::min(std::abs(geometry.ScaleX), std::abs(geometry.ScaleY));
    if (!(scale > 0.0) || !std::isfinite(scale))
        return 0.0;
    double farthest = 0.0;
    // The corners are the farthest canvas points from a centre inside the canvas. For 800 × 600
    // pixels centred at 400, 300 the farthest is 500 pixels; at 2 pixels per unit and 1000 metres
    // per unit that is 250000 m.
    for (const double x : {0.0, double(size.width())}) {
        for (const double y : {0.0, double(size.height())})
            farthest = std::max(farthest, std::hypot(x - geometry.CentreX, y - geometry.CentreY));
    }
    return farthest / scale * metresPerUnit;
}

TMapPolylines MapPolylines(const std::vector<TProjectedLine> &lines, const TPlotGeometry &geometry,
                           double metresPerUnit) {
    TMapPolylines polylines;
    polylines.reserve(lines.size());
    // Pixels per metre on each axis.
    const double kx = geometry.ScaleX / metresPerUnit;
    const double ky = geometry.ScaleY / metresPerUnit;
    for (const TProjectedLine &line : lines) {
        std::vector<QPoint> points;
        points.reserve(line.X.size());
        for (std::size_t i = 0; i < line.X.size(); ++i) {
            // Y is subtracted because projected y grows north while pixel y grows down.
            const QPoint point(Pixel(geometry.CentreX + line.X[i] * kx),
                               Pixel(geometry.CentreY - line.Y[i] * ky));
            // Neighbouring points that round to the same pixel are kept once; a line left with a
            // single pixel is dropped.
            if (points.empty() || points.back() != point)
                points.push_back(point);
        }
        if (points.size() >= 2)
            polylines.push_back(std::move(points));
    }
    return polylines;
}

void DrawMap(TCanvas &canvas, const TPlotGeometry &geometry, QSize size, const TGeoSite &site,
             double metresPerUnit, const TMapLines &map) {
    // Shared by every call and every thread; the mutex is held while the caches are read, refilled
    // and drawn from.
    static QMutex mutex;
    static TProjectionCache projected;
    static TPixelCache pixels;
    const double reach = CanvasReachMetres(geometry, size, metresPerUnit);
    // A zero or non-finite scale gives no reach, and nothing is drawn.
    if (!(reach > 0.0))
        return;
    const QMutexLocker lock(&mutex);
    const bool samePixels = pixels.Map == &map && pixels.Site == site &&
                            pixels.MetresPerUnit == metresPerUnit &&
                            pixels.ScaleX == geometry.ScaleX && pixels.ScaleY == geometry.ScaleY &&
                            pixels.CentreX == geometry.CentreX &&
                            pixels.CentreY == geometry.CentreY && pixels.Size == size;
    if (!samePixels) {
        // What was projected for a reach at least this far serves: the rest is clipped.
        if (projected.Map != &map || !(projected.Site == site) || projected.ReachMetres < reach) {
            projected.Lines = ProjectMap(map, site, reach);
            projected.Map = &map;
            projected.Site = site;
            projected.ReachMetres = reach;
        }
        // Rebuilt from the kept projection, whose far points Pixel clamps.
        pixels = {&map,
                  site,
                  metresPerUnit,
                  reach,
                  geometry.ScaleX,
                  geometry.ScaleY,
                  geometry.CentreX,
                  geometry.CentreY,
                  size,
                  MapPolylines(projected.Lines, geometry, metresPerUnit)};
    }
    canvas.SetPenColor(MapColour);
    canvas.SetPenWidth(1);
    // One pixel beyond each side, so that lines along the edge are still drawn.
    const QRect area(QPoint(-1, -1), size + QSize(2, 2));
    for (const std::vector<QPoint> &line : pixels.Polylines) {
        // Segments wholly off the canvas are skipped.
        bool moved = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            const QPoint &a = line[i - 1];
            const QPoint &b = line[i];
            // A segment whose bounding box misses the area lies off the canvas; one whose box
            // meets it is drawn even if the segment itself passes outside.
            const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                            QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
            if (!box.intersects(area)) {
                // Cleared so that the next visible segment starts with MoveTo rather than joining
                // across the gap.
                moved = false;
                continue;
            }
            if (!moved) {
                canvas.MoveTo(a.x(), a.y());
                moved = true;
            }
            canvas.LineTo(b.x(), b.y());
        }
    }
}

std::function<void(TCanvas &, const TPlotGeometry &, QSize)> MapBackground(const TGeoSite &site,
                                                                           double metresPerUnit) {
    // Captures site and metresPerUnit by value, so the hook outlives its arguments; it draws
    // DrawMap's default map.
    return [site, metresPerUnit](TCanvas &canvas, const TPlotGeometry &geometry, QSize size) {
        DrawMap(canvas, geometry, size, site, metresPerUnit);
    };
}
