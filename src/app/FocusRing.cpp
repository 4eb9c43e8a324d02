/*
 * Draws a focus frame as a sibling widget laid over its target. The constructor filters the
 * target's events, and Follow copies the target's geometry and visibility. paintEvent clips the
 * style's focus rectangle to a band along the edge.
 */
#include "FocusRing.h"

#include <QEvent>
#include <QRegion>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

TFocusRing::TFocusRing(QWidget *target)
    : QWidget(target->parentWidget())
    , FTarget(target) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    Follow();
}

void TFocusRing::Follow() {
    setGeometry(FTarget->geometry());
    setVisible(FTarget->hasFocus() && FTarget->isVisible());
    // Raised on every update, so that siblings stacked later do not cover it.
    raise();
}

bool TFocusRing::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FTarget) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TFocusRing::EdgeWidth() const {
    // At least 2 pixels, even when the style reports a smaller margin.
    return std::max(2, style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this));
}

void TFocusRing::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    // Some styles fill the focus rectangle with a tint: only its edge is drawn, so that the
    // picture inside stays exactly as it is without the focus.
    const int edge = EdgeWidth();
    // For a 100×50 ring with an edge of 2, the clip is the whole rectangle minus the inner 96×46
    // one.
    painter.setClipRegion(QRegion(rect()) - QRegion(rect().adjusted(edge, edge, -edge, -edge)));
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Base);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
