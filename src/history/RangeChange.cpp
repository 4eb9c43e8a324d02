#include "RangeChange.h"

#include <cmath>

TRangeChange ChangeBetween(const TBearingValues &from, const TBearingValues &to) {
    TRangeChange change;
    double sum = 0.0;
    int compared = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (to[i] > from[i])
            ++change.Gained;
        else if (to[i] < from[i])
            ++change.Lost;
        if (std::isfinite(from[i]) && std::isfinite(to[i])) {
            sum += to[i] - from[i];
            ++compared;
        }
    }
    if (compared > 0)
        change.MeanChange = sum / compared;
    return change;
}
