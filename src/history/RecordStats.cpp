#include "RecordStats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

// A value's key: integers in the order of the values (-inf lowest, -0 just below +0, +inf
// highest), so that a value's rank is its key's. A positive double's bits stand as they are; a
// negative one's have every bit but the sign turned over. The same turn takes a key back.
using TKey = std::int64_t;
using TDigits = std::uint64_t;
constexpr TKey HighestKey = std::numeric_limits<TKey>::max();
constexpr TKey LowestKey = std::numeric_limits<TKey>::min();

TKey KeyOf(double value) {
    TKey bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits ^ ((bits >> 63) & HighestKey);
}

double ValueOf(TKey key) {
    const TKey bits = key ^ ((key >> 63) & HighestKey);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Each pass of the selection counts the candidates by the next eight bits of their distance from
// the lowest, and keeps those of the one count that holds the rank: their spread has eight bits
// fewer. A few candidates left are sorted in place.
constexpr int DigitBits = 8;
constexpr int Bins = 1 << DigitBits;
constexpr int FewEnough = 16;
// Counted into four tables in turn, so that a run of equal digits does not wait on one counter.
constexpr int Tables = 4;

// The key of `rank` (from 0) among the `count` keys at `keys`, which all lie between `low` and
// `high`. Leaves some of the keys in place of others.
TKey KeyAtRank(TKey *keys, int count, int rank, TKey low, TKey high) {
    for (;;) {
        if (low == high)
            return low;
        if (count <= FewEnough) {
            std::nth_element(keys, keys + rank, keys + count);
            return keys[rank];
        }
        const TDigits spread = TDigits(high) - TDigits(low);
        const int shift = std::max(0, int(std::bit_width(spread)) - DigitBits);
        const auto digit = [low, shift](TKey key) {
            return (TDigits(key) - TDigits(low)) >> shift;
        };
        std::uint16_t counts[Tables][Bins] = {};
        int i = 0;
        for (; i + Tables <= count; i += Tables) {
            for (int t = 0; t < Tables; ++t)
                ++counts[t][digit(keys[i + t])];
        }
        for (; i < count; ++i)
            ++counts[0][digit(keys[i])];
        TDigits bin = 0;
        for (;; ++bin) {
            int inBin = 0;
            for (int t = 0; t < Tables; ++t)
                inBin += counts[t][bin];
            if (rank < inBin)
                break;
            rank -= inBin;
        }
        int kept = 0;
        TKey keptLow = HighestKey;
        TKey keptHigh = LowestKey;
        for (int j = 0; j < count; ++j) {
            const TKey key = keys[j];
            const bool keep = digit(key) == bin;
            keys[kept] = key;
            kept += keep ? 1 : 0;
            keptLow = keep && key < keptLow ? key : keptLow;
            keptHigh = keep && key > keptHigh ? key : keptHigh;
        }
        count = kept;
        low = keptLow;
        high = keptHigh;
    }
}

// The key of `rank + 1` given `at`, the key of `rank`.
TKey NextKey(const TKey *keys, int count, int rank, TKey at) {
    int notOver = 0;
    TKey next = HighestKey;
    for (int i = 0; i < count; ++i) {
        const TKey key = keys[i];
        notOver += key <= at ? 1 : 0;
        next = key > at && key < next ? key : next;
    }
    return notOver > rank + 1 ? at : next;
}

// The weighted mean of the values of two neighbouring ranks, weighted apart rather than through
// their difference, which can overflow.
double Between(TKey at, TKey next, double weight) {
    const double value = ValueOf(at);
    if (weight == 0.0 || next == at)
        return value;
    return (1.0 - weight) * value + weight * ValueOf(next);
}

// Where a percentile lies among `count` values: the rank below it and the weight of the next.
struct TPlace {
    int Rank;
    double Weight;
};

// The median is the mean of the two middle values of an even count. Other percentiles (the
// reach) take the nearest rank: the lowest value that at least `percent` per cent of the values
// do not exceed, so that up to one in twenty stray long reports leave the reach where the
// outline is.
TPlace PlaceOf(int count, int percent) {
    if (percent != 50)
        return {std::max(0, (count * percent + 99) / 100 - 1), 0.0};
    const int scaled = (count - 1) * percent;
    return {scaled / 100, (scaled % 100) / 100.0};
}

// The `percent`-th percentile by a selection over all the record's values, whatever they are.
double SelectedPercentile(const double *ranges, int percent) {
    TKey keys[BearingCount];
    TKey scratch[BearingCount] = {};
    int count = 0;
    TKey low = HighestKey;
    TKey high = LowestKey;
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        const TKey key = KeyOf(range);
        const bool number = range == range; // a NaN takes no part
        keys[count] = key;
        count += number ? 1 : 0;
        low = number && key < low ? key : low;
        high = number && key > high ? key : high;
    }
    const TPlace place = PlaceOf(count, percent);
    std::copy_n(keys, count, scratch);
    const TKey at = KeyAtRank(scratch, count, place.Rank, low, high);
    if (place.Weight == 0.0)
        return ValueOf(at);
    return Between(at, NextKey(keys, count, place.Rank, at), place.Weight);
}

