#pragma once

#include "GeoSite.h"
#include "PolarPlot.h"
#include "PolarRecord.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The picture that is copied, saved, printed and rendered: the plot as the Polar Plot page shows
// it, with the legend captions of the files in their colours on a white band below it, so that a
// shared picture says which file is which and its extent.

// Everything the plot of a reload was drawn from.
struct TPlotScene {
    std::vector<TPolarRecord> Records;
    double OverallMax = 0.0;
    TPlotOptions Options;
    QString Units;
    QSize PlotSize; // in pixels (device-independent ones on a scaled screen)
    bool ShowLegend = true;
    std::optional<TGeoSite> Site; // the receiver's, when one is set: for GeoJSON and KML
};

// One caption of the band, at its top-left corner relative to the band.
struct TLegendLine {
    QString Caption;
    QColor Colour;
    QPoint TopLeft;
};

struct TLegendBand {
    std::vector<TLegendLine> Lines;
    int Height = 0; // 0 when no file is listed
};

// The font of every text of the picture, names on the plot included: the application's font,
// with the pixel size it has on a bitmap of 96 dots per inch.
QFont PictureFont();

// The captions of the legend slots that describe a file, in slot order, laid out for a picture
// `width` pixels wide: slots 0 to 3 in the left column and 4 to 7 in the right one, as in the
// window, or all in one column when two do not fit.
TLegendBand LayoutLegendBand(const TPlotScene &scene, const QFontMetrics &metrics, int width);

// The size of the whole picture in pixels: the plot with the band below it.
QSize PictureSize(const TPlotScene &scene);

// The bitmap picture: `plot` (the bitmap the window shows, or RenderPolarPlot's) with the band
// drawn below it, at the plot's pixel ratio.
QImage PictureImage(const QImage &plot, const TPlotScene &scene);

// The plot of `scene` rendered as the window draws it, with the band: what vireon-render writes.
QImage RenderPictureImage(TPlotScene scene);

// The same picture drawn with vector operations on `painter`, with its top-left corner at the
// painter's origin and one unit per pixel. The scene's records are redrawn, not copied.
void PaintPicture(QPainter &painter, TPlotScene scene);

// PaintPicture scaled to the largest size that fits `target`, centred horizontally at its top.
void PaintPictureFitted(QPainter &painter, const QRectF &target, const TPlotScene &scene);
