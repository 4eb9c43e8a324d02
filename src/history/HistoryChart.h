#pragma once

#include "ChartLayout.h"
#include "FileHistory.h"
#include "RecordClock.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;

// One file on the chart.
struct THistorySeries {
    QString Name;
    QColor Colour;
    TFileHistory History;
    QDateTime Modified; // the file's last modification, for the times of its records
};

// Everything the chart is drawn from.
struct THistoryChartScene {
    std::vector<THistorySeries> Series;
    QString Units = QStringLiteral("nm");
    QFont Font;
    std::optional<qint64> MarkedFirst; // the chosen records (from 0), none for the latest
    std::optional<qint64> MarkedLast;
    int MouseX = -1;            // the readout's column, none when negative
    bool ShowLargest = false;   // the largest range beside the reach and the median
    qint64 IntervalSeconds = 0; // how often the writer appends a record, none when 0

    qint64 recordCount() const;
    // The largest finite value the chart draws (0 when there is none), for its scale.
    double largestShown() const;
    // The times of a series' records, and those of the bottom axis: the first longest file's.
    TRecordClock clockOf(const THistorySeries &series) const;
    TRecordClock axisClock() const;
};

// The record (from 0) at x of a width × height chart; nothing outside the axes.
std::optional<qint64> HistoryRecordAt(const THistoryChartScene &scene, int width, int height,
                                      int x);
// The readout for `record`: "record N: reach R, median M unit" (with "largest L" first when it
// is shown, the time when known, low–high for a bucket of several records), one part per file.
QString HistoryReadout(const THistoryChartScene &scene, qint64 record);
// Draws the chart on `painter` at its origin, one unit per pixel.
void PaintHistoryChart(QPainter &painter, const THistoryChartScene &scene, int width, int height);

// The chart of the History page: per file, in its legend colour, the reach (the 95th percentile
// of a record's ranges, solid) and the median (a paler tone) of its records as lines, the largest
// range dashed on request, each over a light band of the lowest and highest of the records a
// column holds; record numbers (or estimated times) along the bottom, ranges up the side with
// the unit, the names and a legend of the lines at the top, and a readout of the record under the
// mouse. A click chooses a record and a drag a span; the chosen one is marked.
class THistoryChart : public QWidget {
    Q_OBJECT

public:
    explicit THistoryChart(QWidget *parent = nullptr);

    void setSeries(std::vector<THistorySeries> series);
    const std::vector<THistorySeries> &series() const { return FScene.Series; }
    const THistoryChartScene &scene() const { return FScene; }
    void setUnits(const QString &units);
    void setShowLargest(bool show);
    void setInterval(qint64 seconds);
    // The marked records (from 0), none for the latest record.
    void setMarked(std::optional<qint64> first, std::optional<qint64> last);
    qint64 recordCount() const;

    // The layout the chart is painted with at its size and font, which the mouse uses too.
    THistoryChartLayout chartLayout() const;
    // The record (from 0) at x; nothing left of the axis.
    std::optional<qint64> recordAt(int x) const;
    // The readout for the record at x: "record N: reach R, median M unit".
    QString readoutAt(int x) const;

    QSize sizeHint() const override { return {500, 300}; }

Q_SIGNALS:
    void RecordClicked(qint64 index);
    void SpanDragged(qint64 first, qint64 last);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    THistoryChartScene FScene;
    std::optional<qint64> FPressed;
    std::optional<qint64> FDragTo;
    int FPressX = 0;
};
