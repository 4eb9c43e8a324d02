#pragma once

#include "VireonForm.h"

#include <QLabel>
#include <QTest>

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

    std::unique_ptr<TFormVireon> Form;
};
