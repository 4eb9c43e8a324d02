#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "PolarRecord.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QString>

#include <vector>

// The two outlines of a change in one file.
struct TChangeOutlines {
    TBearingValues From{};
    TBearingValues To{};
    QColor Colour; // the file's colour; the earlier outline is drawn in a paler tone of it
    // How its gains and losses are filled: solid for one file; with several, a hatch for each after
    // the first, in a darker tone, so that fills over one another still show.
    Qt::BrushStyle Fill = Qt::SolidPattern;
};

// The paler tone of `colour` that the earlier outline is drawn in.
QColor EarlierOutlineColour(const QColor &colour);

// The fill of the `index`-th (from 0) of several files that change, and how the summary names it
// ("solid", "hatched /", ...).
Qt::BrushStyle ChangeFillStyleOf(int index);
QString ChangeFillName(Qt::BrushStyle style);

// One region between the two outlines where range was gained (Gained) or lost: a polygon along
// the earlier outline and back along the later one, in the canvas's pixels.
struct TChangeRegion {
    bool Gained = false;
    QPolygonF Outline;
};

// The regions between the two outlines as the trace draws them (blocked, then smoothed, through
// the same pixels), split where the outlines cross. Bearings where either is not finite or both
// are equal belong to none.
std::vector<TChangeRegion> ChangeRegions(const TPlotGeometry &geometry,
                                         const TChangeOutlines &outlines, int blockingIndex,
                                         int smoothingIndex);

// Fills the regions between the outlines where range was gained (GainedColour) and lost
// (LostColour), as polygons: drawn before the frame, whose rings and spokes go over them.
void FillChange(TCanvas &canvas, const TPlotGeometry &geometry, const TChangeOutlines &outlines,
                int blockingIndex, int smoothingIndex);

// Draws the earlier outline through the trace, in its paler tone. The later one is the file's own
// trace, drawn over this.
void DrawEarlierOutline(TCanvas &canvas, const TPlotGeometry &geometry,
                        const TChangeOutlines &outlines, int blockingIndex, int smoothingIndex);
