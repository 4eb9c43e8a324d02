#pragma once

#include "PlotPicture.h"

#include <QString>

// Writes the outlines of `scene` (as drawn, around its site) to `fileName`, GeoJSON or KML by
// its suffix, through a QSaveFile as the pictures are. Throws TPictureError with NoSiteMessage
// when the scene has no site, for an unknown suffix, for a target CheckPictureTarget refuses and
// with the system's reason when it cannot be written.
void SaveGisFile(const QString &fileName, const TPlotScene &scene);
