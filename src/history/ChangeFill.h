#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "PolarRecord.h"

#include <QColor>

// The two outlines of a change in one file.
struct TChangeOutlines {
    TBearingValues From{};
    TBearingValues To{};
    QColor Colour; // the file's colour; the earlier outline is drawn in a paler tone of it
};

// The paler tone of `colour` that the earlier outline is drawn in.
QColor EarlierOutlineColour(const QColor &colour);

// Fills, between the two outlines as the trace draws them (blocked, then smoothed), the bearings
// where range was gained (GainedColour) and lost (LostColour), then draws the earlier outline
// through the trace. The later one is the file's own trace, drawn over this.
void DrawChange(TCanvas &canvas, const TPlotGeometry &geometry, const TChangeOutlines &outlines,
                int blockingIndex, int smoothingIndex);
