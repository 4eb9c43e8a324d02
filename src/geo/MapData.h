#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The map's lines: every arc of a TopoJSON topology (for Natural Earth's countries, each
// coastline and each border once), as points in degrees, with each point's unit vector on the
// sphere for a quick look at how far it is from a site.
struct TMapPoint {
    double Latitude = 0.0;
    double Longitude = 0.0;
    double X = 0.0; // the unit vector: x towards 0° E on the equator, z towards the north pole
    double Y = 0.0;
    double Z = 0.0;
};

struct TMapLines {
    std::vector<std::vector<TMapPoint>> Arcs;
    qsizetype PointCount = 0;
};

// Decodes the arcs of a TopoJSON topology: quantized ones (a "transform" with "scale" and
// "translate", each arc delta-encoded) and plain ones alike. Points with a latitude beyond ±90 or
// a longitude beyond ±180 after decoding end the arc there (the rest starts a new arc). Throws
// std::runtime_error with the reason when `json` is not a topology.
TMapLines DecodeTopoJson(const QByteArray &json);

// The built-in map, Natural Earth at 1:50m, decoded when first asked for; empty if the built-in
// data cannot be read.
const TMapLines &BuiltInMap();
