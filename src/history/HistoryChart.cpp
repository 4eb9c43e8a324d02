#include "HistoryChart.h"

#include "ChangeFill.h"
#include "ValueFormat.h"
#include "ViewChoice.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Margin = 6;
constexpr int AxisTicks = 5;
constexpr int RecordTicks = 6;
constexpr int DragThreshold = 3;
const QColor AxisColour(64, 64, 64);
const QColor GridColour(224, 224, 224);
const QColor MarkColour(0, 0, 0, 40);

double TopRange(const THistoryChartScene &scene) {
    double top = 0.0;
    for (const THistorySeries &one : scene.Series)
        top = std::max(top, one.History.largestFinite());
    return top > 0.0 ? top * 1.05 : 1.0;
}

QString Span(double low, double high) {
    return low == high ? FormatFixed1(low)
                       : FormatFixed1(low) + QStringLiteral("–") + FormatFixed1(high);
}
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

qint64 THistoryChartScene::recordCount() const {
    qint64 count = 0;
    for (const THistorySeries &one : Series)
        count = std::max(count, one.History.recordCount());
    return count;
}

QRect HistoryPlotArea(const THistoryChartScene &scene, int width, int height) {
    const QFontMetrics metrics(scene.Font);
    const int left = metrics.horizontalAdvance(QStringLiteral("00000.0 nm")) + Margin;
    const int top = Margin + int(scene.Series.size()) * metrics.height() + Margin;
    const int bottom = height - 2 * metrics.height() - 2 * Margin;
    return QRect(QPoint(left, top), QPoint(width - Margin - 1, std::max(top + 1, bottom)));
}

std::optional<qint64> HistoryRecordAt(const THistoryChartScene &scene, int width, int height,
                                      int x) {
    const qint64 count = scene.recordCount();
    const QRect area = HistoryPlotArea(scene, width, height);
    if (count == 0 || x < area.left() || x > area.right())
        return std::nullopt;
    const double fraction = double(x - area.left()) / std::max(1, area.width());
    return std::clamp<qint64>(qint64(fraction * double(count)), 0, count - 1);
}

QString HistoryReadout(const THistoryChartScene &scene, qint64 record) {
    QStringList parts;
    for (const THistorySeries &one : scene.Series) {
        const TFileHistory &history = one.History;
        if (record < 0 || record >= history.recordCount())
            continue;
        const THistoryBucket &bucket =
            history.buckets()[std::size_t(record / history.recordsPerBucket())];
        const QString who = scene.Series.size() > 1 ? one.Name + QStringLiteral(": ") : QString();
        parts.append(who + QStringLiteral("largest %1, median %2 %3")
                               .arg(Span(bucket.LargestLow, bucket.LargestHigh),
                                    Span(bucket.MedianLow, bucket.MedianHigh), scene.Units));
    }
    return QStringLiteral("record %1: ").arg(FormatRecordNumber(record + 1)) +
           parts.join(QStringLiteral("; "));
}

