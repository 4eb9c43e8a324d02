/*
 * Connects `keep` to both session-manager requests; a Qt built without a session manager makes
 * this do nothing.
 */
#include "SessionEnd.h"

#include <QGuiApplication>

void KeepOnSessionEnd(QObject *context, const std::function<void()> &keep) {
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, context, keep);
    QObject::connect(qGuiApp, &QGuiApplication::saveStateRequest, context, keep);
#else
    Q_UNUSED(context)
    Q_UNUSED(keep)
#endif
}
