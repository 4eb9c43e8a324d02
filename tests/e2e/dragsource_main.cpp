// vireon_e2e_dragsource FILE...: shows a small window (the test moves it); pressing the
// left button on it drags FILE... (as absolute file URLs, in argument order) to wherever the
// button is released.

#include "DragSource.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QList<QUrl> urls;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        urls.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));

    TDragSource source(urls);
    source.show();
    return application.exec();
}
