/*
 * Paints legend captions cut to the label's width and fills every legend slot from the files read.
 * A label's text() stays whole, and painting swaps in the elided form only when it differs.
 * ShowLegend first resets all slots to the no-file caption and hint. It then writes each file's
 * range caption and name hint into the slot LegendSlotFor picks.
 */
#include "LegendLabel.h"

#include "Legend.h"
#include "NameHint.h"
#include "PolarRecord.h"

#include <QPainter>
#include <QStyle>

TLegendLabel::TLegendLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
    // The column width less the gap is 171 pixels, so adjustSize can never make a caption touch
    // the next column.
    setMaximumWidth(ColumnWidth - ColumnGap);
}

QString TLegendLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void TLegendLabel::paintEvent(QPaintEvent *event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

void ShowLegend(std::span<QLabel *const> labels, const std::vector<TPolarRecord> &records,
                const QStringList &files, const QString &units) {
    for (QLabel *label : labels) {
        label->setText(QString(LegendNoFileCaption));
        label->setToolTip(QString(LegendNoFileHint));
        label->adjustSize();
    }
    // From the ninth on every file takes the first slot, which shows the last of them: the
    // ones in between are passed over.
    const size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
        // With ten files and eight labels, i jumps from 8 straight to 9, so of the extra files
        // only the tenth is written.
        if (i >= labels.size() && i + 1 < count)
            i = count - 1;
        const TPolarRecord &record = records[i];
        QLabel *label = labels[size_t(LegendSlotFor(qsizetype(i)))];
        label->setText(LegendCaption(record.MinRange, record.MaxRange, units));
        label->setToolTip(NameHint(files[qsizetype(i)], record.NameState));
        label->adjustSize();
    }
}
