/*
 * Draws the history chart from a THistoryChartScene and turns mouse input into a chosen record or
 * span. PaintHistoryChart builds a THistoryChartLayout and draws the axes and the marked span. For
 * each series it then draws the name, the readout part when the readout is split, and PaintSeries,
 * which folds the buckets into pixel columns and draws the bands under the mean lines. The legend
 * goes beside the first name unless the readout is split. THistoryChart keeps the scene, and each
 * setter stores its value and repaints. Mouse and readout go through the same layout as painting,
 * so a pixel maps to the record drawn there.
 */
#include "HistoryChart.h"

#include "ChangeFill.h"
#include "ValueFormat.h"
#include "ViewChoice.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int Margin = 6;
// This is how many pixels the mouse must move from the press before a drag counts. Once a drag has
// begun, it continues for any movement.
constexpr int DragThreshold = 3;
constexpr int SampleWidth = 16;
// This alpha, out of 255, keeps the bands light under the lines.
constexpr int BandAlpha = 48;
const QColor AxisColour(64, 64, 64);
const QColor GridColour(224, 224, 224);
const QColor MarkColour(0, 0, 0, 40);

// The statistics a bucket holds, in the order the readout names them.
enum TStat { StatLargest, StatReach, StatMedian, StatCount };

// Any value other than StatLargest and StatReach reads the median, and so do HighOf and SumOf.
double LowOf(const THistoryBucket &bucket, int stat) {
    return stat == StatLargest ? bucket.LargestLow
           : stat == StatReach ? bucket.ReachLow
                               : bucket.MedianLow;
}

double HighOf(const THistoryBucket &bucket, int stat) {
    return stat == StatLargest ? bucket.LargestHigh
           : stat == StatReach ? bucket.ReachHigh
                               : bucket.MedianHigh;
}

double SumOf(const THistoryBucket &bucket, int stat) {
    return stat == StatLargest ? bucket.LargestSum
           : stat == StatReach ? bucket.ReachSum
                               : bucket.MedianSum;
}

const char *NameOf(int stat) {
    return stat == StatLargest ? "largest" : stat == StatReach ? "reach" : "median";
}

bool Shown(const THistoryChartScene &scene, int stat) {
    return stat != StatLargest || scene.ShowLargest;
}

// How a statistic's line is drawn for a file of `colour`.
QPen LineOf(int stat, const QColor &colour) {
    // The median is a thin line in a paler tone, the largest range is a thin dashed line, and the
    // reach is a solid 2-pixel line.
    if (stat == StatMedian)
        return QPen(EarlierOutlineColour(colour), 1.0);
    if (stat == StatLargest)
        return QPen(colour, 1.0, Qt::DashLine);
    return QPen(colour, 2.0);
}

// Where a line of the pen's width lies on whole pixels.
double LineOffset(const QPen &pen) {
    // A line of odd width drawn through a pixel's centre covers whole pixel rows. A 1-pixel line
    // gets 0.5, so it fills one row instead of being smeared over two, while a 2-pixel line gets
    // 0.
    return int(pen.widthF()) % 2 == 1 ? 0.5 : 0.0;
}

QColor BandOf(const QColor &colour) {
    QColor band = colour;
    band.setAlpha(BandAlpha);
    return band;
}

// A value of the readout: "%.1f", but with an exponent where that would run to many digits.
QString ReadoutNumber(double value) {
    constexpr double LargestFixed = 1e7;
    if (!std::isfinite(value) || std::abs(value) < LargestFixed)
        return FormatFixed1(value);
    // A value of 12345678 gives "1.235e+07" here, with the point then replaced by the locale's
    // decimal point.
    return QString::number(value, 'g', 4).replace(QLatin1Char('.'), LocaleDecimalPoint());
}

QString Span(double low, double high) {
    return low == high ? ReadoutNumber(low)
                       : ReadoutNumber(low) + QStringLiteral("–") + ReadoutNumber(high);
}

// The readout in its parts: "record N" (with the estimated time) and one part per file.
struct TReadout {
    QString Head;
    QStringList Files; // empty for a file without the record
};

