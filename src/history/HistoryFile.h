#pragma once

#include "HistoryChart.h"

#include <QSize>
#include <QString>

// Writes the chart of `scene` at `size` pixels to `fileName`, PNG or SVG by its suffix, through
// a QSaveFile. Throws TPictureError with the reason.
void SaveHistoryChart(const QString &fileName, const THistoryChartScene &scene, QSize size);
