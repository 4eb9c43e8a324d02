#include "RecordStats.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
// How many of the nearest values on each side of the last median the first pass keeps, and the
// second one when the first had too few (the outline moved further).
constexpr int NearestFirst = 1;
constexpr int NearestSecond = 3;

// A record's values around a centre: how many lie below it and how many at or over it (the rest
// are NaN), the largest, and the `Depth` closest values below it and at or over it, closest
// first (infinities where there are fewer).
template <int Depth> struct TNearCentre {
    int Below = 0;
    int AtOrOver = 0;
    double Largest = -Infinity;
    double Under[Depth]; // descending
    double Over[Depth];  // ascending
};

// Puts `value` into `kept` (closest first) if it is closer than the last of them.
template <int Depth, typename TCloser> void Keep(double *kept, double value, TCloser closer) {
    for (int k = 0; k < Depth; ++k) {
        if (closer(value, kept[k]))
            std::swap(value, kept[k]);
    }
}

using TTwoLanes = double __attribute__((vector_size(2 * sizeof(double))));
using TTwoCounts = long long __attribute__((vector_size(2 * sizeof(long long))));
using TFourLanes = double __attribute__((vector_size(4 * sizeof(double))));
using TFourCounts = long long __attribute__((vector_size(4 * sizeof(long long))));
using TEightLanes = double __attribute__((vector_size(8 * sizeof(double))));
using TEightCounts = long long __attribute__((vector_size(8 * sizeof(long long))));

// The pass, with the values side by side in vector registers: each lane keeps its own counts and
// nearest values, and the lanes are joined at the end.
template <typename TLanes, typename TCounts, int Depth>
[[gnu::always_inline]] inline TNearCentre<Depth> NearCentreIn(const double *ranges, double centre) {
    constexpr int Lanes = int(sizeof(TLanes) / sizeof(double));
    static_assert(BearingCount % Lanes == 0 && sizeof(TCounts) == sizeof(TLanes));
    const TLanes at = TLanes{} + centre;
    const TLanes none = TLanes{} + Infinity;
    TCounts below = {};
    TCounts atOrOver = {};
    TLanes largest = -none;
    TLanes under[Depth];
    TLanes over[Depth];
    for (int k = 0; k < Depth; ++k) {
        under[k] = -none;
        over[k] = none;
    }
    for (int i = 0; i < BearingCount; i += Lanes) {
        TLanes range;
        std::memcpy(&range, ranges + i, sizeof range);
        const TCounts isBelow = range < at;
        const TCounts isOver = range >= at;
        below -= isBelow; // a comparison gives -1 where it holds
        atOrOver -= isOver;
        largest = range > largest ? range : largest;
        // Each side's list takes the value in by one step of a sorting network; a NaN or a value
        // of the other side enters as the list's far end and changes nothing.
        TLanes low = isBelow ? range : -none;
        TLanes high = isOver ? range : none;
        for (int k = 0; k < Depth; ++k) {
            const TLanes keptLow = under[k];
            under[k] = keptLow > low ? keptLow : low;
            low = keptLow > low ? low : keptLow;
            const TLanes keptHigh = over[k];
            over[k] = keptHigh < high ? keptHigh : high;
            high = keptHigh < high ? high : keptHigh;
        }
    }
    TNearCentre<Depth> near;
    std::fill_n(near.Under, Depth, -Infinity);
    std::fill_n(near.Over, Depth, Infinity);
    for (int lane = 0; lane < Lanes; ++lane) {
        near.Below += int(below[lane]);
        near.AtOrOver += int(atOrOver[lane]);
        near.Largest = largest[lane] > near.Largest ? largest[lane] : near.Largest;
        for (int k = 0; k < Depth; ++k) {
            Keep<Depth>(near.Under, under[k][lane], std::greater<>());
            Keep<Depth>(near.Over, over[k][lane], std::less<>());
        }
    }
    return near;
}

// Two lanes are what every x86-64 processor has (and what a generic vector is split into
// elsewhere); where the processor has AVX2 four, with AVX-512 eight. Not on Windows, where the
// compiler keeps the stack aligned for no more than two.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
template <int Depth>
[[gnu::target("avx512f")]] TNearCentre<Depth> NearCentreEight(const double *ranges, double centre) {
    return NearCentreIn<TEightLanes, TEightCounts, Depth>(ranges, centre);
}