// A record is told by brackets: for each percentile a span of values expected to hold it. One
// pass over the record counts the values below each bracket and gathers those within it, where
// a short selection finds the percentile. The stream's brackets lie around the last record's
// percentiles; a record whose percentile falls outside (one unlike the one before) takes
// brackets from a sample of its own values (every eighth bearing, sorted, a few places either
// side of the percentile), and a record that misses those too (rarely) takes the selection over
// all its values.
constexpr int SampleStride = 8;
constexpr int SampleSize = BearingCount / SampleStride;
constexpr int SampleMargin = 5;
// The stream's margin either side of the last percentile, as a share of it: six times how far
// the percentile moved from record to record of late, within bounds.
constexpr double MarginPerMove = 6.0;
constexpr double LeastMargin = 0.01;
constexpr double MostMargin = 0.1;
constexpr double MoveWeight = 0.1;
constexpr int Percents[] = {50, 95};
constexpr int PercentCount = int(std::size(Percents));
constexpr int GatherSlack = 8; // a vector store past the last gathered value

struct TBracket {
    double Low = -Infinity;
    double High = Infinity;
    int Below = 0;
    int Count = 0;
    double Values[BearingCount + GatherSlack];
};

// The largest of a record's values and how many are not NaN.
struct TCounted {
    double Largest = -Infinity;
    double Lowest = Infinity;
    int Count = 0;
};

// The value of `rank` among the `count` values (no NaN) at `values`, which stay as they are. A
// selection by partitions without branches on the values (a branch on a value is mispredicted
// half the time, which costs more than the comparison): each round puts the values below a pivot
// (the median of three) at the front of a buffer and those above it at the back, and goes on in
// the part that holds the rank. A few values left are sorted; a run of unlucky pivots (more
// rounds than a good partition needs of 360 values) ends in the radix selection.
double ValueAtRank(const double *values, int count, int rank) {
    constexpr int MostRounds = 16;
    double buffers[2][BearingCount];
    const double *from = values;
    for (int round = 0; count > FewEnough; ++round) {
        if (round == MostRounds) {
            TKey keys[BearingCount];
            TKey low = HighestKey;
            TKey high = LowestKey;
            for (int i = 0; i < count; ++i) {
                keys[i] = KeyOf(from[i]);
                low = std::min(low, keys[i]);
                high = std::max(high, keys[i]);
            }
            return ValueOf(KeyAtRank(keys, count, rank, low, high));
        }
        const double a = from[0];
        const double b = from[count / 2];
        const double c = from[count - 1];
        const double pivot = std::max(std::min(a, b), std::min(std::max(a, b), c));
        double *into = buffers[round % 2];
        int below = 0;
        int above = 0;
        for (int i = 0; i < count; ++i) {
            const double value = from[i];
            into[below] = value;
            below += value < pivot ? 1 : 0;
            into[count - 1 - above] = value;
            above += value > pivot ? 1 : 0;
        }
        if (rank < below) {
            from = into;
            count = below;
        } else if (rank < count - above) {
            return pivot;
        } else {
            rank -= count - above;
            from = into + count - above;
            count = above;
        }
    }
    double few[FewEnough];
    std::copy_n(from, count, few);
    std::nth_element(few, few + rank, few + count);
    return few[rank];
}

// The value of `rank + 1` among the `count` values at `values`, given `at`, the value of `rank`.
double NextValue(const double *values, int count, int rank, double at) {
    int notOver = 0;
    double next = Infinity;
    for (int i = 0; i < count; ++i) {
        const double value = values[i];
        notOver += value <= at ? 1 : 0;
        next = value > at && value < next ? value : next;
    }
    return notOver > rank + 1 ? at : next;
}

// The percentile at `place` among the values of `bracket`, or NaN when it does not lie there.
double PercentileIn(const TBracket &bracket, TPlace place, double largest) {
    const int rank = place.Rank - bracket.Below;
    const int last = place.Weight == 0.0 ? rank : rank + 1;
    if (rank < 0 || last >= bracket.Count)
        return NaN;
    if (bracket.Low == bracket.High) // a bracket of one value (a record of zeros)
        return bracket.Low;
    const double at = ValueAtRank(bracket.Values, bracket.Count, rank);
    if (place.Weight == 0.0 || at == largest)
        return at;
    const double next = NextValue(bracket.Values, bracket.Count, rank, at);
    return Between(KeyOf(at), KeyOf(next), place.Weight);
}

