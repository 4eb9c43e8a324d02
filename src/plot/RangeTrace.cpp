/*
 * Turns one record's per-degree ranges into its drawn outline and writes its name.
 * DrawRangeOutline first blocks the ranges into the record's Plotted array, giving each block its
 * maximum. If asked, it smooths a copy of that round the circle. It then converts all 360 values
 * to pixels at whole degrees and joins them into a closed line. PlotPolarRecord does this and then
 * writes the file name, moving the shared nameTop down one line.
 */
#include "RangeTrace.h"

#include "PointRule.h"

namespace {

// File names are written this far from the left edge and this far apart.
constexpr int NameLeft = 2;
constexpr int NameGap = 2;
// Line height is measured on this fixed sample rather than on the name, so every name advances by
// the same amount whatever its letters.
const QString NameHeightSample = QStringLiteral("Cy");

// One turn of indexes starting a whole turn up, so i − 2 stays non-negative.
constexpr int TraceFirstIndex = BearingCount;
constexpr int TraceLastIndex = 2 * BearingCount - 1;

double At(const TBearingValues &values, int i) {
    // The double modulo maps any integer, negatives included, into 0..359: i = -1 gives ((-1 %
    // 360) + 360) % 360 = 359.
    const int bearing = ((i % BearingCount) + BearingCount) % BearingCount;
    return values[std::size_t(bearing)];
}

} // namespace

int BlockSize(int blockingIndex) {
    switch (blockingIndex) {
    case Blocking3:
        return 3;
    case Blocking5:
        return 5;
    case Blocking10:
        return 10;
    default:
        return 1;
    }
}

void BlockRanges(const TBearingValues &ranges, int blockSize, TBearingValues &plotted) {
    // Cleared first, so degrees past the last whole block stay 0 when blockSize does not divide
    // 360.
    plotted.fill(0.0);
    for (int n = 0; n < BearingCount / blockSize; ++n) {
        const int start = n * blockSize;
        // Starting at 0 means negative ranges never win, and a comparison with NaN is false, so
        // NaN is skipped. For example, a block of 5, NaN, 7 gives 7 to all three.
        double maximum = 0.0;
        for (int j = 0; j < blockSize; ++j) {
            if (maximum <= ranges[std::size_t(start + j)])
                maximum = ranges[std::size_t(start + j)];
        }
        for (int j = 0; j < blockSize; ++j)
            plotted[std::size_t(start + j)] = maximum;
    }
}

double SmoothedValue(const TBearingValues &plotted, int i, int smoothingIndex) {
    switch (smoothingIndex) {
    case Smoothed:
        // The weights add to 1, so a constant outline is unchanged. For example, neighbours 10 and
        // 10 around 20 give 15.
        return 0.5 * At(plotted, i) + 0.25 * At(plotted, i - 1) + 0.25 * At(plotted, i + 1);
    case SmoothedMore:
        return 0.4 * At(plotted, i) + 0.2 * At(plotted, i - 1) + 0.2 * At(plotted, i + 1) +
               0.1 * At(plotted, i - 2) + 0.1 * At(plotted, i + 2);
    default:
        return At(plotted, i);
    }
}

void DrawRangeOutline(TCanvas &canvas, const TPlotGeometry &geometry, const TBearingValues &ranges,
                      const QColor &colour, int blockingIndex, int smoothingIndex,
                      TBearingValues &plotted) {
    BlockRanges(ranges, BlockSize(blockingIndex), plotted);

    canvas.SetPenColor(colour);
    // Each bearing's value as drawn (i runs a turn up, and i mod 360 is its bearing); the points
    // are then found at the whole degrees.
    TBearingValues smoothed = plotted;
    if (smoothingIndex == Smoothed || smoothingIndex == SmoothedMore) {
        for (int i = TraceFirstIndex; i <= TraceLastIndex; ++i)
            smoothed[std::size_t(i % BearingCount)] = SmoothedValue(plotted, i, smoothingIndex);
    }
    std::array<QPoint, BearingCount> points;
    PolarPointsOfTurn(smoothed, geometry, points);
    // Moving to bearing 0, drawing through 1..359 and back to 0 closes the outline in 360
    // segments.
    canvas.MoveTo(points[0].x(), points[0].y());
    for (std::size_t b = 1; b < points.size(); ++b)
        canvas.LineTo(points[b].x(), points[b].y());
    canvas.LineTo(points[0].x(), points[0].y());
}

void PlotPolarRecord(TCanvas &canvas, const TPlotGeometry &geometry, TPolarRecord &record,
                     const QColor &colour, int blockingIndex, int smoothingIndex, int &nameTop) {
    DrawRangeOutline(canvas, geometry, record.Latest.Ranges, colour, blockingIndex, smoothingIndex,
                     record.Plotted);

    canvas.SetFontColor(colour);
    canvas.TextOut(CanvasPixels(canvas, NameLeft), nameTop, record.FileName);
    // The caller's nameTop moves down, so the next record's name goes on the next line.
    nameTop += canvas.TextHeight(NameHeightSample) + CanvasPixels(canvas, NameGap);
}
