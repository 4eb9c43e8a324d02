#include "ChangeFill.h"

#include "PointRule.h"
#include "RangeTrace.h"
#include "ViewScene.h"

#include <algorithm>
#include <cmath>

namespace {

// Radial strokes per degree: enough that neighbouring strokes touch at the largest radius.
int StrokesPerDegree(const TPlotGeometry &geometry, const TBearingValues &from,
                     const TBearingValues &to) {
    double largest = 0.0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        for (const double value : {from[i], to[i]}) {
            if (std::isfinite(value))
                largest = std::max(largest, value);
        }
    }
    const double radius = largest * std::max(std::abs(geometry.ScaleX), std::abs(geometry.ScaleY));
    const double perDegree = std::ceil(std::min(radius, PixelRadiusLimit) * DegreesToRadians * 1.5);
    return std::clamp(int(perDegree), 2, 256);
}

TBearingValues Drawn(const TBearingValues &ranges, int blockingIndex, int smoothingIndex) {
    TBearingValues plotted;
    BlockRanges(ranges, BlockSize(blockingIndex), plotted);
    TBearingValues drawn;
    for (int b = 0; b < BearingCount; ++b)
        drawn[std::size_t(b)] = SmoothedValue(plotted, b, smoothingIndex);
    return drawn;
}

} // namespace

QColor EarlierOutlineColour(const QColor &colour) {
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

void DrawChange(TCanvas &canvas, const TPlotGeometry &geometry, const TChangeOutlines &outlines,
                int blockingIndex, int smoothingIndex) {
    const TBearingValues from = Drawn(outlines.From, blockingIndex, smoothingIndex);
    const TBearingValues to = Drawn(outlines.To, blockingIndex, smoothingIndex);
    const int strokes = StrokesPerDegree(geometry, from, to);
    for (int b = 0; b < BearingCount; ++b) {
        const std::size_t here = std::size_t(b);
        const std::size_t next = std::size_t((b + 1) % BearingCount);
        for (int k = 0; k < strokes; ++k) {
            const double t = double(k) / strokes;
            const double a = from[here] + t * (from[next] - from[here]);
            const double z = to[here] + t * (to[next] - to[here]);
            if (!(a != z) || !std::isfinite(a) || !std::isfinite(z))
                continue;
            canvas.SetPenColor(z > a ? GainedColour : LostColour);
            const double bearing = b + t;
            const QPoint inner = PolarPoint(a, bearing, geometry);
            const QPoint outer = PolarPoint(z, bearing, geometry);
            canvas.MoveTo(inner.x(), inner.y());
            canvas.LineTo(outer.x(), outer.y());
        }
    }
    TBearingValues plotted;
    DrawRangeOutline(canvas, geometry, outlines.From, EarlierOutlineColour(outlines.Colour),
                     blockingIndex, smoothingIndex, plotted);
}
