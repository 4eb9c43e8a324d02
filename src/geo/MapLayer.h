#pragma once

#include "Canvas.h"
#include "GeoSite.h"
#include "MapData.h"
#include "PlotGeometry.h"

#include <QColor>
#include <QPoint>
#include <QSize>

#include <functional>
#include <vector>

// Coastlines and borders drawn thin and light, under everything else of the plot.
inline const QColor MapColour = QColor(178, 178, 178);

// One line of the map in the azimuthal equidistant projection centred on the site: metres east
// (x) and north (y) of it, so that range and bearing from the site are the plot's radius and
// angle.
struct TProjectedLine {
    std::vector<double> X;
    std::vector<double> Y;
};

// The lines of `map` that come within `reachMetres` of `site` (on the sphere, with a margin for
// the ellipsoid), projected; a line that leaves the reach is cut there, one point beyond it so
// that it runs on to the edge. Nothing beyond half the Earth's circumference is projected.
std::vector<TProjectedLine> ProjectMap(const TMapLines &map, const TGeoSite &site,
                                       double reachMetres);

// The ground distance in metres from the centre to the farthest corner of a canvas of `size`
// pixels drawn with `geometry` (pixels per range unit), with `metresPerUnit` metres to the unit.
double CanvasReachMetres(const TPlotGeometry &geometry, QSize size, double metresPerUnit);

// The map's lines in the canvas's pixels, each run of points that falls on distinct pixels.
using TMapPolylines = std::vector<std::vector<QPoint>>;
TMapPolylines MapPolylines(const std::vector<TProjectedLine> &lines, const TPlotGeometry &geometry,
                           double metresPerUnit);

// Draws `map` around `site` on a canvas of `size` pixels drawn with `geometry`. The built-in map
// is loaded on first use; what is projected is kept for the site and the reach, and the pixels
// for the site, the scale, the centre and the size, so that drawing the same plot again does not
// project it again.
void DrawMap(TCanvas &canvas, const TPlotGeometry &geometry, QSize size, const TGeoSite &site,
             double metresPerUnit, const TMapLines &map = BuiltInMap());

// The map drawn first of all: the hook of TPlotOptions for `site` in range units of
// `metresPerUnit` metres.
std::function<void(TCanvas &, const TPlotGeometry &, QSize)> MapBackground(const TGeoSite &site,
                                                                           double metresPerUnit);
