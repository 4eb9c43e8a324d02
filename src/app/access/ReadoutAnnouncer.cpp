/*
 * Throttles what a screen reader hears of the readout. changed() announces at once while the quiet
 * timer is idle; otherwise it marks the text pending, and the timer's timeout announces it then,
 * so the readout at rest is the last text given. Each announcement stores the text and raises
 * ObjectShow on the announcer. TAccessibleWindow lists the announcer as the window's last child,
 * and TAccessibleAnnouncement presents it as a Notification named by the stored text.
 */
#include "ReadoutAnnouncer.h"

#include "MouseReadout.h"

#include <QAccessible>
#include <QLabel>

TReadoutAnnouncer::TReadoutAnnouncer(QLabel *readout)
    : QObject(readout->window())
    , FReadout(readout) {
    setObjectName(QStringLiteral("ReadoutAnnouncer"));
    // One quiet period per announcement; announce() starts it again each time it speaks.
    FQuiet.setSingleShot(true);
    FQuiet.setInterval(QuietMs);
    // Announcing a pending text restarts the timer. If the text is unchanged, the timer stays
    // stopped.
    connect(&FQuiet, &QTimer::timeout, this, [this] {
        if (FPending)
            announce();
    });
}

void TReadoutAnnouncer::changed() {
    FPending = true;
    if (!FQuiet.isActive())
        announce();
}

void TReadoutAnnouncer::announce() {
    FPending = false;
    const QString text = FReadout->text().trimmed();
    // A repeat does not restart the timer, so the next real change is spoken at once. For example,
    // changes come at 0, 300 and 600 ms: 0 is spoken, 300 and 600 wait, and at 1000 ms the 600
    // text is spoken.
    if (text.isEmpty() || text == MouseLeftText.trimmed() || text == FAnnounced)
        return;
    FAnnounced = text;
    // Started even without an accessibility client, so the pacing is the same either way.
    FQuiet.start();
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

TAccessibleAnnouncement::TAccessibleAnnouncement(QObject *announcer)
    : QAccessibleObject(announcer) {
    Q_ASSERT(qobject_cast<TReadoutAnnouncer *>(announcer));
}

TReadoutAnnouncer *TAccessibleAnnouncement::announcer() const {
    return static_cast<TReadoutAnnouncer *>(object());
}

QAccessibleInterface *TAccessibleAnnouncement::parent() const {
    return QAccessible::queryAccessibleInterface(announcer()->parent());
}

QAccessibleInterface *TAccessibleAnnouncement::child(int) const {
    return nullptr;
}

int TAccessibleAnnouncement::childCount() const {
    return 0;
}

int TAccessibleAnnouncement::indexOfChild(const QAccessibleInterface *) const {
    return -1;
}

QString TAccessibleAnnouncement::text(QAccessible::Text type) const {
    return type == QAccessible::Name ? announcer()->announcement() : QString();
}

QAccessible::Role TAccessibleAnnouncement::role() const {
    return QAccessible::Notification;
}

QAccessible::State TAccessibleAnnouncement::state() const {
    QAccessible::State state;
    // Hidden until something has been announced.
    state.invisible = announcer()->announcement().isEmpty();
    return state;
}

TAccessibleWindow::TAccessibleWindow(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window) {}

TReadoutAnnouncer *TAccessibleWindow::announcer() const {
    // Found only when this widget is the readout's window, since the constructor parents the
    // announcer there.
    return widget()->findChild<TReadoutAnnouncer *>(QString(), Qt::FindDirectChildrenOnly);
}

int TAccessibleWindow::childCount() const {
    return QAccessibleWidget::childCount() + (announcer() ? 1 : 0);
}

QAccessibleInterface *TAccessibleWindow::child(int index) const {
    // The announcer takes the index just past the controls.
    const int controls = QAccessibleWidget::childCount();
    if (index < controls)
        return QAccessibleWidget::child(index);
    TReadoutAnnouncer *notifier = announcer();
    return index == controls && notifier ? QAccessible::queryAccessibleInterface(notifier)
                                         : nullptr;
}

int TAccessibleWindow::indexOfChild(const QAccessibleInterface *child) const {
    // Gives the same last index that child() serves it at.
    if (child && child->object() && child->object() == announcer())
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}
