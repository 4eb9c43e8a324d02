#include "AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>

TAccessibleComboBox::TAccessibleComboBox(QWidget *comboBox)
    : QAccessibleWidget(comboBox, QAccessible::ComboBox) {
    Q_ASSERT(qobject_cast<QComboBox *>(comboBox));
}

QComboBox *TAccessibleComboBox::comboBox() const {
    return static_cast<QComboBox *>(widget());
}

int TAccessibleComboBox::childCount() const {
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
    state.expanded = comboBox()->view() && comboBox()->view()->isVisible();
    return state;
}

QStringList TAccessibleComboBox::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void TAccessibleComboBox::doAction(const QString &actionName) {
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
