/*
 * Times drawing a map background under an 800 × 800 plot that has no records, at a scale of 300.
 * Only the first call can include loading the built-in data, so it is measured once by itself. The
 * same plot is then repeated 30 times and set against a plot without any map. Last come two
 * alternating coastal sites and two alternating scales.
 */
#include "MapBench.h"

#include "Geodesy.h"
#include "MapData.h"
#include "MapLayer.h"
#include "PolarPlot.h"
#include "Report.h"

#include <vector>

namespace {

constexpr int Side = 800;
constexpr int Runs = 30;
// 150 ms wall time for the first plot, 20 ms for the median repeat.
constexpr double FirstTarget = 0.150;
constexpr double AgainTarget = 0.020;

// Amsterdam, with the coasts of the North Sea and the borders of the Low Countries in reach.
constexpr TGeoSite Coast{52.37, 4.90};
// Kiel: the Baltic's many coasts and islands.
constexpr TGeoSite OtherCoast{54.32, 10.14};

// With no records, the image holds only the frame and the background that MapBackground builds for
// the site.
QImage MapPlot(const TGeoSite &site, double overallMax) {
    std::vector<TPolarRecord> none;
    TPlotOptions options;
    options.Background = MapBackground(site, MetresPerNauticalMile);
    TPlotGeometry geometry;
    return RenderPolarPlot(Side, Side, none, overallMax, options, geometry);
}

} // namespace

void MeasureMap() {
    PrintHeading(
        QStringLiteral("Map (coastlines and borders under an %1 × %1 plot, 300 nm)").arg(Side));
    // One measurement by hand, not TimeRuns, because repeats would no longer include the first
    // load.
    const double start = NowSeconds();
    const double startCpu = ProcessCpuSeconds();
    QImage image = MapPlot(Coast, 300.0);
    const double first = NowSeconds() - start;
    const double firstCpu = ProcessCpuSeconds() - startCpu;
    PrintRow(QStringLiteral("first time: loaded, decoded, projected, drawn"),
             FormatSeconds(first) + QStringLiteral(" (CPU %1)").arg(FormatSeconds(firstCpu)),
             QStringLiteral("≤ %1").arg(FormatSeconds(FirstTarget)),
             VerdictOf(first <= FirstTarget));
    PrintNote(QStringLiteral("%1 lines of %2 points built in")
                  .arg(BuiltInMap().Arcs.size())
                  .arg(BuiltInMap().PointCount));

    const TTiming again = TimeRuns(Runs, [&] { image = MapPlot(Coast, 300.0); });
    PrintRow(QStringLiteral("the same plot again"), FormatTimingWithCpu(again),
             QStringLiteral("≤ %1").arg(FormatSeconds(AgainTarget)),
             VerdictOf(again.Median <= AgainTarget));

    std::vector<TPolarRecord> none;
    TPlotGeometry geometry;
    const TTiming plain = TimeRuns(
        Runs, [&] { image = RenderPolarPlot(Side, Side, none, 300.0, TPlotOptions{}, geometry); });
    PrintRow(QStringLiteral("the plot without the map"), FormatTimingWithCpu(plain));

    // Alternating two sites projects each anew from the loaded data every time.
    bool other = false;
    // other flips after each plot, so the runs go Coast, OtherCoast, Coast, and so on.
    const TTiming sites = TimeRuns(Runs, [&] {
        image = MapPlot(other ? OtherCoast : Coast, 300.0);
        other = !other;
    });
    PrintRow(QStringLiteral("another coastal site (projected from loaded data)"),
             FormatTimingWithCpu(sites));

    // Scales within the reach projected: the pixels alone are worked out again.
    double scale = 300.0;
    const TTiming scales = TimeRuns(Runs, [&] {
        // The toggle comes before the plot, so the runs go 240, 300, 240, and so on.
        scale = scale == 300.0 ? 240.0 : 300.0;
        image = MapPlot(Coast, scale);
    });
    PrintRow(QStringLiteral("another scale of the same site"), FormatTimingWithCpu(scales));
}
