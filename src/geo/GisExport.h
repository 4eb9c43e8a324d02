#pragma once

#include "GeoSite.h"
#include "Geodesy.h"
#include "PolarPlot.h"
#include "PolarRecord.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// Outlines out to GIS: each file's outline as the plot draws it, every vertex on the ground at
// its bearing's range along the geodesic from the site, as a GeoJSON feature collection or a KML
// document that QGIS, Google Earth and web maps open as they are.

enum class TGisFormat { GeoJson, Kml };

// The format a file name asks for by its suffix (".geojson" or ".kml", in any case).
std::optional<TGisFormat> GisFormatOf(const QString &fileName);

// Ranges this far from the site or farther (infinite ones) are put at it: half the Earth round.
inline constexpr double MaxGroundMetres = 20003931.0;

// One file's outline on the ground.
struct TGisOutline {
    QString Name;                // the file's name, without its folder
    QColor Colour;               // its legend colour
    QString Drawn;               // what is drawn: "latest record", "record 352 of 1,440", ...
    std::vector<TGeoPoint> Ring; // closed: the last point is the first
};

// The ground range of each whole degree as the outline is drawn: `ranges` blocked and smoothed
// by the plot's choices, in range units.
TBearingValues DrawnRanges(const TBearingValues &ranges, int blockingIndex, int smoothingIndex);

// The closed ring of `drawnRanges` around `site`: the vertex of each whole bearing at its range
// (of `metresPerUnit` metres) along the geodesic, anticlockwise as GeoJSON and KML want an outer
// ring (bearing 0, 359, 358, ... 1, then 0 again). A range that is not a number is put at the
// site; one beyond MaxGroundMetres (or infinite) at that length.
std::vector<TGeoPoint> OutlineRing(const TGeoSite &site, const TBearingValues &drawnRanges,
                                   double metresPerUnit);

// The outlines of the records as drawn with `options`: names, legend colours and the statement
// of what is drawn (its first line, or "latest record").
std::vector<TGisOutline> PlotOutlines(const TGeoSite &site,
                                      const std::vector<TPolarRecord> &records,
                                      const TPlotOptions &options, const QString &units);

// The documents: one Polygon per file, longitude before latitude, with its name, colour and
// what is drawn as properties (as the KML placemark's name, description and style).
QByteArray GeoJsonDocument(const std::vector<TGisOutline> &outlines, const TGeoSite &site);
QByteArray KmlDocument(const std::vector<TGisOutline> &outlines, const TGeoSite &site,
                       const QString &title);

// What a save without a site says.
inline constexpr char NoSiteMessage[] =
    "GeoJSON and KML need the receiver's site: set it with \"Site…\" in the plot's menu";
