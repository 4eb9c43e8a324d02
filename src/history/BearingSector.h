#pragma once

#include "PolarRecord.h"

#include <QString>

#include <optional>
#include <vector>

// The bearings the History chart's statistics are taken over: all of them, or a sector from one
// whole degree to another, clockwise (300–30 runs through north).
struct TBearingSector {
    bool All = true;
    int From = 0;
    int To = BearingCount - 1;

    bool operator==(const TBearingSector &) const = default;
    bool contains(int bearing) const;
};

// The sector a user writes: "90-180" or "90–180" (whole degrees 0 to 359, spaces allowed, from
// before to), empty for all bearings; nothing for anything else.
std::optional<TBearingSector> SectorOf(const QString &text);
// How the field shows it: "90–180", empty for all bearings.
QString SectorFieldText(const TBearingSector &sector);
// The sector from the bearing a drag started at to the one it ended at, clockwise.
TBearingSector SectorBetween(double fromDegrees, double toDegrees);

// The bearing (degrees from north, clockwise, 0 to under 360) of the point x, y of a plot of
// width × height logical pixels, whose centre and scales the frame sets by its size.
double PlotBearingAt(double x, double y, int width, int height);

// Copies `count` records laid out as in a file into `out` with every range outside `sector` made
// NaN, so that statistics of the copy take the sector's bearings only.
void KeepSector(const double *records, qsizetype count, const TBearingSector &sector,
                std::vector<double> &out);