TReadout ReadoutOf(const THistoryChartScene &scene, qint64 record) {
    TReadout readout;
    // Records count from 0 inside the chart but are shown from 1.
    readout.Head = QStringLiteral("record %1").arg(FormatRecordNumber(record + 1));
    const QString time = RecordTimeText(scene.axisClock(), record);
    if (!time.isEmpty())
        readout.Head += QStringLiteral(", estimated ") + time;
    for (const THistorySeries &one : scene.Series) {
        const TFileHistory &history = one.History;
        // An empty part keeps Files in step with scene.Series, one entry per series, even for a
        // file shorter than the record.
        if (record < 0 || record >= history.recordCount()) {
            readout.Files.append(QString());
            continue;
        }
        const THistoryBucket &bucket =
            history.buckets()[std::size_t(record / history.recordsPerBucket())];
        QStringList values;
        for (int stat = 0; stat < StatCount; ++stat) {
            if (Shown(scene, stat))
                values.append(QLatin1StringView(NameOf(stat)) + QLatin1Char(' ') +
                              Span(LowOf(bucket, stat), HighOf(bucket, stat)));
        }
        readout.Files.append(values.join(QStringLiteral(", ")) + QLatin1Char(' ') + scene.Units);
    }
    return readout;
}

// One column of the chart: the buckets that start in it, joined.
struct TColumn {
    int Left = 0;
    int Right = 0;
    std::array<double, StatCount> Low{};
    std::array<double, StatCount> High{};
    std::array<double, StatCount> Sum{};
    qint64 Valued = 0;

    double mean(int stat) const { return Valued > 0 ? Sum[stat] / double(Valued) : NAN; }
};

// Buckets come in order of First, so the buckets that start on the same pixel are neighbours and
// are joined into one column. fmin and fmax pass over NaN, and the sums and Valued add up, so a
// column's mean is a mean over all of its records.
std::vector<TColumn> ColumnsOf(const TFileHistory &history, const THistoryChartLayout &layout) {
    std::vector<TColumn> columns;
    for (const THistoryBucket &bucket : history.buckets()) {
        const int left = layout.xOf(bucket.First);
        // The end is exclusive, hence the -1. When a bucket is narrower than a pixel, its right
        // edge is held at its left edge.
        const int right = std::max(left, layout.xOf(bucket.First + bucket.Count) - 1);
        if (columns.empty() || columns.back().Left != left) {
            TColumn column;
            column.Left = left;
            column.Right = right;
            for (int stat = 0; stat < StatCount; ++stat) {
                column.Low[std::size_t(stat)] = LowOf(bucket, stat);
                column.High[std::size_t(stat)] = HighOf(bucket, stat);
                column.Sum[std::size_t(stat)] = SumOf(bucket, stat);
            }
            column.Valued = bucket.Valued;
            columns.push_back(column);
            continue;
        }
        TColumn &column = columns.back();
        column.Right = std::max(column.Right, right);
        for (int stat = 0; stat < StatCount; ++stat) {
            const auto s = std::size_t(stat);
            column.Low[s] = std::fmin(column.Low[s], LowOf(bucket, stat));
            column.High[s] = std::fmax(column.High[s], HighOf(bucket, stat));
            column.Sum[s] += SumOf(bucket, stat);
        }
        column.Valued += bucket.Valued;
    }
    return columns;
}

