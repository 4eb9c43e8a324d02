#pragma once

#include "PolarImage.h"
#include "VireonForm.h"

#include <QAction>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <memory>

// A shown main window, offscreen, with its settings in a temporary folder.
struct TFormFixture {
    explicit TFormFixture(const QStringList &arguments = {})
        : Form(std::make_unique<TFormVireon>(arguments)) {
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qFatal("the window was not exposed");
        QCoreApplication::sendPostedEvents(); // the first reload, queued by the show
    }

    template <typename T = QWidget> T *child(const char *name) const {
        T *widget = Form->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    // The action of the plot's context menu named `objectName`.
    QAction *plotAction(const QString &objectName) const {
        for (QAction *action : child("ImagePolarPlot")->actions())
            if (action->objectName() == objectName)
                return action;
        qFatal("the plot's menu has no %s", qPrintable(objectName));
    }
    // The picture the plot shows.
    QImage plotPicture() const { return child<TPolarImage>("ImagePolarPlot")->picture(); }

    std::unique_ptr<TFormVireon> Form;
};

// Drops `files` at the centre of `target` through the window system, so Qt finds the widget that
// takes the drop exactly as it does for a drop from a file manager.
inline bool DropOn(QWidget *target, const QStringList &files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file));
    data.setUrls(urls);
    QWidget *window = target->window();
    const QPoint at = target->mapTo(window, target->rect().center());
    const auto drag = QWindowSystemInterface::handleDrag(window->windowHandle(), &data, at,
                                                         Qt::CopyAction, Qt::LeftButton, {});
    if (!drag.isAccepted())
        return false;
    return QWindowSystemInterface::handleDrop(window->windowHandle(), &data, at, Qt::CopyAction,
                                              Qt::LeftButton, {})
        .isAccepted();
}

// Runs `action` and returns the text of the error box it showed ("(no icon)" for a box that is
// not critical), empty if none; `title` receives the box's title. `onShown` runs while the box
// is up, before it is closed.
inline QString ErrorBoxOf(const std::function<void()> &action,
                          const std::function<void()> &onShown = {}, QString *title = nullptr) {
    QString seen;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        if (onShown)
            onShown();
        seen = box->icon() == QMessageBox::Critical ? box->text() : QStringLiteral("(no icon)");
        if (title)
            *title = box->windowTitle();
        box->accept();
    });
    watch.start();
    action();
    return seen;
}
