#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

// The controls of `page` that the Tab key stops at, in the order they stand on it: through its
// layout (a row left to right, a column top to bottom, a grid row by row), then the controls
// placed by hand, top to bottom and left to right. A control that takes the focus is one stop,
// with whatever it holds; a container without focus is entered.
QList<QWidget *> PageStops(QWidget *page);

// Keeps the stops of a tab control's pages right after its tab strip, page by page in the order
// of the tabs and on each page in PageStops order, followed by `after` (the window's controls
// that come next, in their order). Hidden pages' controls are passed over by Tab, so each page
// is reached from its tab and left for `after`. Controls added to a page later fall into place:
// the order is made again whenever a page or a page's control is added or removed.
class TPageTabOrder : public QObject {
    Q_OBJECT

public:
    TPageTabOrder(QTabWidget *pages, const QList<QWidget *> &after);

    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void applyLater();

    QTabWidget *FPages;
    QList<QPointer<QWidget>> FAfter;
    bool FQueued = false;
};