// The pass, one value at a time. No comparison holds for a NaN, so it is in no bracket.
TCounted GatherOneByOne(const double *ranges, TBracket *brackets) {
    TCounted counted;
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        counted.Largest = range > counted.Largest ? range : counted.Largest;
        counted.Lowest = range < counted.Lowest ? range : counted.Lowest;
        counted.Count += range == range ? 1 : 0;
        for (int p = 0; p < PercentCount; ++p) {
            TBracket &bracket = brackets[p];
            bracket.Below += range < bracket.Low ? 1 : 0;
            bracket.Values[bracket.Count] = range;
            bracket.Count += range >= bracket.Low && range <= bracket.High ? 1 : 0;
        }
    }
    return counted;
}

// The same with the values side by side in vector registers, where the processor has them:
// eight lanes with AVX-512 (which gathers a vector's chosen lanes in one step), four with AVX2.
// Not on Windows, where the compiler keeps the stack aligned for no more than two.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
[[gnu::target("avx512f,popcnt")]] TCounted GatherEight(const double *ranges, TBracket *brackets) {
    __m512d largest = _mm512_set1_pd(-Infinity);
    __m512d lowest = _mm512_set1_pd(Infinity);
    int count = 0;
    __m512d lows[PercentCount];
    __m512d highs[PercentCount];
    for (int p = 0; p < PercentCount; ++p) {
        lows[p] = _mm512_set1_pd(brackets[p].Low);
        highs[p] = _mm512_set1_pd(brackets[p].High);
    }
    for (int i = 0; i < BearingCount; i += 8) {
        const __m512d range = _mm512_loadu_pd(ranges + i);
        largest = range > largest ? range : largest; // a NaN is neither greater nor less
        lowest = range < lowest ? range : lowest;
        count += __builtin_popcount(_mm512_cmp_pd_mask(range, range, _CMP_ORD_Q));
        for (int p = 0; p < PercentCount; ++p) {
            TBracket &bracket = brackets[p];
            const __mmask8 under = _mm512_cmp_pd_mask(range, lows[p], _CMP_LT_OQ);
            const __mmask8 notOver = _mm512_cmp_pd_mask(range, highs[p], _CMP_LE_OQ);
            const __mmask8 within = __mmask8(notOver & ~under);
            bracket.Below += __builtin_popcount(under);
            _mm512_storeu_pd(bracket.Values + bracket.Count,
                             _mm512_maskz_compress_pd(within, range));
            bracket.Count += __builtin_popcount(within);
        }
    }
    double tops[8];
    double bottoms[8];
    _mm512_storeu_pd(tops, largest);
    _mm512_storeu_pd(bottoms, lowest);
    return {*std::max_element(tops, tops + 8), *std::min_element(bottoms, bottoms + 8), count};
}

[[gnu::target("avx2,popcnt,bmi")]] TCounted GatherFour(const double *ranges, TBracket *brackets) {
    __m256d largest = _mm256_set1_pd(-Infinity);
    __m256d lowest = _mm256_set1_pd(Infinity);
    int count = 0;
    __m256d lows[PercentCount];
    __m256d highs[PercentCount];
    for (int p = 0; p < PercentCount; ++p) {
        lows[p] = _mm256_set1_pd(brackets[p].Low);
        highs[p] = _mm256_set1_pd(brackets[p].High);
    }
    for (int i = 0; i < BearingCount; i += 4) {
        const __m256d range = _mm256_loadu_pd(ranges + i);
        largest = _mm256_max_pd(range, largest); // the second where either is NaN
        lowest = _mm256_min_pd(range, lowest);
        count += __builtin_popcount(
            unsigned(_mm256_movemask_pd(_mm256_cmp_pd(range, range, _CMP_ORD_Q))));
        for (int p = 0; p < PercentCount; ++p) {
            TBracket &bracket = brackets[p];
            const __m256d under = _mm256_cmp_pd(range, lows[p], _CMP_LT_OQ);
            const __m256d notOver = _mm256_cmp_pd(range, highs[p], _CMP_LE_OQ);
            bracket.Below += __builtin_popcount(unsigned(_mm256_movemask_pd(under)));
            for (unsigned within = unsigned(_mm256_movemask_pd(_mm256_andnot_pd(under, notOver)));
                 within != 0; within &= within - 1)
                bracket.Values[bracket.Count++] = ranges[i + __builtin_ctz(within)];
        }
    }
    double tops[4];
    double bottoms[4];
    _mm256_storeu_pd(tops, largest);
    _mm256_storeu_pd(bottoms, lowest);
    return {*std::max_element(tops, tops + 4), *std::min_element(bottoms, bottoms + 4), count};
}

