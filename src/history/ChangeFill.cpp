#include "ChangeFill.h"

#include "PointRule.h"
#include "RangeTrace.h"
#include "ViewScene.h"

#include <QBrush>

#include <array>
#include <cmath>

namespace {

TBearingValues Drawn(const TBearingValues &ranges, int blockingIndex, int smoothingIndex) {
    TBearingValues plotted;
    BlockRanges(ranges, BlockSize(blockingIndex), plotted);
    TBearingValues drawn;
    for (int b = 0; b < BearingCount; ++b)
        drawn[std::size_t(b)] = SmoothedValue(plotted, b, smoothingIndex);
    return drawn;
}

// +1 where range was gained at a bearing, -1 where it was lost, 0 where neither (equal, or not
// finite).
int SignAt(double from, double to) {
    if (!std::isfinite(from) || !std::isfinite(to) || from == to)
        return 0;
    return to > from ? 1 : -1;
}

// Where the segments a0–a1 and b0–b1 cross; `fallback` of the way along a0–a1 when they run side
// by side.
QPointF Crossing(QPointF a0, QPointF a1, QPointF b0, QPointF b1, double fallback) {
    const QPointF r = a1 - a0;
    const QPointF s = b1 - b0;
    const double across = r.x() * s.y() - r.y() * s.x();
    double t = fallback;
    if (across != 0.0) {
        const QPointF q = b0 - a0;
        t = std::clamp((q.x() * s.y() - q.y() * s.x()) / across, 0.0, 1.0);
    }
    return a0 + t * r;
}

// A region being built: its points along the earlier outline, and along the later one in the same
// order (reversed when it is closed).
struct TRun {
    int Sign = 0;
    QPolygonF Along;
    QPolygonF Back;
};

constexpr Qt::BrushStyle FillStyles[] = {Qt::SolidPattern,     Qt::BDiagPattern, Qt::FDiagPattern,
                                         Qt::DiagCrossPattern, Qt::HorPattern,   Qt::VerPattern,
                                         Qt::CrossPattern,     Qt::Dense5Pattern};

} // namespace

QColor EarlierOutlineColour(const QColor &colour) {
    return QColor((colour.red() + 255) / 2, (colour.green() + 255) / 2, (colour.blue() + 255) / 2);
}

Qt::BrushStyle ChangeFillStyleOf(int index) {
    return FillStyles[std::size_t(index) % std::size(FillStyles)];
}

QString ChangeFillName(Qt::BrushStyle style) {
    switch (style) {
    case Qt::BDiagPattern:
        return QStringLiteral("hatched /");
    case Qt::FDiagPattern:
        return QStringLiteral("hatched \\");
    case Qt::DiagCrossPattern:
        return QStringLiteral("cross-hatched");
    case Qt::HorPattern:
        return QStringLiteral("hatched –");
    case Qt::VerPattern:
        return QStringLiteral("hatched |");
    case Qt::CrossPattern:
        return QStringLiteral("hatched +");
    case Qt::Dense5Pattern:
        return QStringLiteral("dotted");
    default:
        return QStringLiteral("solid");
    }
}

std::vector<TChangeRegion> ChangeRegions(const TPlotGeometry &geometry,
                                         const TChangeOutlines &outlines, int blockingIndex,
                                         int smoothingIndex) {
    const TBearingValues from = Drawn(outlines.From, blockingIndex, smoothingIndex);
    const TBearingValues to = Drawn(outlines.To, blockingIndex, smoothingIndex);
    std::array<QPoint, BearingCount> fromPoints;
    std::array<QPoint, BearingCount> toPoints;
    PolarPointsOfTurn(from, geometry, fromPoints);
    PolarPointsOfTurn(to, geometry, toPoints);

    std::vector<TRun> runs;
    // Adds the piece from (a0, b0) to (a1, b1) of `sign` to the run it continues, or starts one.
    const auto add = [&runs](int sign, QPointF a0, QPointF b0, QPointF a1, QPointF b1) {
        if (sign == 0)
            return;
        if (runs.empty() || runs.back().Sign != sign || runs.back().Along.back() != a0 ||
            runs.back().Back.back() != b0)
            runs.push_back({sign, {a0}, {b0}});
        runs.back().Along.append(a1);
        runs.back().Back.append(b1);
    };
    for (int b = 0; b < BearingCount; ++b) {
        const auto here = std::size_t(b);
        const auto next = std::size_t((b + 1) % BearingCount);
        const int s0 = SignAt(from[here], to[here]);
        const int s1 = SignAt(from[next], to[next]);
        const QPointF a0 = fromPoints[here];
        const QPointF a1 = fromPoints[next];
        const QPointF b0 = toPoints[here];
        const QPointF b1 = toPoints[next];
        const bool finite = std::isfinite(from[here]) && std::isfinite(to[here]) &&
                            std::isfinite(from[next]) && std::isfinite(to[next]);
        if (!finite)
            continue;
        if (s0 == s1) {
            add(s0, a0, b0, a1, b1);
            continue;
        }
        // The outlines meet within the segment (or at one end): each side filled up to there.
        const double d0 = to[here] - from[here];
        const double d1 = to[next] - from[next];
        const QPointF meet =
            s0 == 0 ? a0 : (s1 == 0 ? a1 : Crossing(a0, a1, b0, b1, d0 / (d0 - d1)));
        add(s0, a0, b0, meet, meet);
        add(s1, meet, meet, a1, b1);
    }
    // A run that ends at north where the first one begins is the same region.
    if (runs.size() > 1 && runs.front().Sign == runs.back().Sign &&
        runs.back().Along.back() == runs.front().Along.front() &&
        runs.back().Back.back() == runs.front().Back.front()) {
        TRun &last = runs.back();
        last.Along.append(runs.front().Along.mid(1));
        last.Back.append(runs.front().Back.mid(1));
        runs.erase(runs.begin());
    }
    std::vector<TChangeRegion> regions;
    for (TRun &run : runs) {
        TChangeRegion region{run.Sign > 0, run.Along};
        for (qsizetype k = run.Back.size() - 1; k >= 0; --k)
            region.Outline.append(run.Back[k]);
        regions.push_back(std::move(region));
    }
    return regions;
}

void FillChange(TCanvas &canvas, const TPlotGeometry &geometry, const TChangeOutlines &outlines,
                int blockingIndex, int smoothingIndex) {
    // A hatch in a darker tone, so that it shows over another file's solid fill of the colour.
    const auto brushOf = [&outlines](const QColor &colour) {
        return outlines.Fill == Qt::SolidPattern ? QBrush(colour)
                                                 : QBrush(colour.darker(160), outlines.Fill);
    };
    for (const TChangeRegion &region :
         ChangeRegions(geometry, outlines, blockingIndex, smoothingIndex))
        canvas.FillPolygon(region.Outline, brushOf(region.Gained ? GainedColour : LostColour));
}

void DrawEarlierOutline(TCanvas &canvas, const TPlotGeometry &geometry,
                        const TChangeOutlines &outlines, int blockingIndex, int smoothingIndex) {
    TBearingValues plotted;
    DrawRangeOutline(canvas, geometry, outlines.From, EarlierOutlineColour(outlines.Colour),
                     blockingIndex, smoothingIndex, plotted);
}
