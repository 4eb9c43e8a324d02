#include "RecordStats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

TPlace PlaceOf(int count, int percent) {
    const int scaled = (count - 1) * percent;
    return {scaled / 100, (scaled % 100) / 100.0};
}

// The `percent`-th percentile by a selection over all the record's values, whatever they are.
double SelectedPercentile(const double *ranges, int percent) {
    TKey keys[BearingCount];
    TKey scratch[BearingCount];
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

// Most records are told by a sample: every eighth bearing, sorted, brackets each percentile
// between sample values a few places either side. One pass over the record counts the values
// below each bracket and keeps those within it, where a short selection finds the percentile; a
// record whose percentile falls outside its bracket (rarely) takes the selection over all its
// values.
constexpr int SampleStride = 8;
constexpr int SampleSize = BearingCount / SampleStride;
constexpr int SampleMargin = 5;
constexpr int Percents[] = {50, 95};
constexpr int PercentCount = int(std::size(Percents));

struct TBracket {
    double Low = -Infinity;
    double High = Infinity;
    int Below = 0;
    int Count = 0;
    double Values[BearingCount];
};

// The percentile at `place` among the values of `bracket`, or NaN when it does not lie there.
double PercentileIn(TBracket &bracket, TPlace place, double largest) {
    const int rank = place.Rank - bracket.Below;
    const int last = place.Weight == 0.0 ? rank : rank + 1;
    if (rank < 0 || last >= bracket.Count)
        return NaN;
    if (bracket.Low == bracket.High) // a bracket of one value (many records have many zeros)
        return bracket.Low;
    double *values = bracket.Values;
    std::nth_element(values, values + rank, values + bracket.Count);
    const double at = values[rank];
    if (place.Weight == 0.0 || at == largest)
        return at;
    // nth_element leaves the values of the higher ranks after it.
    const double next = *std::min_element(values + rank + 1, values + bracket.Count);
    return Between(KeyOf(at), KeyOf(next), place.Weight);
}

// The values side by side in vector registers (two lanes, which every x86-64 processor has and
// other processors' vectors split into).
using TLanes = double __attribute__((vector_size(2 * sizeof(double))));
using TCounts = long long __attribute__((vector_size(2 * sizeof(long long))));
constexpr int Lanes = 2;

// The largest of a record's values and how many are not NaN, and how many lie below each
// bracket, in one pass.
struct TCounted {
    double Largest = -Infinity;
    int Count = 0;
};

TCounted CountBelow(const double *ranges, TBracket *brackets) {
    TLanes largest = TLanes{} - Infinity;
    TCounts count = {};
    TCounts below[PercentCount] = {};
    TLanes lows[PercentCount];
    for (int p = 0; p < PercentCount; ++p)
        lows[p] = TLanes{} + brackets[p].Low;
    for (int i = 0; i < BearingCount; i += Lanes) {
        TLanes range;
        std::memcpy(&range, ranges + i, sizeof range);
        largest = range > largest ? range : largest;
        count -= range == range; // a comparison gives -1 where it holds; none holds for a NaN
        for (int p = 0; p < PercentCount; ++p)
            below[p] -= range < lows[p];
    }
    TCounted counted;
    for (int lane = 0; lane < Lanes; ++lane) {
        counted.Largest = largest[lane] > counted.Largest ? largest[lane] : counted.Largest;
        counted.Count += int(count[lane]);
        for (int p = 0; p < PercentCount; ++p)
            brackets[p].Below += int(below[p][lane]);
    }
    return counted;
}

} // namespace

TRecordStats RecordStatsOf(const double *ranges) {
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
    const TCounted counted = CountBelow(ranges, brackets);
    if (counted.Count == 0)
        return {NaN, NaN, NaN};
    // No comparison holds for a NaN, so it is in no bracket.
    for (int i = 0; i < BearingCount; ++i) {
        const double range = ranges[i];
        for (TBracket &bracket : brackets) {
            bracket.Values[bracket.Count] = range;
            bracket.Count += range >= bracket.Low && range <= bracket.High ? 1 : 0;
        }
    }

    double percentiles[PercentCount];
    for (int p = 0; p < PercentCount; ++p) {
        const TPlace place = PlaceOf(counted.Count, Percents[p]);
        percentiles[p] = PercentileIn(brackets[p], place, counted.Largest);
        if (std::isnan(percentiles[p]))
            percentiles[p] = SelectedPercentile(ranges, Percents[p]);
    }
    return {counted.Largest, percentiles[0], percentiles[1]};
}
