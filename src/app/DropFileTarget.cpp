/*
 * Lets registered widgets accept file drops by filtering their drag events. Register turns drops
 * on and installs this object as the filter. eventFilter accepts only copy drags that carry local
 * files and emits Drop with their native paths. Unregister undoes both on the targets still alive.
 */
#include "DropFileTarget.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

TDropFileTarget::TDropFileTarget(QObject *parent)
    : QObject(parent) {}

void TDropFileTarget::Register(QWidget *target) {
    target->setAcceptDrops(true);
    target->installEventFilter(this);
    FTargets.emplace_back(target);
}

void TDropFileTarget::Unregister() {
    for (const QPointer<QWidget> &target : FTargets) {
        // A destroyed widget leaves a null QPointer, so it is skipped.
        if (target) {
            target->removeEventFilter(this);
            target->setAcceptDrops(false);
        }
    }
    FTargets.clear();
}

QStringList TDropFileTarget::DroppedFiles(const QMimeData *data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl &url : data->urls()) {
        // Non-local URLs, such as web links, are left out silently. A drag carrying only those
        // gives an empty list.
        if (url.isLocalFile())
            files.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    return files;
}

bool TDropFileTarget::eventFilter(QObject *watched, QEvent *event) {
    // Only events of a listed target are handled here. All others go to the base filter.
    const bool isTarget =
        std::any_of(FTargets.begin(), FTargets.end(),
                    [watched](const QPointer<QWidget> &t) { return t == watched; });
    if (!isTarget)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Enter and move both need a copy action and at least one local file. Returning true keeps
        // the widget from handling the drag itself.
        if ((drag->possibleActions() & Qt::CopyAction) &&
            !DroppedFiles(drag->mimeData()).isEmpty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = DroppedFiles(drop->mimeData());
        // The drop repeats the test made on enter. A failing drop is ignored but still consumed.
        if (!(drop->possibleActions() & Qt::CopyAction) || files.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        Q_EMIT Drop(files);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Each name is rewritten in the copy taken by value. On POSIX systems the slashes stay as they
// are.
QStringList NativeFileNames(QStringList names) {
    for (QString &name : names)
        name = QDir::toNativeSeparators(name);
    return names;
}
