#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class QComboBox;

// A drop-down list named for what it sets. Qt's own interface for a combo box names it by its
// current item on some platforms, whatever its accessible name; this one takes the accessible
// name when there is one and offers the current item as its value, with the list of items as its
// one child and the popup as its press action.
//
// The current item is also offered as the list's text, read-only, as the item shown in the box:
// screen readers that find no selection interface on a combo box read its value from its text.
// While the list has the focus the text is reported selected, as the styles paint it.
class TAccessibleComboBox : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TAccessibleComboBox(QWidget *comboBox);

    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // QAccessibleTextInterface: the current item's text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QComboBox *comboBox() const;
};

// Tells a screen reader that a drop-down list shows another item, by whatever means it changed
// (keys, wheel, popup or program): the new item's text is inserted before the old one's, which
// is then removed. Does nothing while no assistive technology listens.
class TComboBoxAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit TComboBoxAnnouncer(QComboBox *comboBox);

private:
    void update();

    QComboBox *FComboBox;
    QString FText;
};
