/*
 * Turns the plot's records into ground outlines and writes them as GeoJSON or KML. PlotOutlines
 * runs each record's latest ranges through DrawnRanges, which applies the plot's blocking and
 * smoothing choices. OutlineRing then places one vertex per bearing along the geodesic from the
 * site and closes the ring. GeoJsonDocument and KmlDocument only serialise the resulting
 * TGisOutline list, so both formats carry the same vertices, names, colours and statement of what
 * is drawn.
 */
#include "GisExport.h"

#include "Legend.h"
#include "RangeTrace.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace {

// The statement used when the options give none, or when their first line is empty.
const QString LatestRecord = QStringLiteral("latest record");

// "#rrggbb" without alpha. It is used for the "colour" value in both formats and for GeoJSON's
// "stroke".
QString ColourText(const QColor &colour) {
    return colour.name(QColor::HexRgb);
}

// KML's colours are alpha, blue, green, red.
QString KmlColour(const QColor &colour, int alpha) {
    // Each channel is written as two lower-case hex digits, zero-padded. Red 255, green 128, blue
    // 0 at alpha 255 gives "ff0080ff".
    return QStringLiteral("%1%2%3%4")
        .arg(alpha, 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.red(), 2, 16, QLatin1Char('0'));
}

// Degrees to nine decimals: a tenth of a millimetre.
QString Coordinate(double degrees) {
    return QString::number(degrees, 'f', 9);
}

} // namespace

std::optional<TGisFormat> GisFormatOf(const QString &fileName) {
    // Only the text after the last dot counts, in any case: "a.b.KML" is KML, and "x.json" is
    // neither format.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("geojson"))
        return TGisFormat::GeoJson;
    if (suffix == QLatin1String("kml"))
        return TGisFormat::Kml;
    return std::nullopt;
}

TBearingValues DrawnRanges(const TBearingValues &ranges, int blockingIndex, int smoothingIndex) {
    TBearingValues plotted{};
    // Smoothing below reads the blocked values in `plotted`, not the raw ranges.
    BlockRanges(ranges, BlockSize(blockingIndex), plotted);
    TBearingValues drawn{};
    for (int i = 0; i < BearingCount; ++i)
        drawn[std::size_t(i)] = SmoothedValue(plotted, i, smoothingIndex);
    return drawn;
}

std::vector<TGeoPoint> OutlineRing(const TGeoSite &site, const TBearingValues &drawnRanges,
                                   double metresPerUnit) {
    std::vector<TGeoPoint> ring;
    // One vertex per bearing, plus a closing copy of the first.
    ring.reserve(BearingCount + 1);
    for (int step = 0; step < BearingCount; ++step) {
        // Through the modulo, step 0 gives bearing 0, and step 1 gives BearingCount - 1.
        const int bearing = (BearingCount - step) % BearingCount;
        double metres = drawnRanges[std::size_t(bearing)] * metresPerUnit;
        // A NaN range puts the vertex at the site, 0 metres away.
        if (std::isnan(metres))
            metres = 0.0;
        // The clamp also bounds infinite ranges. Negative ones stay negative, and
        // PointAlongGeodesic then goes the other way along the bearing.
        metres = std::clamp(metres, -MaxGroundMetres, MaxGroundMetres);
        // The bearing index is passed as the azimuth in degrees.
        ring.push_back(PointAlongGeodesic(site, bearing, metres));
    }
    // Repeating the first vertex closes the ring, as both formats need.
    ring.push_back(ring.front());
    return ring;
}

std::vector<TGisOutline> PlotOutlines(const TGeoSite &site,
                                      const std::vector<TPolarRecord> &records,
                                      const TPlotOptions &options, const QString &units) {
    const QString drawn =
        options.StatementLines.isEmpty() || options.StatementLines.first().isEmpty()
            ? LatestRecord
            : options.StatementLines.first();
    const double metresPerUnit = MetresPerRangeUnit(units);
    std::vector<TGisOutline> outlines;
    outlines.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TPolarRecord &record = records[i];
        const TBearingValues ranges =
            DrawnRanges(record.Latest.Ranges, options.BlockingIndex, options.SmoothingIndex);
        // The colour comes from SlotColours at the slot LegendSlotFor gives for the record's
        // position, so the order of the records decides the colours.
        outlines.push_back({QFileInfo(record.FileName).fileName(),
                            options.SlotColours[std::size_t(LegendSlotFor(qsizetype(i)))], drawn,
                            OutlineRing(site, ranges, metresPerUnit)});
    }
    return outlines;
}

