#include "FocusRing.h"

#include <QEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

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

void TFocusRing::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.backgroundColor = palette().color(QPalette::Base);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
