/*
 * Works out the Tab order of a tab control's pages from where their controls stand, and keeps that
 * order current. ItemsInPlace sorts a layout's items by row and column, and LaidOut walks nested
 * layouts. ChildrenInPlace then appends hand-placed children by position. CollectStops keeps the
 * focusable controls and descends into the rest. TPageTabOrder chains the tab bar, each page's
 * stops and the later controls with setTabOrder. It rebuilds that chain once per event-loop pass
 * when pages or their children change.
 */
#include "PageTabOrder.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace {

// The layout's items in the order they stand.
QList<QLayoutItem *> ItemsInPlace(QLayout *layout) {
    struct TPlaced {
        int Row;
        int Column;
        QLayoutItem *Item;
    };
    QList<TPlaced> placed;
    for (int i = 0; i < layout->count(); ++i) {
        int row = 0;
        // Outside grids and forms, the index serves as the column on row 0, so a box layout keeps
        // its insertion order.
        int column = i;
        if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &row, &role);
            // The role's numeric value orders a row's label before its field and its field before
            // a spanning item.
            column = int(role);
        }
        placed.append({row, column, layout->itemAt(i)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const TPlaced &a, const TPlaced &b) {
        return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
    });
    // Reversed directions place the first item last on screen, so the standing order is the
    // reverse of the index order.
    if (auto *box = qobject_cast<QBoxLayout *>(layout);
        box && (box->direction() == QBoxLayout::RightToLeft ||
                box->direction() == QBoxLayout::BottomToTop))
        std::reverse(placed.begin(), placed.end());
    QList<QLayoutItem *> items;
    for (const TPlaced &p : placed)
        items.append(p.Item);
    return items;
}

void LaidOut(QLayout *layout, QList<QWidget *> &widgets) {
    for (QLayoutItem *item : ItemsInPlace(layout)) {
        if (QWidget *widget = item->widget())
            widgets.append(widget);
        else if (QLayout *inner = item->layout())
            LaidOut(inner, widgets);
    }
}

// The child widgets of `container` in the order they stand.
QList<QWidget *> ChildrenInPlace(QWidget *container) {
    QList<QWidget *> ordered;
    if (QLayout *layout = container->layout())
        LaidOut(layout, ordered);
    QList<QWidget *> placedByHand;
    for (QObject *object : container->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        // Children already reached through the layout are left out, and so are separate windows.
        if (widget && !widget->isWindow() && !ordered.contains(widget))
            placedByHand.append(widget);
    }
    std::stable_sort(placedByHand.begin(), placedByHand.end(), [](QWidget *a, QWidget *b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    return ordered + placedByHand;
}

void CollectStops(QWidget *container, QList<QWidget *> &stops) {
    for (QWidget *widget : ChildrenInPlace(container)) {
        if (widget->parentWidget() != container)
            continue; // laid out from elsewhere
        if (widget->focusPolicy() & Qt::TabFocus) {
            QWidget *proxy = widget->focusProxy();
            // A control that passes its focus to something outside itself is not a stop of its
            // own.
            if (!proxy || widget->isAncestorOf(proxy))
                stops.append(widget);
        } else {
            CollectStops(widget, stops);
        }
    }
}

} // namespace

QList<QWidget *> PageStops(QWidget *page) {
    QList<QWidget *> stops;
    CollectStops(page, stops);
    return stops;
}

TPageTabOrder::TPageTabOrder(QTabWidget *pages, const QList<QWidget *> &after)
    : QObject(pages)
    , FPages(pages) {
    setObjectName(QStringLiteral("PageTabOrder"));
    for (QWidget *widget : after)
        FAfter.append(widget);
    // A page inserted or removed is added to or taken from this direct stacked widget, so its
    // ChildAdded and ChildRemoved events trigger a rebuild.
    if (auto *stack = pages->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->installEventFilter(this);
    watch();
    apply();
}

void TPageTabOrder::watch() {
    for (int i = 0; i < FPages->count(); ++i) {
        // Installing again moves the filter to the front, and never doubles it.
        FPages->widget(i)->installEventFilter(this);
    }
}

void TPageTabOrder::apply() {
    // Cleared first, so that an event arriving during the rebuild can queue the next one.
    FQueued = false;
    watch();
    QList<QWidget *> chain{FPages->tabBar()};
    for (int i = 0; i < FPages->count(); ++i)
        chain += PageStops(FPages->widget(i));
    for (const QPointer<QWidget> &widget : FAfter) {
        if (widget)
            chain.append(widget);
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TPageTabOrder::applyLater() {
    if (FQueued)
        return;
    FQueued = true;
    // Queued, so that several changes in one pass cost a single rebuild.
    QMetaObject::invokeMethod(this, &TPageTabOrder::apply, Qt::QueuedConnection);
}

bool TPageTabOrder::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
    case QEvent::LayoutRequest:
        applyLater();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
