#pragma once

#include <QAccessibleWidget>

class QComboBox;

// A drop-down list named for what it sets. Qt's own interface for a combo box names it by its
// current item on some platforms, whatever its accessible name; this one takes the accessible
// name when there is one and offers the current item as its value, with the list of items as its
// one child and the popup as its press action.
class TAccessibleComboBox : public QAccessibleWidget {
public:
    explicit TAccessibleComboBox(QWidget *comboBox);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QComboBox *comboBox() const;
};
