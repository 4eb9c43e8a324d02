/*
 * Decodes TopoJSON arcs into map lines and keeps the built-in world map. DecodeTopoJson checks the
 * topology and reads the optional quantization transform. It then walks each arc, undoing the
 * delta encoding, converting to degrees and splitting the arc wherever a position is short or out
 * of range. Only pieces of two or more points are kept and counted. BuiltInMap decodes the bundled
 * resource on first use under a mutex and hands every caller a reference to that one result.
 */
#include "MapData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Multiplying degrees by this gives radians.
constexpr double Radians = std::numbers::pi / 180.0;

// A unit vector on a sphere. Latitude 0, longitude 90 gives about (0, 1, 0), and latitude 90 gives
// about (0, 0, 1) at any longitude.
TMapPoint MapPoint(double latitude, double longitude) {
    const double phi = latitude * Radians;
    const double lambda = longitude * Radians;
    return {latitude, longitude, std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda),
            std::sin(phi)};
}

[[noreturn]] void NotATopology(const char *reason) {
    throw std::runtime_error(std::string("not a TopoJSON topology: ") + reason);
}

} // namespace

TMapLines DecodeTopoJson(const QByteArray &json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (document.isNull())
        throw std::runtime_error("not JSON: " + error.errorString().toStdString());
    // A document whose top level is an array gives an empty object here, which then fails the type
    // check.
    const QJsonObject topology = document.object();
    if (topology.value(QLatin1String("type")).toString() != QLatin1String("Topology"))
        NotATopology("its type is not \"Topology\"");
    const QJsonValue arcsValue = topology.value(QLatin1String("arcs"));
    if (!arcsValue.isArray())
        NotATopology("it has no arcs");

    double scaleX = 1.0;
    double scaleY = 1.0;
    double translateX = 0.0;
    double translateY = 0.0;
    const QJsonValue transformValue = topology.value(QLatin1String("transform"));
    // Whether a transform object is present alone decides whether positions are decoded as deltas.
    const bool quantized = transformValue.isObject();
    if (quantized) {
        const QJsonObject transform = transformValue.toObject();
        const QJsonArray scale = transform.value(QLatin1String("scale")).toArray();
        const QJsonArray translate = transform.value(QLatin1String("translate")).toArray();
        if (scale.size() != 2 || translate.size() != 2)
            NotATopology("its transform lacks a scale or a translation");
        scaleX = scale[0].toDouble();
        scaleY = scale[1].toDouble();
        translateX = translate[0].toDouble();
        translateY = translate[1].toDouble();
    }

    TMapLines lines;
    const QJsonArray arcs = arcsValue.toArray();
    lines.Arcs.reserve(std::size_t(arcs.size()));
    for (const QJsonValue &arcValue : arcs) {
        const QJsonArray arc = arcValue.toArray();
        std::vector<TMapPoint> points;
        points.reserve(std::size_t(arc.size()));
        // Positions are quantized integers added up along the arc; plain ones stand as they are.
        double x = 0.0;
        double y = 0.0;
        // Pieces of fewer than two points draw no line and are dropped. The clear leaves the
        // moved-from vector empty, ready for the next piece.
        const auto finish = [&] {
            if (points.size() >= 2) {
                lines.PointCount += qsizetype(points.size());
                lines.Arcs.push_back(std::move(points));
            }
            points.clear();
        };
        for (const QJsonValue &positionValue : arc) {
            const QJsonArray position = positionValue.toArray();
            // A short position ends the current piece, but the running x and y sums carry on into
            // the next one.
            if (position.size() < 2) {
                finish();
                continue;
            }
            if (quantized) {
                // Deltas add up along the arc: [100, 200] then [5, -3] gives x = 105 and y = 197,
                // which become longitude 105 * scaleX + translateX and latitude 197 * scaleY +
                // translateY.
                x += position[0].toDouble();
                y += position[1].toDouble();
            } else {
                x = position[0].toDouble();
                y = position[1].toDouble();
            }
            const double longitude = quantized ? x * scaleX + translateX : x;
            const double latitude = quantized ? y * scaleY + translateY : y;
            // The test is written negated so that NaN also fails it and ends the piece.
            if (!(std::abs(latitude) <= 90.0 && std::abs(longitude) <= 180.0)) {
                finish();
                continue;
            }
            points.push_back(MapPoint(latitude, longitude));
        }
        // Flushes the arc's last piece.
        finish();
    }
    return lines;
}

const TMapLines &BuiltInMap() {
    // The mutex makes the first load happen once even when several threads ask at the same time.
    static QMutex mutex;
    static TMapLines map;
    static bool loaded = false;
    const QMutexLocker lock(&mutex);
    if (!loaded) {
        // The flag is set before trying, so a failed read is never retried and the map stays
        // empty.
        loaded = true;
        QFile file(QStringLiteral(":/map/countries-50m.json"));
        if (file.open(QIODevice::ReadOnly)) {
            try {
                map = DecodeTopoJson(file.readAll());
            } catch (const std::runtime_error &) {
                map = {};
            }
        }
    }
    return map;
}
