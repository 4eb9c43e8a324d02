/*
 * Gives a QComboBox an accessible interface of its own and announces its changes.
 * TAccessibleComboBox keeps no state and answers each query from the live combo box: name, value
 * and the read-only text come from currentText(), its child is the popup's item view, and its
 * actions toggle that popup. TComboBoxAnnouncer remembers the last item it saw and, when the shown
 * item differs and a reader listens, sends a text insert event and then a remove event.
 */
#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <utility>

TAccessibleComboBox::TAccessibleComboBox(QWidget *comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {
    // comboBox() casts with static_cast and no check, so the widget must be a QComboBox; the
    // assert catches other widgets only in debug builds.
    Q_ASSERT(qobject_cast<QComboBox *>(comboBox));
}

void *TAccessibleComboBox::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QComboBox *TAccessibleComboBox::comboBox() const {
    return static_cast<QComboBox *>(widget());
}

int TAccessibleComboBox::childCount() const {
    // The popup's item view is the one child, and only while a view exists; child() and
    // indexOfChild() keep to the same rule: index 0 or nothing.
    return comboBox()->view() ? 1 : 0;
}

QAccessibleInterface *TAccessibleComboBox::child(int index) const {
    if (index != 0 || !comboBox()->view())
        return nullptr;
    return QAccessible::queryAccessibleInterface(comboBox()->view());
}

int TAccessibleComboBox::indexOfChild(const QAccessibleInterface *child) const {
    return child && child->object() == comboBox()->view() ? 0 : -1;
}

QAccessibleInterface *TAccessibleComboBox::childAt(int, int) const {
    return nullptr;
}

QString TAccessibleComboBox::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        // An empty accessible name falls back to the current item, so the box is never left
        // nameless.
        return widget()->accessibleName().isEmpty() ? comboBox()->currentText()
                                                    : widget()->accessibleName();
    case QAccessible::Value:
        return comboBox()->currentText();
    default:
        return QAccessibleWidget::text(type);
    }
}

QAccessible::State TAccessibleComboBox::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded follows whether the popup's view is on screen, the same test doAction() uses to
    // choose between hiding and showing.
    state.expanded = comboBox()->view() && comboBox()->view()->isVisible();
    state.selectableText = true;
    return state;
}

QStringList TAccessibleComboBox::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void TAccessibleComboBox::doAction(const QString &actionName) {
    // Both actions toggle the popup, so a second press closes what the first opened.
    if (actionName == showMenuAction() || actionName == pressAction()) {
        if (comboBox()->view() && comboBox()->view()->isVisible())
            comboBox()->hidePopup();
        else
            comboBox()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList TAccessibleComboBox::keyBindingsForAction(const QString &) const {
    return {};
}

// The text: the current item, selected as a whole while the list has the focus.

void TAccessibleComboBox::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    // At most selection 0 exists, and when selectionCount() reports it, it spans the whole item:
    // "Metric" gives 0 to 6; otherwise both ends are 0.
    const bool selected = selectionIndex == 0 && selectionCount() == 1;
    *startOffset = 0;
    *endOffset = selected ? characterCount() : 0;
}

int TAccessibleComboBox::selectionCount() const {
    return comboBox()->hasFocus() && characterCount() > 0 ? 1 : 0;
}

void TAccessibleComboBox::addSelection(int, int) {}

void TAccessibleComboBox::removeSelection(int) {}

void TAccessibleComboBox::setSelection(int, int, int) {}

int TAccessibleComboBox::cursorPosition() const {
    return 0;
}

void TAccessibleComboBox::setCursorPosition(int) {}

QString TAccessibleComboBox::text(int startOffset, int endOffset) const {
    const QString current = comboBox()->currentText();
    // Offsets are clamped into the item and a negative end means its end: for "Metric", (2, -1)
    // gives "tric" and (4, 2) gives "".
    const int start = std::clamp(startOffset, 0, int(current.size()));
    const int end =
        endOffset < 0 ? int(current.size()) : std::clamp(endOffset, start, int(current.size()));
    return current.mid(start, end - start);
}

int TAccessibleComboBox::characterCount() const {
    return int(comboBox()->currentText().size());
}

// Where the style draws the current item, on the screen.
QRect TAccessibleComboBox::characterRect(int offset) const {
    const QString current = comboBox()->currentText();
    if (offset < 0 || offset >= current.size())
        return {};
    QStyleOptionComboBox option;
    option.initFrom(comboBox());
    // Each character's box is the style's edit field, moved right by the width of the text before
    // it and as wide as the character, then mapped to screen coordinates.
    const QRect field = comboBox()->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, comboBox());
    const QFontMetrics metrics = comboBox()->fontMetrics();
    const int left = field.left() + metrics.horizontalAdvance(current.left(offset));
    const QRect rect(left, field.top(), metrics.horizontalAdvance(current.at(offset)),
                     field.height());
    return QRect(comboBox()->mapToGlobal(rect.topLeft()), rect.size());
}

int TAccessibleComboBox::offsetAtPoint(const QPoint &point) const {
    // Asks characterRect() for each offset in turn; -1 when no box holds the point.
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

void TAccessibleComboBox::scrollToSubstring(int, int) {}

// One run without attributes, from 0 to the larger of offset and the item's length.
QString TAccessibleComboBox::attributes(int offset, int *startOffset, int *endOffset) const {
    *startOffset = 0;
    *endOffset = std::max(offset, characterCount());
    return {};
}

// Parented to the combo box, so it is deleted with it; FText starts as the item shown, which the
// first change is compared with.
TComboBoxAnnouncer::TComboBoxAnnouncer(QComboBox *comboBox)
    : QObject(comboBox)
    , FComboBox(comboBox)
    , FText(comboBox->currentText()) {
    connect(comboBox, &QComboBox::currentTextChanged, this, &TComboBoxAnnouncer::update);
}

void TComboBoxAnnouncer::update() {
    const QString text = FComboBox->currentText();
    if (text == FText)
        return;
    const QString old = std::exchange(FText, text);
    // FText is kept current even while no reader listens, so a later announcement removes the item
    // actually shown.
    if (!QAccessible::isActive())
        return;
    // The new item first, then the old one out after it: a reader that speaks what is inserted
    // into selected text says the new item, and the old one is not reported as a deleted
    // selection.
    QAccessibleTextInsertEvent inserted(FComboBox, 0, text);
    QAccessible::updateAccessibility(&inserted);
    // The old text is removed where it now follows the new: "Metric" replacing "Imperial" is
    // inserted at 0, then "Imperial" is removed from offset 6.
    QAccessibleTextRemoveEvent removed(FComboBox, int(text.size()), old);
    QAccessible::updateAccessibility(&removed);
}
