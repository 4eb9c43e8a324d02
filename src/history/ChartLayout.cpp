#include "ChartLayout.h"

#include "HistoryChart.h"
#include "ValueFormat.h"
#include "ViewChoice.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int Margin = 6;
constexpr int RangeTicks = 5;
constexpr int MostRecordTicks = 6;
// Past these the range labels are written with an exponent.
constexpr double LargestFixed = 1e7;
constexpr double SmallestFixedStep = 1e-4;

} // namespace

double TickStep(double top, int ticks) {
    if (!(top > 0.0) || !std::isfinite(top))
        return 1.0;
    const double raw = top / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10.0 * power;
}

QString TRangeScale::text(int index) const {
    const double value = tick(index);
    QString text =
        Scientific ? QString::number(value, 'g', 3) : QString::number(value, 'f', Decimals);
    text.replace(QLatin1Char('.'), LocaleDecimalPoint());
    return text;
}

TRangeScale RangeScaleOf(double largest) {
    TRangeScale scale;
    // A little room over the largest; at the end of the doubles none, rather than infinity.
    double top = largest > 0.0 && std::isfinite(largest) ? largest * 1.05 : 1.0;
    if (!std::isfinite(top))
        top = std::numeric_limits<double>::max();
    // Values too small for steps of their own are charted as 0.
    if (!(top / RangeTicks >= std::numeric_limits<double>::min()))
        top = 1.0;
    scale.Step = TickStep(top, RangeTicks);
    // The step is at least a fifth of the top, so there are at most six ticks.
    scale.Ticks = int(std::min(top / scale.Step, double(RangeTicks))) + 1;
    scale.Top = top;
    scale.Scientific = top >= LargestFixed || scale.Step < SmallestFixedStep;
    scale.Decimals = scale.Scientific ? 0 : std::max(0, int(-std::floor(std::log10(scale.Step))));
    return scale;
}

THistoryChartLayout::THistoryChartLayout(const THistoryChartScene &scene, int width, int height)
    : FFont(scene.Font)
    , FWidth(width) {
    const QFontMetrics metrics(FFont);
    FLineHeight = metrics.height();
    FCount = scene.recordCount();
    FScale = RangeScaleOf(scene.largestShown());

    // The unit on its side at the left, then the range labels.
    int labels = 0;
    for (int tick = 0; tick < FScale.Ticks; ++tick)
        labels = std::max(labels, metrics.horizontalAdvance(FScale.text(tick)));
    const int left = Margin + FLineHeight + Margin / 2 + labels + Margin;
    const int top = Margin + int(scene.Series.size()) * FLineHeight + Margin;
    const int bottom = height - 2 * FLineHeight - 2 * Margin;
    FArea = QRect(QPoint(left, top),
                  QPoint(std::max(left + 1, width - Margin - 1), std::max(top + 1, bottom)));
    if (FCount == 0)
        return;

    // As many ticks as their labels leave room for, six at most.
    const TRecordClock clock = scene.axisClock();
    const QString widest = clock.known() ? QStringLiteral("0000-00") : FormatRecordNumber(FCount);
    const int room =
        metrics.horizontalAdvance(widest) + 3 * metrics.horizontalAdvance(QLatin1Char('0'));
    const int wanted = std::clamp(FArea.width() / std::max(1, room), 1, MostRecordTicks);
    std::vector<std::pair<qint64, QString>> marks;
    if (clock.known()) {
        for (const TTimeTick &tick : TimeTicks(clock, wanted))
            marks.emplace_back(tick.Record, tick.Text);
    } else {
        // Round numbers: 1, then every step (1, 250, 500, ...).
        const qint64 step = std::max<qint64>(1, qint64(TickStep(double(FCount), wanted)));
        marks.emplace_back(0, FormatRecordNumber(1));
        for (qint64 number = step; number <= FCount && number / step <= 2 * wanted;
             number += step) {
            if (number > 1)
                marks.emplace_back(number - 1, FormatRecordNumber(number));
        }
    }
    // Each label starts at its tick, moved in at the right edge; one that would run into the
    // label before it is left out.
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    int free = 0;
    for (const auto &[record, text] : marks) {
        THistoryTick tick{record, xOf(record), 0, text};
        const int textWidth = metrics.horizontalAdvance(text);
        tick.TextLeft = std::max(0, std::min(tick.X, width - Margin - textWidth));
        if (tick.TextLeft < free)
            continue;
        free = tick.TextLeft + textWidth + space;
        FTicks.push_back(tick);
    }
}

int THistoryChartLayout::nameTop(int series) const {
    return Margin + series * FLineHeight;
}

int THistoryChartLayout::tickTextTop() const {
    return FArea.bottom() + Margin;
}

int THistoryChartLayout::readoutTop() const {
    return tickTextTop() + FLineHeight + Margin / 2;
}

qint64 THistoryChartLayout::firstStartingAt(int column) const {
    // ceil(column × count / width), exactly and without overflow.
    const qint64 columns = std::max(1, FArea.width());
    const qint64 whole = FCount / columns;
    const qint64 rest = FCount % columns;
    return column * whole + (column * rest + columns - 1) / columns;
}

int THistoryChartLayout::xOf(qint64 record) const {
    if (FCount <= 0)
        return FArea.left();
    record = std::clamp<qint64>(record, 0, FCount);
    const int columns = std::max(1, FArea.width());
    // floor(record × width / count): the last column whose first record is at or before it,
    // estimated, then made exact.
    int column = std::clamp(int(std::floor(double(record) * columns / double(FCount))), 0, columns);
    while (column > 0 && firstStartingAt(column) > record)
        --column;
    while (column < columns && firstStartingAt(column + 1) <= record)
        ++column;
    return FArea.left() + column;
}

int THistoryChartLayout::yOf(double range) const {
    const double clamped = std::isnan(range) ? 0.0 : std::clamp(range, 0.0, FScale.Top);
    return FArea.bottom() - int(clamped / FScale.Top * FArea.height());
}

std::optional<qint64> THistoryChartLayout::recordAt(int x) const {
    const int column = x - FArea.left();
    if (FCount == 0 || column < 0 || column >= FArea.width())
        return std::nullopt;
    // The records that start in this column; where none does (a short file), the one that
    // covers it.
    const qint64 first = firstStartingAt(column);
    const qint64 last = std::min(firstStartingAt(column + 1), FCount) - 1;
    for (const THistoryTick &tick : FTicks) {
        if (tick.Record >= first && tick.Record <= last)
            return tick.Record;
    }
    return last;
}
