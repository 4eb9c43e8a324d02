/*
 * Saves the plot's outlines as GeoJSON or KML. It checks the suffix, the site and the target
 * before building anything, then builds the outlines once and writes the chosen format's bytes
 * through WriteWholeFile.
 */
#include "GisFile.h"

#include "GisExport.h"
#include "PictureFile.h"

#include <QFileInfo>

void SaveGisFile(const QString &fileName, const TPlotScene &scene) {
    const auto format = GisFormatOf(fileName);
    if (!format)
        throw TPictureError(QStringLiteral("%1: not a GeoJSON (.geojson) or KML (.kml) name")
                                .arg(QFileInfo(fileName).fileName()));
    if (!scene.Site)
        throw TPictureError(QString::fromUtf8(NoSiteMessage));
    CheckPictureTarget(fileName);
    const std::vector<TGisOutline> outlines =
        PlotOutlines(*scene.Site, scene.Records, scene.Options, scene.Units);
    WriteWholeFile(
        fileName, *format == TGisFormat::GeoJson
                      ? GeoJsonDocument(outlines, *scene.Site)
                      : KmlDocument(outlines, *scene.Site, QFileInfo(fileName).completeBaseName()));
}
