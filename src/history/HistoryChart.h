#pragma once

#include "FileHistory.h"

#include <QColor>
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

// The chart of the History page: per file, in its legend colour, the largest range of every
// record (solid) and its median (a paler tone), record numbers along the bottom, ranges up the
// side in the unit, the names at the top, and a readout of the record under the mouse. A click
// chooses a record and a drag a span; the chosen one is marked.
class THistoryChart : public QWidget {
    Q_OBJECT

public:
    explicit THistoryChart(QWidget *parent = nullptr);

    void setSeries(std::vector<THistorySeries> series);
    const std::vector<THistorySeries> &series() const { return FSeries; }
    void setUnits(const QString &units);
    // The marked records (from 0), none for the latest record.
    void setMarked(std::optional<qint64> first, std::optional<qint64> last);
    qint64 recordCount() const;

    // The record (from 0) at x, for a chart of this width; nothing left of the axis.
    std::optional<qint64> recordAt(int x) const;
    // The readout for the record at x: "record N: largest L, median M unit".
    QString readoutAt(int x) const;

    // Draws the chart of `width` × `height` pixels on `painter`: the screen and the files.
    void paintChart(QPainter &painter, int width, int height) const;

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
    QRect plotArea(int width, int height) const;
    double topRange() const;

    std::vector<THistorySeries> FSeries;
    QString FUnits = QStringLiteral("nm");
    std::optional<qint64> FMarkedFirst;
    std::optional<qint64> FMarkedLast;
    std::optional<qint64> FPressed;
    std::optional<qint64> FDragTo;
    int FMouseX = -1;
    int FPressX = 0;
};

// Nice tick steps for a range axis up to `top`: 1, 2 or 5 times a power of ten, about `ticks`.
double TickStep(double top, int ticks);
