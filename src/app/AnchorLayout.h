#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// Keeps child controls at fixed distances from the parent edges they are anchored to, as laid
// out at the parent's design size. A control anchored to both opposite edges stretches; one
// anchored to neither stays where it was placed.
class TAnchorLayout : public QObject {
    Q_OBJECT

public:
    enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    Q_DECLARE_FLAGS(Anchors, Anchor)

    // `designSize` is the parent's client size the design positions refer to.
    TAnchorLayout(QWidget *parent, QSize designSize);

    // Places `control` at `design` (relative to the design size) and keeps it anchored. Controls
    // that size themselves (labels) pass autoSize: only their position follows the anchors.
    void add(QWidget *control, QRect design, Anchors anchors, bool autoSize = false);

    // Re-applies the anchors to the parent's current size.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TItem {
        QWidget *Control;
        QRect Design;
        Anchors Anchoring;
        bool AutoSize;
    };
    void place(const TItem &item, QSize size) const;

    QWidget *FParent;
    QSize FDesignSize;
    std::vector<TItem> FItems;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchorLayout::Anchors)
