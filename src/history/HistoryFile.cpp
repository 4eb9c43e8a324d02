/*
 * Saves the History chart as a picture, taking the format from the file name. For PNG, the chart
 * is painted into an RGB32 image of the given size and saved with SavePng. Any other known format
 * is painted as SVG and written whole.
 */
#include "HistoryFile.h"

#include "PictureFile.h"

#include <QPainter>

void SaveHistoryChart(const QString &fileName, const THistoryChartScene &scene, QSize size) {
    const auto format = PictureFormatOf(fileName);
    if (!format)
        throw TPictureError(UnknownPictureFormatMessage(fileName));
    if (*format == TPictureFormat::Png) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        PaintHistoryChart(painter, scene, size.width(), size.height());
        // The painter must end before the image is saved.
        painter.end();
        SavePng(fileName, image);
        return;
    }
    // Written as the plot's pictures are: whole, and only over a regular file.
    WriteWholeFile(fileName, PaintedSvg(size, QStringLiteral("History"), [&](QPainter &painter) {
                       PaintHistoryChart(painter, scene, size.width(), size.height());
                   }));
}
