#include "RangeChange.h"

#include <algorithm>
#include <cmath>
#include <limits>

TRangeChange ChangeBetween(const TBearingValues &from, const TBearingValues &to) {
    TRangeChange change;
    int compared = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (to[i] > from[i])
            ++change.Gained;
        else if (to[i] < from[i])
            ++change.Lost;
        if (std::isfinite(from[i]) && std::isfinite(to[i]))
            ++compared;
    }
    if (compared == 0)
        return change;
    // Summed as halves, each part of the mean on its own: a change between ranges near the
    // largest double (1.7e308 to -1.7e308) overflows neither a difference nor the sum.
    double halfMean = 0.0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (std::isfinite(from[i]) && std::isfinite(to[i]))
            halfMean += (to[i] / 2 - from[i] / 2) / compared;
    }
    // A mean beyond the largest double is given as the largest, with its sign.
    constexpr double Largest = std::numeric_limits<double>::max();
    change.MeanChange = std::clamp(halfMean * 2, -Largest, Largest);
    return change;
}
