#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "PlotView.h"
#include "PolarRecord.h"
#include "ScaleMarks.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

inline constexpr int LegendSlotCount = 8;

// What a reload draws with, besides the records.
struct TPlotOptions {
    std::array<QColor, LegendSlotCount> SlotColours; // the legend labels' font colours
    int BlockingIndex = 1;                           // selected item of the blocking list
    int SmoothingIndex = 0;                          // selected item of the smoothing list
    QFont NameFont;    // for the file names; the toolkit's default unless set
    TScaleMarks Marks; // rings that fit, range labels, bearing marks: all off as designed
    // Drawn under the frame (its rings, spokes and cross go over it); none by default.
    std::function<void(TCanvas &, const TPlotGeometry &)> FrameUnderlay;
    // Drawn over the frame, under the outlines; none by default.
    std::function<void(TCanvas &, const TPlotGeometry &)> Underlay;
    // Drawn first of all, before the frame, on a canvas of the given size in its pixels (the map
    // under the rings); none by default.
    std::function<void(TCanvas &, const TPlotGeometry &, QSize)> Background;
    // Lines written in black under the file names, in their font; none by default.
    QStringList StatementLines;
    // Zoom and pan; the design's scale by default. A view other than the design's adds its zoom
    // to the statement lines.
    TPlotView View;
};

// Draws the plot of a width × height area on `canvas`, whose background is already white: frame
// (rings, spokes, centre cross) scaled so that `overallMax` reaches 45 per cent of the width from
// the centre, then every record's outline and name in its slot colour (blue from the ninth on).
// Writes each record's Plotted ranges and returns the scale and centre, those of the view when
// the options ask for one. One drawing for the
// screen's bitmap, files, the printer and the renderer.
TPlotGeometry PaintPolarPlot(TCanvas &canvas, int width, int height,
                             std::vector<TPolarRecord> &records, double overallMax,
                             const TPlotOptions &options);

// Draws a fresh plot of `records` into a new white image of width × height pixels: frame (rings,
// spokes, centre cross) scaled so that `overallMax` reaches 45 per cent of the width from the
// centre, then every record's outline and name in its slot colour (blue from the ninth on).
// Writes each record's Plotted ranges. Returns the image; `geometry` receives scale and centre.
// For a screen with `devicePixelRatio` device pixels to a logical one, width and height are
// logical: the image has that many times the pixels, carries the ratio, and is drawn at its
// resolution, while `geometry` stays in logical pixels for the mouse readout.
QImage RenderPolarPlot(int width, int height, std::vector<TPolarRecord> &records, double overallMax,
                       const TPlotOptions &options, TPlotGeometry &geometry,
                       qreal devicePixelRatio = 1.0);
