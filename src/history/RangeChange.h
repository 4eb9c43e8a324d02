#pragma once

#include "PolarRecord.h"

// What changed from one outline to another, bearing by bearing: where range was gained, where it
// was lost, and the mean change over the bearings where both ranges are finite.
struct TRangeChange {
    int Gained = 0;
    int Lost = 0;
    double MeanChange = 0.0; // 0 when no bearing has two finite ranges; always finite
};

TRangeChange ChangeBetween(const TBearingValues &from, const TBearingValues &to);
