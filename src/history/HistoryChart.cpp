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

THistoryChart::THistoryChart(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChartHistory"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, Qt::white);
    setPalette(ground);
}

void THistoryChart::setSeries(std::vector<THistorySeries> series) {
    FSeries = std::move(series);
    update();
}

void THistoryChart::setUnits(const QString &units) {
    FUnits = units;
    update();
}

void THistoryChart::setMarked(std::optional<qint64> first, std::optional<qint64> last) {
    FMarkedFirst = first;
    FMarkedLast = last;
    update();
}

qint64 THistoryChart::recordCount() const {
    qint64 count = 0;
    for (const THistorySeries &one : FSeries)
        count = std::max(count, one.History.recordCount());
    return count;
}

double THistoryChart::topRange() const {
    double top = 0.0;
    for (const THistorySeries &one : FSeries)
        top = std::max(top, one.History.largestFinite());
    return top > 0.0 ? top * 1.05 : 1.0;
}

QRect THistoryChart::plotArea(int width, int height) const {
    const QFontMetrics metrics(font());
    const int left = metrics.horizontalAdvance(QStringLiteral("00000.0 nm")) + Margin;
    const int top = Margin + int(FSeries.size()) * metrics.height() + Margin;
    const int bottom = height - metrics.height() - 2 * Margin;
    return QRect(QPoint(left, top), QPoint(width - Margin - 1, std::max(top + 1, bottom)));
}

std::optional<qint64> THistoryChart::recordAt(int x) const {
    const qint64 count = recordCount();
    const QRect area = plotArea(width(), height());
    if (count == 0 || x < area.left() || x > area.right())
        return std::nullopt;
    const double fraction = double(x - area.left()) / std::max(1, area.width());
    return std::clamp<qint64>(qint64(fraction * double(count)), 0, count - 1);
}

QString THistoryChart::readoutAt(int x) const {
    const auto index = recordAt(x);
    if (!index)
        return {};
    QStringList parts;
    for (const THistorySeries &one : FSeries) {
        const TFileHistory &history = one.History;
        if (*index >= history.recordCount())
            continue;
        const THistoryBucket &bucket =
            history.buckets()[std::size_t(*index / history.recordsPerBucket())];
        const auto span = [](double low, double high) {
            return low == high ? FormatFixed1(low)
                               : FormatFixed1(low) + QStringLiteral("–") + FormatFixed1(high);
        };
        parts.append(QStringLiteral("%1 largest %2, median %3 %4")
                         .arg(FSeries.size() > 1 ? one.Name + QStringLiteral(":") : QString(),
                              span(bucket.LargestLow, bucket.LargestHigh),
                              span(bucket.MedianLow, bucket.MedianHigh), FUnits)
                         .trimmed());
    }
    return QStringLiteral("record %1: ").arg(FormatRecordNumber(*index + 1)) +
           parts.join(QStringLiteral("; "));
}

void THistoryChart::paintChart(QPainter &painter, int width, int height) const {
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect area = plotArea(width, height);
    const double top = topRange();
    const qint64 count = std::max<qint64>(1, recordCount());
    const auto yOf = [&](double range) {
        const double clamped = std::clamp(range, 0.0, top);
        return area.bottom() - int(clamped / top * area.height());
    };
    const auto xOf = [&](qint64 record) {
        return area.left() + int(double(record) / double(count) * area.width());
    };

    // Range ticks with the unit, record numbers along the bottom.
    const double step = TickStep(top, AxisTicks);
    for (double range = 0.0; range <= top; range += step) {
        const int y = yOf(range);
        painter.setPen(GridColour);
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(AxisColour);
        const QString label = FormatFixed1(range) + QLatin1Char(' ') + FUnits;
        painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - Margin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    const double recordStep = std::max(1.0, TickStep(double(count), RecordTicks));
    for (double record = 0.0; record < double(count); record += recordStep) {
        const int x = xOf(qint64(record));
        painter.setPen(AxisColour);
        painter.drawLine(x, area.bottom(), x, area.bottom() + Margin / 2);
        const QString label = FormatRecordNumber(qint64(record) + 1);
        painter.drawText(x, area.bottom() + Margin + metrics.ascent(), label);
    }
    painter.drawRect(area);

    // The chosen record or span.
    const std::optional<qint64> first =
        FPressed && FDragTo ? std::min(*FPressed, *FDragTo) : FMarkedFirst;
    const std::optional<qint64> last =
        FPressed && FDragTo ? std::max(*FPressed, *FDragTo) : FMarkedLast;
    if (first) {
        const int x0 = xOf(*first);
        const int x1 = std::max(x0 + 1, xOf((last ? *last : *first) + 1));
        painter.fillRect(QRect(QPoint(x0, area.top()), QPoint(x1 - 1, area.bottom())), MarkColour);
    }

    // Per file: the median's band under the largest one, a bucket per pixel column at most.
    for (std::size_t s = 0; s < FSeries.size(); ++s) {
        const THistorySeries &one = FSeries[s];
        painter.setPen(one.Colour);
        painter.drawText(area.left(), Margin + int(s) * metrics.height() + metrics.ascent(),
                         one.Name);
        const QColor median = EarlierOutlineColour(one.Colour);
        for (const bool largest : {false, true}) {
            painter.setPen(largest ? one.Colour : median);
            for (const THistoryBucket &bucket : one.History.buckets()) {
                const double low = largest ? bucket.LargestLow : bucket.MedianLow;
                const double high = largest ? bucket.LargestHigh : bucket.MedianHigh;
                if (std::isnan(low) || std::isnan(high))
                    continue;
                const int x0 = xOf(bucket.First);
                const int x1 = std::max(x0, xOf(bucket.First + bucket.Count) - 1);
                const QRect band(QPoint(x0, yOf(high)), QPoint(x1, yOf(low)));
                painter.fillRect(band, painter.pen().color());
            }
        }
    }

    // The readout of the record under the mouse.
    if (FMouseX >= 0) {
        const QString readout = readoutAt(FMouseX);
        if (!readout.isEmpty()) {
            painter.setPen(AxisColour);
            painter.drawLine(FMouseX, area.top(), FMouseX, area.bottom());
            painter.setPen(Qt::black);
            painter.drawText(
                QRect(area.left(), height - metrics.height() - 1, area.width(), metrics.height()),
                Qt::AlignRight, readout);
        }
    }
}

void THistoryChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintChart(painter, width(), height());
}

void THistoryChart::mousePressEvent(QMouseEvent *event) {
    FPressX = event->position().toPoint().x();
    if (event->button() == Qt::LeftButton)
        FPressed = recordAt(FPressX);
    FDragTo.reset();
    QWidget::mousePressEvent(event);
}

void THistoryChart::mouseMoveEvent(QMouseEvent *event) {
    FMouseX = event->position().toPoint().x();
    if (FPressed && (event->buttons() & Qt::LeftButton)) {
        const auto here = recordAt(FMouseX);
        if (here && (FDragTo || std::abs(FMouseX - FPressX) >= DragThreshold))
            FDragTo = here;
    }
    setToolTip(readoutAt(FMouseX));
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
    FMouseX = -1;
    update();
    QWidget::leaveEvent(event);
}
