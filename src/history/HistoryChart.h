#pragma once

#include "FileHistory.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

// One file on the chart.
struct THistorySeries {
    QString Name;
    QColor Colour;
    TFileHistory History;
};

// Everything the chart is drawn from.
struct THistoryChartScene {
    std::vector<THistorySeries> Series;
    QString Units = QStringLiteral("nm");
    QFont Font;
    std::optional<qint64> MarkedFirst; // the chosen records (from 0), none for the latest
    std::optional<qint64> MarkedLast;
    int MouseX = -1; // the readout's column, none when negative

    qint64 recordCount() const;
};

// The area of a width × height chart inside its axes.
QRect HistoryPlotArea(const THistoryChartScene &scene, int width, int height);
// The record (from 0) at x of a width × height chart; nothing outside the axes.
std::optional<qint64> HistoryRecordAt(const THistoryChartScene &scene, int width, int height,
                                      int x);
// The readout for `record`: "record N: largest L, median M unit" (low–high for a bucket of
// several records), one part per file.
QString HistoryReadout(const THistoryChartScene &scene, qint64 record);
// Draws the chart on `painter` at its origin, one unit per pixel.
void PaintHistoryChart(QPainter &painter, const THistoryChartScene &scene, int width, int height);

// The chart of the History page: per file, in its legend colour, the largest range of every
// record (solid) and its median (a paler tone), record numbers along the bottom, ranges up the
// side in the unit, the names at the top, and a readout of the record under the mouse. A click
// chooses a record and a drag a span; the chosen one is marked.
class THistoryChart : public QWidget {
    Q_OBJECT

public:
    explicit THistoryChart(QWidget *parent = nullptr);

    void setSeries(std::vector<THistorySeries> series);
    const std::vector<THistorySeries> &series() const { return FScene.Series; }
    const THistoryChartScene &scene() const { return FScene; }
    void setUnits(const QString &units);
    // The marked records (from 0), none for the latest record.
    void setMarked(std::optional<qint64> first, std::optional<qint64> last);
    qint64 recordCount() const;

    // The record (from 0) at x, for a chart of this width; nothing left of the axis.
    std::optional<qint64> recordAt(int x) const;
    // The readout for the record at x: "record N: largest L, median M unit".
    QString readoutAt(int x) const;

    QSize sizeHint() const override { return {500, 300}; }

Q_SIGNALS:
    void RecordClicked(qint64 index);
    void SpanDragged(qint64 first, qint64 last);

protected:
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

// Nice tick steps for a range axis up to `top`: 1, 2 or 5 times a power of ten, about `ticks`.
double TickStep(double top, int ticks);
