#pragma once

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

// Speaks the mouse readout as it changes, as a live region would: a screen reader is given a
// notification holding the readout's text, at most once a second however fast the mouse moves,
// and the readout at rest is always the last one given. The readout's "Mouse:" (the mouse off
// the plot) is not announced. The notification is this object's accessible interface
// (TAccessibleAnnouncement), a child of the window's (TAccessibleWindow); the label keeps its
// name and role.
class TReadoutAnnouncer : public QObject {
    Q_OBJECT

public:
    static constexpr int QuietMs = 1000;

    // A child of the window of `readout`, which must outlive it.
    explicit TReadoutAnnouncer(QLabel *readout);

    // The readout shows something else: announce it, now or once the quiet time is over.
    void changed();

    // The text last announced.
    QString announcement() const { return FAnnounced; }

private:
    void announce();

    QLabel *FReadout;
    QString FAnnounced;
    QTimer FQuiet;
    bool FPending = false;
};

// A notification of the mouse readout: named by the text last announced, a child of the
// window.
class TAccessibleAnnouncement : public QAccessibleObject {
public:
    explicit TAccessibleAnnouncement(QObject *announcer);

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    TReadoutAnnouncer *announcer() const;
};

// The main window: a frame whose children are its controls and, last, the readout's
// notification.
class TAccessibleWindow : public QAccessibleWidget {
public:
    explicit TAccessibleWindow(QWidget *window);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    TReadoutAnnouncer *announcer() const;
};
