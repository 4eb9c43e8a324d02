#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

class QMimeData;
class QWidget;

// Receives files dropped from a file manager on the registered controls, anywhere on them,
// children included (a child that takes no drops passes them up to its parent). Only copy drops
// of local files count; Drop() delivers their full paths in the order the drag source lists them.
class TDropFileTarget : public QObject {
    Q_OBJECT

public:
    explicit TDropFileTarget(QObject *parent = nullptr);

    void Register(QWidget *target);
    void Unregister(); // withdraws every target

    // The local files of a drag, in order; empty when it carries none.
    static QStringList DroppedFiles(const QMimeData *data);

Q_SIGNALS:
    void Drop(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QPointer<QWidget>> FTargets;
};

// Names as the system writes them (backslashes on Windows), as the command line and drops give
// them: names from the open dialog and the recent-files store are shown and kept so too.
QStringList NativeFileNames(QStringList names);
