#pragma once

#include <QChar>
#include <QString>

#include <vector>

// The range rings of a plot and the inner end of its spokes, in range units.
struct TRingScale {
    std::vector<double> Ranges; // innermost first
    double SpokeInner = 0.0;
    double SpokeOuter = 0.0; // 0: 1.5 times the largest range, beyond the design's image
    int Decimals = 0;        // digits after the decimal point that name every ring exactly
};

// The rings as designed: 100, 200 and 300 whatever the data, spokes from 15.
TRingScale DesignRingScale();

// The round step (1, 2, 2.5 or 5 times a power of ten) that puts three to six rings within
// `largestRange`: the smallest such step, so the most rings. 0 when there is no step, for a
// largest range that is zero, negative, not finite or too small for a double's powers of ten.
double FittedRingStep(double largestRange);

// Rings at every multiple of the fitted step up to `largestRange`, the spokes' inner end scaled
// with the step as the design's 15 is with its 100. Without a step, the design's rings.
TRingScale FittedRingScale(double largestRange);

// A ring's caption: the range with `decimals` digits after `decimalPoint`, a space and the
// unit label ("150 nm"); no digit grouping, as every number the plot shows.
QString RingCaption(double range, int decimals, const QString &units, QChar decimalPoint);
QString RingCaption(double range, int decimals, const QString &units);