template <int Depth>
[[gnu::target("avx2")]] TNearCentre<Depth> NearCentreFour(const double *ranges, double centre) {
    return NearCentreIn<TFourLanes, TFourCounts, Depth>(ranges, centre);
}

template <int Depth> TNearCentre<Depth> NearCentre(const double *ranges, double centre) {
    static const int lanes = __builtin_cpu_supports("avx512f") ? 8
                             : __builtin_cpu_supports("avx2")  ? 4
                                                               : 2;
    if (lanes == 8)
        return NearCentreEight<Depth>(ranges, centre);
    if (lanes == 4)
        return NearCentreFour<Depth>(ranges, centre);
    return NearCentreIn<TTwoLanes, TTwoCounts, Depth>(ranges, centre);
}
#else
template <int Depth> TNearCentre<Depth> NearCentre(const double *ranges, double centre) {
    return NearCentreIn<TTwoLanes, TTwoCounts, Depth>(ranges, centre);
}
#endif

// The two middle ranks of `count` values (the same one twice for an odd count).
struct TMiddle {
    int Lower;
    int Upper;
};

TMiddle MiddleOf(int count) {
    return {count % 2 == 0 ? count / 2 - 1 : count / 2, count / 2};
}

// How far from the centre the value of `rank` lies among those on its side (1 for the nearest).
int DepthOf(int rank, int below) {
    return rank < below ? below - rank : rank - below + 1;
}

// The median from the nearest values, or NaN when one of the middle ranks is not among them.
template <int Depth> double MedianNear(const TNearCentre<Depth> &near, TMiddle middle) {
    const auto ranked = [&](int rank) {
        const int depth = DepthOf(rank, near.Below);
        if (depth > Depth)
            return NaN;
        return rank < near.Below ? near.Under[depth - 1] : near.Over[depth - 1];
    };
    const double upper = ranked(middle.Upper);
    return middle.Lower == middle.Upper ? upper : 0.5 * (ranked(middle.Lower) + upper);
}

// The rank (from 0) of the 95th percentile among `count` values: the nearest rank.
int ReachRank(int count) {
    return std::max(0, (count * 95 + 99) / 100 - 1);
}

// The 95th percentile of the non-NaN ranges at `ranges`, NaN when there are none.
double ReachOf(const double *ranges) {
    double values[BearingCount];
    int count = 0;
    for (int i = 0; i < BearingCount; ++i) {
        values[count] = ranges[i];
        count += ranges[i] == ranges[i] ? 1 : 0;
    }
    if (count == 0)
        return NaN;
    double *rank = values + ReachRank(count);
    std::nth_element(values, rank, values + count);
    return *rank;
}

} // namespace

TRecordStats RecordStatsOf(const double *ranges) {
    double values[BearingCount];
    int count = 0;
    double largest = -Infinity;
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        values[count] = range;
        count += range == range ? 1 : 0; // a NaN is not kept
        largest = range > largest ? range : largest;
    }
    if (count == 0)
        return {NaN, NaN, NaN};
    double *reach = values + ReachRank(count);
    std::nth_element(values, reach, values + count);
    const double reached = *reach;
    double *middle = values + count / 2;
    std::nth_element(values, middle, values + count);
    double median = *middle;
    if (count % 2 == 0)
        median = 0.5 * (*std::max_element(values, middle) + median);
    return {largest, median, reached};
}

TRecordStats TRecordStatsStream::next(const double *ranges) {
    if (FHaveCentre) {
        const TNearCentre<NearestFirst> near = NearCentre<NearestFirst>(ranges, FCentre);
        const int count = near.Below + near.AtOrOver;
        if (count == 0)
            return {NaN, NaN, NaN};
        const TMiddle middle = MiddleOf(count);
        double median = MedianNear(near, middle);
        if (std::isnan(median) && std::max(DepthOf(middle.Lower, near.Below),
                                           DepthOf(middle.Upper, near.Below)) <= NearestSecond)
            median = MedianNear(NearCentre<NearestSecond>(ranges, FCentre), middle);
        // A NaN here is either not found or the middle of -inf and +inf: the sort tells.
        if (!std::isnan(median)) {
            FCentre = median;
            FHaveCentre = std::isfinite(median);
            return {near.Largest, median, ReachOf(ranges)};
        }
    }
    const TRecordStats stats = RecordStatsOf(ranges);
    FCentre = stats.Median;
    FHaveCentre = std::isfinite(stats.Median);
    return stats;
}