void PaintHistoryChart(QPainter &painter, const THistoryChartScene &scene, int width, int height) {
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setFont(scene.Font);
    const QFontMetrics metrics(scene.Font);
    const QRect area = HistoryPlotArea(scene, width, height);
    const double top = TopRange(scene);
    const qint64 count = std::max<qint64>(1, scene.recordCount());
    const auto yOf = [&](double range) {
        const double clamped = std::clamp(range, 0.0, top);
        return area.bottom() - int(clamped / top * area.height());
    };
    const auto xOf = [&](qint64 record) {
        return area.left() + int(double(record) / double(count) * area.width());
    };

    // Range ticks with the unit up the side, record numbers along the bottom.
    const double step = TickStep(top, AxisTicks);
    for (int tick = 0; tick * step <= top; ++tick) {
        const double range = tick * step;
        const int y = yOf(range);
        painter.setPen(GridColour);
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(AxisColour);
        painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - Margin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         FormatFixed1(range) + QLatin1Char(' ') + scene.Units);
    }
    const double recordStep = std::max(1.0, TickStep(double(count), RecordTicks));
    for (int tick = 0; tick * recordStep < double(count); ++tick) {
        const qint64 record = qint64(tick * recordStep);
        const int x = xOf(record);
        painter.setPen(AxisColour);
        painter.drawLine(x, area.bottom(), x, area.bottom() + Margin / 2);
        painter.drawText(x, area.bottom() + Margin + metrics.ascent(),
                         FormatRecordNumber(record + 1));
    }
    painter.setPen(AxisColour);
    painter.drawRect(area);

    if (scene.MarkedFirst) {
        const int x0 = xOf(*scene.MarkedFirst);
        const int x1 = std::max(x0 + 1, xOf(scene.MarkedLast.value_or(*scene.MarkedFirst) + 1));
        painter.fillRect(QRect(QPoint(x0, area.top()), QPoint(x1 - 1, area.bottom())), MarkColour);
    }

    // Per file: the median's band in a paler tone, then the largest one; a bucket at most a few
    // pixels wide, so the drawing costs the same for any length of file.
    for (std::size_t s = 0; s < scene.Series.size(); ++s) {
        const THistorySeries &one = scene.Series[s];
        painter.setPen(one.Colour);
        painter.drawText(area.left(), Margin + int(s) * metrics.height() + metrics.ascent(),
                         one.Name);
        for (const bool largest : {false, true}) {
            const QColor colour = largest ? one.Colour : EarlierOutlineColour(one.Colour);
            for (const THistoryBucket &bucket : one.History.buckets()) {
                const double low = largest ? bucket.LargestLow : bucket.MedianLow;
                const double high = largest ? bucket.LargestHigh : bucket.MedianHigh;
                if (std::isnan(low) || std::isnan(high))
                    continue;
                const int x0 = xOf(bucket.First);
                const int x1 = std::max(x0, xOf(bucket.First + bucket.Count) - 1);
                painter.fillRect(QRect(QPoint(x0, yOf(high)), QPoint(x1, yOf(low))), colour);
            }
        }
    }

    // The readout of the record under the mouse, below the record numbers.
    if (scene.MouseX >= 0) {
        if (const auto record = HistoryRecordAt(scene, width, height, scene.MouseX)) {
            painter.setPen(AxisColour);
            painter.drawLine(scene.MouseX, area.top(), scene.MouseX, area.bottom());
            painter.setPen(Qt::black);
            painter.drawText(QRect(area.left(), height - metrics.height() - Margin / 2,
                                   area.width(), metrics.height()),
                             Qt::AlignRight, HistoryReadout(scene, *record));
        }
    }
}

THistoryChart::THistoryChart(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChartHistory"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    FScene.Font = font();
}

void THistoryChart::setSeries(std::vector<THistorySeries> series) {
    FScene.Series = std::move(series);
    update();
}

void THistoryChart::setUnits(const QString &units) {
    FScene.Units = units;
    update();
}

void THistoryChart::setMarked(std::optional<qint64> first, std::optional<qint64> last) {
    FScene.MarkedFirst = first;
    FScene.MarkedLast = last;
    update();
}

qint64 THistoryChart::recordCount() const {
    return FScene.recordCount();
}

std::optional<qint64> THistoryChart::recordAt(int x) const {
    return HistoryRecordAt(FScene, width(), height(), x);
}

QString THistoryChart::readoutAt(int x) const {
    const auto record = recordAt(x);
    return record ? HistoryReadout(FScene, *record) : QString();
}

void THistoryChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    THistoryChartScene scene = FScene;
    scene.Font = font();
    if (FPressed && FDragTo) {
        scene.MarkedFirst = std::min(*FPressed, *FDragTo);
        scene.MarkedLast = std::max(*FPressed, *FDragTo);
    }
    PaintHistoryChart(painter, scene, width(), height());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void THistoryChart::mousePressEvent(QMouseEvent *event) {
    FPressX = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton)
        FPressed = recordAt(FPressX);
    FDragTo.reset();
    QWidget::mousePressEvent(event);
}

void THistoryChart::mouseMoveEvent(QMouseEvent *event) {
    FScene.MouseX = event->position().toPoint().x();
    if (FPressed && (event->buttons() & Qt::LeftButton)) {
        const auto here = recordAt(FScene.MouseX);
        if (here && (FDragTo || std::abs(FScene.MouseX - FPressX) >= DragThreshold))
            FDragTo = here;
    }
    setToolTip(readoutAt(FScene.MouseX));
    update();
}

void THistoryChart::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && FPressed) {
        const qint64 pressed = *FPressed;
        const auto to = FDragTo;
        FPressed.reset();
        FDragTo.reset();
        if (to && *to != pressed)
            Q_EMIT SpanDragged(std::min(pressed, *to), std::max(pressed, *to));
        else
            Q_EMIT RecordClicked(pressed);
    }
    update();
}

void THistoryChart::leaveEvent(QEvent *event) {
    FScene.MouseX = -1;
    update();
    QWidget::leaveEvent(event);
}
