#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

struct THistoryChartScene;

// The range axis of the chart: from 0 to Top, ticks at every Step, for any largest range a file
// can hold (a huge one, none at all): always finite, always a handful of ticks.
struct TRangeScale {
    double Top = 1.0;
    double Step = 0.2;
    int Ticks = 6; // at 0, Step, ..., (Ticks - 1) × Step
    bool Scientific = false;
    int Decimals = 0;

    double tick(int index) const { return index * Step; }
    // The label of a tick, with the locale's decimal separator.
    QString text(int index) const;
};

// The scale for ranges up to `largest` (finite; 0 or less gives the scale of 0 to 1).
TRangeScale RangeScaleOf(double largest);

// Nice tick steps for an axis up to `top`: 1, 2 or 5 times a power of ten, about `ticks`.
double TickStep(double top, int ticks);

// One labelled tick along the bottom: the record it marks, the x of the tick and the left of its
// label (moved in so that the label stays within the chart).
struct THistoryTick {
    qint64 Record = 0;
    int X = 0;
    int TextLeft = 0;
    QString Text;
};

// Where everything of a chart of `width` × `height` goes, for painting and for the mouse alike:
// the area inside the axes, the range scale, the ticks along the bottom and the mapping between
// records and pixels. Each record starts at a pixel column; a column holds the records that start
// in it (several on a long file), and the one the mouse takes there is the one its tick names if
// it has one, else the last that starts in it (or the one that covers it on a short file). The
// first column thus takes the first record, the last column the last.
class THistoryChartLayout {
public:
    THistoryChartLayout(const THistoryChartScene &scene, int width, int height);

    const QRect &area() const { return FArea; }
    const TRangeScale &scale() const { return FScale; }
    const std::vector<THistoryTick> &ticks() const { return FTicks; }
    qint64 count() const { return FCount; }
    // The line of the series' names, of the tick labels, of the readout (top of each).
    int nameTop(int series) const;
    int tickTextTop() const;
    int readoutTop() const;
    int width() const { return FWidth; }

    // The column where `record` (from 0 to count, count being the end) starts.
    int xOf(qint64 record) const;
    int yOf(double range) const;
    // The record the mouse takes at x; nothing outside the area or on an empty chart.
    std::optional<qint64> recordAt(int x) const;

private:
    // The first record that starts at or after column `column` of the area (count past the end).
    qint64 firstStartingAt(int column) const;

    QFont FFont;
    int FWidth;
    int FLineHeight;
    QRect FArea;
    TRangeScale FScale;
    qint64 FCount = 0;
    std::vector<THistoryTick> FTicks;
};