TCounted Gather(const double *ranges, TBracket *brackets) {
    static const int lanes = __builtin_cpu_supports("avx512f") ? 8
                             : __builtin_cpu_supports("avx2")  ? 4
                                                               : 1;
    if (lanes == 8)
        return GatherEight(ranges, brackets);
    if (lanes == 4)
        return GatherFour(ranges, brackets);
    return GatherOneByOne(ranges, brackets);
}
#else
TCounted Gather(const double *ranges, TBracket *brackets) {
    return GatherOneByOne(ranges, brackets);
}
#endif

// The statistics from the brackets; false where a percentile lies outside its bracket.
bool StatsIn(const double *ranges, TBracket *brackets, TRecordStats &stats, bool *found) {
    const TCounted counted = Gather(ranges, brackets);
    if (counted.Count == 0 || counted.Lowest == counted.Largest) { // none, or one value
        const double only = counted.Count == 0 ? NaN : counted.Largest;
        stats = {only, only, only};
        std::fill_n(found, PercentCount, true);
        return true;
    }
    double percentiles[PercentCount];
    bool all = true;
    for (int p = 0; p < PercentCount; ++p) {
        percentiles[p] =
            PercentileIn(brackets[p], PlaceOf(counted.Count, Percents[p]), counted.Largest);
        found[p] = !std::isnan(percentiles[p]);
        all = all && found[p];
    }
    stats = {counted.Largest, percentiles[0], percentiles[1]};
    return all;
}

// Whether every value of the record is `first` (a record of zeros from a hole in a sparse file,
// an outage, a constant one): told in one short pass, before any other.
bool AllEqual(const double *ranges, double first) {
    constexpr int Block = 8;
    for (int i = 0; i < BearingCount; i += Block) {
        int same = 0;
        for (int k = 0; k < Block; ++k)
            same += ranges[i + k] == first ? 1 : 0;
        if (same != Block)
            return false;
    }
    return true;
}

} // namespace

TRecordStats RecordStatsOf(const double *ranges) {
    if (AllEqual(ranges, ranges[0]))
        return {ranges[0], ranges[0], ranges[0]};
    double sample[SampleSize];
    int sampled = 0;
    for (int i = 0; i < SampleSize; ++i) {
        const double range = ranges[i * SampleStride];
        sample[sampled] = range;
        sampled += range == range ? 1 : 0;
    }
    std::sort(sample, sample + sampled);
    TBracket brackets[PercentCount];
    for (int p = 0; p < PercentCount && sampled > 0; ++p) {
        const int at = PlaceOf(sampled, Percents[p]).Rank;
        if (at - SampleMargin >= 0)
            brackets[p].Low = sample[at - SampleMargin];
        if (at + 1 + SampleMargin < sampled)
            brackets[p].High = sample[at + 1 + SampleMargin];
    }
    TRecordStats stats;
    bool found[PercentCount];
    if (!StatsIn(ranges, brackets, stats, found)) {
        if (!found[0])
            stats.Median = SelectedPercentile(ranges, Percents[0]);
        if (!found[1])
            stats.Reach = SelectedPercentile(ranges, Percents[1]);
    }
    return stats;
}

TRecordStats TRecordStatsStream::next(const double *ranges) {
    if (AllEqual(ranges, ranges[0]))
        return {ranges[0], ranges[0], ranges[0]}; // what was learnt of the records stays
    TRecordStats stats;
    // After a record unlike the one before, the next one goes to its sample at once.
    bool told = false;
    const bool tried = FHaveLast && !FMissed;
    if (tried) {
        TBracket brackets[PercentCount];
        for (int p = 0; p < PercentCount; ++p) {
            const double last = p == 0 ? FLast.Median : FLast.Reach;
            const double margin =
                std::fabs(last) * std::clamp(MarginPerMove * FMoves[p], LeastMargin, MostMargin);
            brackets[p].Low = last - margin;
            brackets[p].High = last + margin;
        }
        bool found[PercentCount];
        told = StatsIn(ranges, brackets, stats, found);
    }
    FMissed = tried && !told;
    if (!told)
        stats = RecordStatsOf(ranges);
    const bool have = std::isfinite(stats.Median) && std::isfinite(stats.Reach);
    if (FHaveLast && have) {
        // How far the percentiles move from record to record, on average of the last few.
        const double moved[PercentCount] = {std::fabs(stats.Median - FLast.Median),
                                            std::fabs(stats.Reach - FLast.Reach)};
        const double from[PercentCount] = {std::fabs(FLast.Median), std::fabs(FLast.Reach)};
        for (int p = 0; p < PercentCount; ++p) {
            const double share = from[p] > 0.0 ? std::min(1.0, moved[p] / from[p]) : 0.0;
            FMoves[p] += MoveWeight * (share - FMoves[p]);
        }
    }
    FLast = stats;
    FHaveLast = have;
    return stats;
}
