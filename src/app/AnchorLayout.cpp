/*
 * Moves and stretches child controls by the difference between the parent's current size and its
 * design size, and reapplies every anchor whenever the parent receives a resize event.
 */
#include "AnchorLayout.h"

#include <QEvent>
#include <QWidget>

TAnchorLayout::TAnchorLayout(QWidget *parent, QSize designSize)
    : QObject(parent)
    , FParent(parent)
    , FDesignSize(designSize) {
    parent->installEventFilter(this);
}

void TAnchorLayout::add(QWidget *control, QRect design, Anchors anchors, bool autoSize) {
    FItems.push_back({control, design, anchors, autoSize});
    // Placed at once, so the control is in place before the parent's next resize.
    place(FItems.back(), FParent->size());
}

void TAnchorLayout::apply() {
    const QSize size = FParent->size();
    for (const TItem &item : FItems)
        place(item, size);
}

bool TAnchorLayout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FParent && event->type() == QEvent::Resize)
        apply();
    // Returning the base result lets the resize still reach the parent as usual.
    return QObject::eventFilter(watched, event);
}

void TAnchorLayout::place(const TItem &item, QSize size) const {
    // For a design width of 400 and a parent of 500, dw is 100: a Right-only control moves 100 to
    // the right, and a Left and Right one grows by 100; when the parent shrinks, the width stops
    // at 0.
    const int dw = size.width() - FDesignSize.width();
    const int dh = size.height() - FDesignSize.height();
    QRect rect = item.Design;
    if (item.AutoSize)
        rect.setSize(item.Control->sizeHint());

    if (item.Anchoring.testFlag(Right)) {
        if (item.Anchoring.testFlag(Left))
            rect.setWidth(std::max(0, rect.width() + dw));
        else
            rect.moveLeft(rect.left() + dw);
    }
    if (item.Anchoring.testFlag(Bottom)) {
        if (item.Anchoring.testFlag(Top))
            rect.setHeight(std::max(0, rect.height() + dh));
        else
            rect.moveTop(rect.top() + dh);
    }
    item.Control->setGeometry(rect);
}
