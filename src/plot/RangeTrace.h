#pragma once

#include "Canvas.h"
#include "PlotGeometry.h"
#include "PolarRecord.h"

#include <QColor>

// Items of the blocking list.
enum TBlockingIndex { BlockingNone = 0, Blocking3 = 1, Blocking5 = 2, Blocking10 = 3 };
// Items of the smoothing list.
enum TSmoothingIndex { SmoothingNone = 0, Smoothed = 1, SmoothedMore = 2 };

// Degrees per block for the selected blocking item; 1 for anything unknown. Always divides 360.
int BlockSize(int blockingIndex);

// Every degree of a block gets the block's largest range, at least 0.0; a NaN range never
// replaces the maximum so far.
void BlockRanges(const TBearingValues &ranges, int blockSize, TBearingValues &plotted);

// The value drawn at index i (any integer; bearing i mod 360) for the selected smoothing item,
// neighbours taken round the circle.
double SmoothedValue(const TBearingValues &plotted, int i, int smoothingIndex);

// Draws `ranges`, blocked into `plotted` and smoothed, as a closed outline in `colour`.
void DrawRangeOutline(TCanvas &canvas, const TPlotGeometry &geometry, const TBearingValues &ranges,
                      const QColor &colour, int blockingIndex, int smoothingIndex,
                      TBearingValues &plotted);

// Draws the record's last ranges as a closed outline in `colour` (writing record.Plotted), then
// its file name at (2, nameTop) in the same colour, and moves nameTop one line down.
void PlotPolarRecord(TCanvas &canvas, const TPlotGeometry &geometry, TPolarRecord &record,
                     const QColor &colour, int blockingIndex, int smoothingIndex, int &nameTop);
