#include "LegendLabel.h"

#include <QPainter>
#include <QStyle>

TLegendLabel::TLegendLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent) {
    setTextFormat(Qt::PlainText);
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
