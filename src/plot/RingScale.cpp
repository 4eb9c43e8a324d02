#include "RingScale.h"

#include "PlotFrame.h"
#include "ValueFormat.h"

#include <array>
#include <cmath>

namespace {

constexpr double DesignStep = RingRanges[0]; // the designed rings are its multiples

constexpr int MostRings = 6;
// Mantissas of the round steps within one power of ten, smallest first, and the digits after
// the point each needs beyond those of the power itself.
constexpr std::array<double, 4> StepMantissas = {1.0, 2.0, 2.5, 5.0};
constexpr std::array<int, 4> MantissaDecimals = {0, 0, 1, 0};
// A ring that lands on the largest range within rounding noise counts as within it.
constexpr double Tolerance = 1e-9;

int RingsWithin(double largestRange, double step) {
    return int(std::floor(largestRange / step * (1.0 + Tolerance)));
}

struct TStep {
    double Value = 0.0;
    int Decimals = 0;
};

TStep FindStep(double largestRange) {
    if (!std::isfinite(largestRange) || largestRange <= 0.0)
        return {};
    // The step lies just above a seventh of the largest range: start one power of ten below.
    const int start = int(std::floor(std::log10(largestRange / (MostRings + 1)))) - 1;
    for (int power = start; power <= start + 3; ++power) {
        const double unit = std::pow(10.0, power);
        for (std::size_t m = 0; m < StepMantissas.size(); ++m) {
            const double step = StepMantissas[m] * unit;
            if (!(step > 0.0) || !std::isfinite(step))
                continue;
            const int rings = RingsWithin(largestRange, step);
            if (rings <= MostRings)
                return rings >= 3 ? TStep{step, std::max(0, MantissaDecimals[m] - power)} : TStep{};
        }
    }
    return {};
}

} // namespace

TRingScale DesignRingScale() {
    return {std::vector<double>(RingRanges.begin(), RingRanges.end()), SpokeInnerRange, 0};
}

double FittedRingStep(double largestRange) {
    return FindStep(largestRange).Value;
}

TRingScale FittedRingScale(double largestRange) {
    const TStep step = FindStep(largestRange);
    if (step.Value == 0.0)
        return DesignRingScale();
    TRingScale scale;
    const int rings = RingsWithin(largestRange, step.Value);
    for (int n = 1; n <= rings; ++n)
        scale.Ranges.push_back(n * step.Value);
    scale.SpokeInner = SpokeInnerRange * step.Value / DesignStep;
    scale.Decimals = step.Decimals;
    return scale;
}

QString RingCaption(double range, int decimals, const QString &units, QChar decimalPoint) {
    QString number = QString::number(range, 'f', decimals);
    number.replace(QLatin1Char('.'), decimalPoint);
    return number + QLatin1Char(' ') + units;
}

QString RingCaption(double range, int decimals, const QString &units) {
    return RingCaption(range, decimals, units, LocaleDecimalPoint());
}
