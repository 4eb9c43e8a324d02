/*
 * Parses, formats and builds the bearing sector that the History chart's statistics use, finds the
 * bearing under a point of the plot, and copies records so that only the sector's bearings keep
 * their ranges.
 */
#include "BearingSector.h"

#include "PlotFrame.h"
#include "PointRule.h"

#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

bool TBearingSector::contains(int bearing) const {
    if (All)
        return true;
    // When From exceeds To the sector wraps through north: 300–30 holds 350 and 10 but not 100.
    return From <= To ? bearing >= From && bearing <= To : bearing >= From || bearing <= To;
}

std::optional<TBearingSector> SectorOf(const QString &text) {
    // Blank text gives the default sector, which holds every bearing.
    if (text.trimmed().isEmpty())
        return TBearingSector{};
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,3})\\s*[-–]\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int from = match.captured(1).toInt();
    const int to = match.captured(2).toInt();
    // Three digits can pass the pattern yet name no bearing, so each end is checked against
    // BearingCount.
    if (from >= BearingCount || to >= BearingCount)
        return std::nullopt;
    return TBearingSector{false, from, to};
}

QString SectorFieldText(const TBearingSector &sector) {
    if (sector.All)
        return {};
    return QStringLiteral("%1–%2").arg(sector.From).arg(sector.To);
}

TBearingSector SectorBetween(double fromDegrees, double toDegrees) {
    const auto whole = [](double degrees) {
        // Floors, then wraps into 0 to BearingCount - 1; the % keeps the sign, so -0.5 floors to
        // -1 and is moved up by BearingCount.
        const int bearing = int(std::floor(degrees)) % BearingCount;
        return bearing < 0 ? bearing + BearingCount : bearing;
    };
    return {false, whole(fromDegrees), whole(toDegrees)};
}

double PlotBearingAt(double x, double y, int width, int height) {
    if (width <= 0 || height <= 0)
        return 0.0;
    // The frame's scales are in proportion to the size: a bearing keeps its direction in that
    // proportion.
    const double east = (x - width * PlotCentreFraction) / width;
    const double north = (height * PlotCentreFraction - y) / height;
    // atan2(east, north) measures clockwise from north: a point straight right of the centre gives
    // 90.
    double degrees = std::atan2(east, north) / DegreesToRadians;
    if (degrees < 0.0)
        degrees += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which becomes 0.
    return degrees >= 360.0 ? 0.0 : degrees;
}

void KeepSector(const double *records, qsizetype count, const TBearingSector &sector,
                std::vector<double> &out) {
    // Every value is copied; only the first BearingCount values of each record, its ranges, are
    // then made NaN outside the sector.
    out.resize(std::size_t(count) * ValuesPerRecord);
    std::memcpy(out.data(), records, out.size() * sizeof(double));
    if (sector.All)
        return;
    for (qsizetype r = 0; r < count; ++r) {
        double *ranges = out.data() + r * ValuesPerRecord;
        for (int b = 0; b < BearingCount; ++b) {
            if (!sector.contains(b))
                ranges[b] = std::numeric_limits<double>::quiet_NaN();
        }
    }
}
