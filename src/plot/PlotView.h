#pragma once

#include "PlotGeometry.h"
#include "RingScale.h"
#include "ScaleMarks.h"

#include <QPointF>
#include <QString>

// How the plot is looked at: closer or farther than the design's scale, and moved. One transform
// of the design's scale and centre that the drawing, the readout, the measuring line and every
// picture use alike. The view as designed changes nothing: every pixel is as without it.
//
// Plot points are in range units from the plot's centre, x east and y north.
struct TPlotView {
    double Zoom = 1.0;       // times the design's scale
    QPointF Focus{0.0, 0.0}; // the plot point shown at the image's centre

    bool IsDesign() const { return Zoom == 1.0 && Focus.x() == 0.0 && Focus.y() == 0.0; }
};

inline constexpr double ZoomStep = 1.25; // one notch of the wheel, one press of + or -
// Ten steps out, twenty in: far enough for any look, near enough that every line stays well
// within the point rule's pixel limits, even on a printer's page.
inline constexpr double MinZoom = 0.1073741824;  // 1.25 to the power -10
inline constexpr double MaxZoom = 86.7361737988; // 1.25 to the power 20

// The scale and centre of `view` for the design's `design`.
TPlotGeometry ViewGeometry(const TPlotGeometry &design, const TPlotView &view);
// The design's scale and centre back from those `view` gave.
TPlotGeometry DesignGeometry(const TPlotGeometry &shown, const TPlotView &view);

// The plot point under the image pixel `pixel` of a plot drawn with `geometry`, and back.
QPointF PlotPointAt(QPointF pixel, const TPlotGeometry &geometry);
QPointF PixelOf(QPointF point, const TPlotGeometry &geometry);

// `view` zoomed by `factor` (bounded by MinZoom and MaxZoom) about the image pixel `pixel`,
// whose plot point stays where it is as long as the focus stays within reach.
TPlotView ZoomedAbout(const TPlotView &view, const TPlotGeometry &design, QPointF pixel,
                      double factor);
// `view` with the picture moved by `pixels` (x right, y down).
TPlotView Panned(const TPlotView &view, const TPlotGeometry &design, QPointF pixels);
// The focus is kept within what the design's view shows: the distance from the centre to the
// image's corner (at a zoom below 1, the image's half diagonal at that zoom), so that the plot
// can never be lost from sight, and zooming out about any pixel keeps the point under it.
double FocusReach(const TPlotGeometry &design);

// What the statement line says of the view: "×2.4", with the locale's decimal separator;
// empty for the design's view.
QString ZoomStatement(const TPlotView &view);

// The ranges from the plot's centre that a width × height image drawn with `shown` covers.
struct TVisibleRanges {
    double Nearest = 0.0;  // 0 while the centre is within the image
    double Farthest = 0.0; // to the farthest corner
    double Radius = 0.0;   // what the largest range of the design reaches in this view
};
TVisibleRanges VisibleRanges(const TPlotGeometry &shown, int width, int height);

// The rings and spokes of the view: the design's rings keep their ranges; rings that fit fit
// what is visible, at every round step that crosses the image. As ChosenRingScale for the
// design's view.
TRingScale ViewRingScale(const TScaleMarks &marks, double overallMax, const TPlotView &view,
                         const TPlotGeometry &shown, int width, int height);

// A measuring line between two plot points: "Length: 12.3 nm  bearing: 45.0°", the bearing from
// `from` to `to` in 0 to 360 degrees.
double MeasureLength(QPointF from, QPointF to);
double MeasureBearing(QPointF from, QPointF to);
QString MeasureText(QPointF from, QPointF to, const QString &units);