QByteArray GeoJsonDocument(const std::vector<TGisOutline> &outlines, const TGeoSite &site) {
    QJsonArray features;
    for (const TGisOutline &outline : outlines) {
        QJsonArray ring;
        for (const TGeoPoint &point : outline.Ring)
            ring.append(QJsonArray{point.Longitude, point.Latitude});
        QJsonObject properties{
            {QStringLiteral("name"), outline.Name},
            {QStringLiteral("colour"), ColourText(outline.Colour)},
            {QStringLiteral("drawn"), outline.Drawn},
            {QStringLiteral("site"), QJsonArray{site.Longitude, site.Latitude}},
            // The names web maps style a feature by.
            {QStringLiteral("stroke"), ColourText(outline.Colour)},
            {QStringLiteral("stroke-width"), 2},
            {QStringLiteral("fill-opacity"), 0},
        };
        features.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("Feature")},
            {QStringLiteral("properties"), properties},
            {QStringLiteral("geometry"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("Polygon")},
                         {QStringLiteral("coordinates"), QJsonArray{ring}}}},
        });
    }
    const QJsonObject collection{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                 {QStringLiteral("features"), features}};
    return QJsonDocument(collection).toJson(QJsonDocument::Indented);
}

QByteArray KmlDocument(const std::vector<TGisOutline> &outlines, const TGeoSite &site,
                       const QString &title) {
    QByteArray bytes;
    // The writer appends straight into `bytes`, which is returned after the document is ended.
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("kml"));
    // As the default namespace, KML 2.2 covers every element written below it.
    xml.writeDefaultNamespace(QStringLiteral("http://www.opengis.net/kml/2.2"));
    xml.writeStartElement(QStringLiteral("Document"));
    xml.writeTextElement(QStringLiteral("name"), title);
    xml.writeTextElement(QStringLiteral("description"),
                         QStringLiteral("Outlines around the site at %1, %2")
                             .arg(Coordinate(site.Latitude), Coordinate(site.Longitude)));
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const TGisOutline &outline = outlines[i];
        xml.writeStartElement(QStringLiteral("Placemark"));
        xml.writeTextElement(QStringLiteral("name"), outline.Name);
        xml.writeTextElement(QStringLiteral("description"), outline.Drawn);
        xml.writeStartElement(QStringLiteral("Style"));
        xml.writeStartElement(QStringLiteral("LineStyle"));
        // The line is fully opaque.
        xml.writeTextElement(QStringLiteral("color"), KmlColour(outline.Colour, 255));
        xml.writeTextElement(QStringLiteral("width"), QStringLiteral("2"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("PolyStyle"));
        // Zero alpha and fill 0 together leave only the outline visible.
        xml.writeTextElement(QStringLiteral("color"), KmlColour(outline.Colour, 0));
        xml.writeTextElement(QStringLiteral("fill"), QStringLiteral("0"));
        xml.writeEndElement();
        xml.writeEndElement(); // Style
        xml.writeStartElement(QStringLiteral("ExtendedData"));
        // Colour and statement are repeated as named Data values, matching the GeoJSON properties.
        for (const auto &[key, value] :
             {std::pair{QStringLiteral("colour"), ColourText(outline.Colour)},
              std::pair{QStringLiteral("drawn"), outline.Drawn}}) {
            xml.writeStartElement(QStringLiteral("Data"));
            xml.writeAttribute(QStringLiteral("name"), key);
            xml.writeTextElement(QStringLiteral("value"), value);
            xml.writeEndElement();
        }
        xml.writeEndElement(); // ExtendedData
        xml.writeStartElement(QStringLiteral("Polygon"));
        // tessellate 1 asks viewers to drape the ring's edges on the ground.
        xml.writeTextElement(QStringLiteral("tessellate"), QStringLiteral("1"));
        xml.writeStartElement(QStringLiteral("outerBoundaryIs"));
        xml.writeStartElement(QStringLiteral("LinearRing"));
        QString coordinates;
        // A capacity hint only: each vertex is two nine-decimal numbers, a comma and a space.
        coordinates.reserve(qsizetype(outline.Ring.size()) * 28);
        for (const TGeoPoint &point : outline.Ring) {
            // The space goes between vertices, never before the first.
            if (!coordinates.isEmpty())
                coordinates += QLatin1Char(' ');
            coordinates +=
                Coordinate(point.Longitude) + QLatin1Char(',') + Coordinate(point.Latitude);
        }
        xml.writeTextElement(QStringLiteral("coordinates"), coordinates);
        xml.writeEndElement(); // LinearRing
        xml.writeEndElement(); // outerBoundaryIs
        xml.writeEndElement(); // Polygon
        xml.writeEndElement(); // Placemark
    }
    // The elements close in the reverse order they were opened.
    xml.writeEndElement(); // Document
    xml.writeEndElement(); // kml
    xml.writeEndDocument();
    return bytes;
}