void PaintSeries(QPainter &painter, const THistoryChartScene &scene,
                 const THistoryChartLayout &layout, const THistorySeries &one) {
    const std::vector<TColumn> columns = ColumnsOf(one.History, layout);
    // The light bands first, where a column holds more than one value, then the lines over them.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int stat = 0; stat < StatCount; ++stat) {
        if (!Shown(scene, stat))
            continue;
        for (const TColumn &column : columns) {
            const auto s = std::size_t(stat);
            // The negated test skips a column with a single value (High equal to Low) and also one
            // with NaN ends.
            if (!(column.High[s] > column.Low[s]))
                continue;
            painter.fillRect(QRect(QPoint(column.Left, layout.yOf(column.High[s])),
                                   QPoint(column.Right, layout.yOf(column.Low[s]))),
                             BandOf(one.Colour));
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The reach is drawn last, so it lies over the other two lines.
    for (const int stat : {StatLargest, StatMedian, StatReach}) {
        if (!Shown(scene, stat))
            continue;
        const QPen pen = LineOf(stat, one.Colour);
        const double offset = LineOffset(pen);
        painter.setPen(pen);
        QPolygonF line;
        const auto flush = [&] {
            // flush ends the line at a NaN column, so a gap shows where no record has the
            // statistic. A single point would draw nothing as a polyline, so it gets a partner one
            // pixel to its right.
            if (line.size() == 1) // a lone value: a short dash across its column
                line.append(line.first() + QPointF(1.0, 0.0));
            painter.drawPolyline(line);
            line.clear();
        };
        for (const TColumn &column : columns) {
            const double mean = column.mean(stat);
            if (std::isnan(mean)) {
                flush();
                continue;
            }
            const double y = layout.yOf(mean) + offset;
            line.append(QPointF(column.Left + offset, y));
            // A column wider than one pixel gets two points, so the mean runs flat across the
            // column's width.
            if (column.Right > column.Left)
                line.append(QPointF(column.Right + offset, y));
        }
        flush();
    }
    // Antialiasing is switched off again so that it does not carry over into the legend and text
    // drawn later.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// The legend of the lines, right-aligned on the first name line in the first file's colours;
// left out when it does not fit beside `left`.
void PaintLegend(QPainter &painter, const THistoryChartScene &scene,
                 const THistoryChartLayout &layout, int left) {
    if (scene.Series.empty())
        return;
    const QColor colour = scene.Series.front().Colour;
    const QFontMetrics metrics(scene.Font);
    const int gap = metrics.horizontalAdvance(QStringLiteral("  "));
    std::vector<std::pair<int, QString>> entries; // statistic (StatCount: the band) and text
    // The legend's order is reach, median and largest, followed by the band, which is entered as
    // StatCount.
    for (const int stat : {StatReach, StatMedian, StatLargest}) {
        if (Shown(scene, stat))
            entries.emplace_back(stat, QLatin1StringView(NameOf(stat)));
    }
    entries.emplace_back(StatCount, QStringLiteral("lowest–highest"));
    int width = 0;
    for (const auto &entry : entries)
        width += SampleWidth + gap / 2 + metrics.horizontalAdvance(entry.second) + gap;
    // Each entry is a sample, half a gap, its text and a gap, and the gap after the last entry is
    // removed.
    width -= gap;
    int x = layout.width() - Margin - width;
    // Rather than overlap the first file's name, the legend is left out.
    if (x < left)
        return;
    const int top = layout.nameTop(0);
    const int middle = top + metrics.height() / 2;
    for (const auto &[stat, text] : entries) {
        if (stat == StatCount) {
            painter.fillRect(QRect(x, top + 2, SampleWidth, metrics.height() - 4), BandOf(colour));
        } else {
            const QPen pen = LineOf(stat, colour);
            painter.setPen(pen);
            painter.drawLine(QPointF(x, middle + LineOffset(pen)),
                             QPointF(x + SampleWidth, middle + LineOffset(pen)));
        }
        x += SampleWidth + gap / 2;
        painter.setPen(AxisColour);
        painter.drawText(x, top + metrics.ascent(), text);
        x += metrics.horizontalAdvance(text) + gap;
    }
}

} // namespace

qint64 THistoryChartScene::recordCount() const {
    // This is the longest file's count, or 0 without series.
    qint64 count = 0;
    for (const THistorySeries &one : Series)
        count = std::max(count, one.History.recordCount());
    return count;
}

double THistoryChartScene::largestShown() const {
    // Starting at 0 keeps the top at 0 or above when there are no series or no finite values.
    double top = 0.0;
    for (const THistorySeries &one : Series)
        top = std::max(top, ShowLargest ? one.History.largestFinite() : one.History.reachFinite());
    return top;
}

TRecordClock THistoryChartScene::clockOf(const THistorySeries &series) const {
    return {series.History.recordCount(), series.Modified, IntervalSeconds};
}

TRecordClock THistoryChartScene::axisClock() const {
    const qint64 count = recordCount();
    for (const THistorySeries &one : Series) {
        // The first series as long as the longest one gives the times along the bottom. Without
        // series, the clock is a default one.
        if (one.History.recordCount() == count)
            return clockOf(one);
    }
    return {};
}

std::optional<qint64> HistoryRecordAt(const THistoryChartScene &scene, int width, int height,
                                      int x) {
    return THistoryChartLayout(scene, width, height).recordAt(x);
}

QString HistoryReadout(const THistoryChartScene &scene, qint64 record) {
    const TReadout readout = ReadoutOf(scene, record);
    QStringList parts;
    for (std::size_t s = 0; s < scene.Series.size(); ++s) {
        if (readout.Files[qsizetype(s)].isEmpty())
            continue;
        // File names are shown only when several files share the chart, and without their
        // directories.
        const QString who = scene.Series.size() > 1
                                ? QFileInfo(scene.Series[s].Name).fileName() + QStringLiteral(": ")
                                : QString();
        parts.append(who + readout.Files[qsizetype(s)]);
    }
    // When no file has the record, the text ends after "record N" and the colon.
    return readout.Head + QStringLiteral(": ") + parts.join(QStringLiteral("; "));
}

void PaintHistoryChart(QPainter &painter, const THistoryChartScene &scene, int width, int height) {
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setFont(scene.Font);
    const QFontMetrics metrics(scene.Font);
    const THistoryChartLayout layout(scene, width, height);
    const QRect area = layout.area();
    const TRangeScale &scale = layout.scale();

    // Range ticks up the side with the unit on its side beside them, record numbers (or times)
    // along the bottom.
    for (int tick = 0; tick < scale.Ticks; ++tick) {
        const int y = layout.yOf(scale.tick(tick));
        painter.setPen(GridColour);
        painter.drawLine(area.left(), y, area.right(), y);
        painter.setPen(AxisColour);
        painter.drawText(QRect(0, y - metrics.height() / 2, area.left() - Margin, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, scale.text(tick));
    }
    painter.save();
    painter.translate(Margin, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRect(-area.height() / 2, 0, area.height(), metrics.height()), Qt::AlignCenter,
                     scene.Units);
    painter.restore();
    for (const THistoryTick &tick : layout.ticks()) {
        painter.drawLine(tick.X, area.bottom(), tick.X, area.bottom() + Margin / 2);
        painter.drawText(tick.TextLeft, layout.tickTextTop() + metrics.ascent(), tick.Text);
    }
    painter.drawRect(area);

    if (scene.MarkedFirst) {
        const int x0 = layout.xOf(*scene.MarkedFirst);
        // The mark runs up to the start of the record after the last one, so it covers that
        // record's pixels, and it is at least one pixel wide. Without MarkedLast it marks one
        // record.
        const int x1 =
            std::max(x0 + 1, layout.xOf(scene.MarkedLast.value_or(*scene.MarkedFirst) + 1));
        painter.fillRect(QRect(QPoint(x0, area.top()), QPoint(x1 - 1, area.bottom())), MarkColour);
    }

    // The readout of the record under the mouse, below the record numbers; when it is too long
    // for the line, each file's part beside its name (the name shortened in its middle to leave
    // it room). Without the mouse, how times are estimated.
    qint64 hovered = -1;
    if (scene.MouseX >= 0)
        hovered = layout.recordAt(scene.MouseX).value_or(-1);
    const bool record = hovered >= 0;
    const QRect readoutLine(area.left(), layout.readoutTop(), area.width(), metrics.height());
    const int space = metrics.horizontalAdvance(QLatin1Char(' '));
    const QString whole = record ? HistoryReadout(scene, hovered) : QString();
    // Only a readout too wide for its line is split. Its head goes on the readout line, and each
    // file's part goes beside that file's name.
    const bool split = record && metrics.horizontalAdvance(whole) > readoutLine.width();
    const TReadout readout = split ? ReadoutOf(scene, hovered) : TReadout();

    // Per file its name, its bands and its lines, a column at a time, so the drawing costs the
    // same for any length of file.
    int firstNameEnd = area.left();
    for (std::size_t s = 0; s < scene.Series.size(); ++s) {
        const THistorySeries &one = scene.Series[s];
        const int baseline = layout.nameTop(int(s)) + metrics.ascent();
        const QString part = split ? readout.Files[qsizetype(s)] : QString();
        // Room is kept for the two spaces drawn before the part and one more.
        const int partWidth = part.isEmpty() ? 0 : metrics.horizontalAdvance(part) + 3 * space;
        const QString name =
            metrics.elidedText(one.Name, Qt::ElideMiddle,
                               std::max(width / 4, width - Margin - area.left() - partWidth));
        painter.setPen(one.Colour);
        painter.drawText(area.left(), baseline, name);
        const int nameEnd = area.left() + metrics.horizontalAdvance(name);
        if (s == 0)
            firstNameEnd = nameEnd;
        if (!part.isEmpty()) {
            painter.setPen(Qt::black);
            const int left = nameEnd + 2 * space;
            painter.drawText(
                left, baseline,
                metrics.elidedText(part, Qt::ElideRight, std::max(0, width - Margin - left)));
        }
        PaintSeries(painter, scene, layout, one);
    }

    // A split readout fills the name lines, so the legend is left out then.
    if (!split)
        PaintLegend(painter, scene, layout, firstNameEnd + 2 * space);
    if (record) {
        painter.setPen(AxisColour);
        painter.drawLine(scene.MouseX, area.top(), scene.MouseX, area.bottom());
        painter.setPen(Qt::black);
        painter.drawText(readoutLine, Qt::AlignRight, split ? readout.Head : whole);
    } else if (const QString note = EstimateNote(scene.axisClock()); !note.isEmpty()) {
        painter.setPen(AxisColour);
        painter.drawText(readoutLine, Qt::AlignLeft,
                         metrics.elidedText(note, Qt::ElideRight, readoutLine.width()));
    }
}

THistoryChart::THistoryChart(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChartHistory"));
    // Mouse tracking delivers moves with no button held, so the readout and tooltip follow the
    // mouse.
    setMouseTracking(true);
    // StrongFocus lets the chart take focus, which paintEvent shows with a dotted frame.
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

void THistoryChart::setShowLargest(bool show) {
    FScene.ShowLargest = show;
    update();
}

void THistoryChart::setInterval(qint64 seconds) {
    // A negative interval is stored as 0, which means none.
    FScene.IntervalSeconds = std::max<qint64>(0, seconds);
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

THistoryChartLayout THistoryChart::chartLayout() const {
    return THistoryChartLayout(FScene, width(), height());
}

std::optional<qint64> THistoryChart::recordAt(int x) const {
    return chartLayout().recordAt(x);
}

QString THistoryChart::readoutAt(int x) const {
    const auto record = recordAt(x);
    return record ? HistoryReadout(FScene, *record) : QString();
}

void THistoryChart::changeEvent(QEvent *event) {
    // The chart is laid out in the font it is painted with, for the mouse as well: the window's
    // font reaches it after it was made.
    if (event->type() == QEvent::FontChange) {
        FScene.Font = font();
        update();
    }
    QWidget::changeEvent(event);
}

void THistoryChart::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // A drag in progress is shown as the mark on a copy of the scene. FScene's own mark changes
    // only through setMarked.
    THistoryChartScene scene = FScene;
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
    // A press left of the axis leaves FPressed empty, so its release emits nothing.
    if (event->button() == Qt::LeftButton)
        FPressed = recordAt(FPressX);
    // Each press starts without a drag.
    FDragTo.reset();
    QWidget::mousePressEvent(event);
}

void THistoryChart::mouseMoveEvent(QMouseEvent *event) {
    FScene.MouseX = event->position().toPoint().x();
    if (FPressed && (event->buttons() & Qt::LeftButton)) {
        const auto here = recordAt(FScene.MouseX);
        // A move outside the axes keeps the last record reached.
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
        // The drag state is cleared before the signals go out, so a slot that repaints or marks
        // records sees no drag in progress.
        FPressed.reset();
        FDragTo.reset();
        // A drag that ends on its starting record counts as a click.
        if (to && *to != pressed)
            Q_EMIT SpanDragged(std::min(pressed, *to), std::max(pressed, *to));
        else
            Q_EMIT RecordClicked(pressed);
    }
    // The repaint drops the drag's temporary mark.
    update();
}

void THistoryChart::leaveEvent(QEvent *event) {
    // -1 hides the readout and the mouse line.
    FScene.MouseX = -1;
    update();
    QWidget::leaveEvent(event);
}
