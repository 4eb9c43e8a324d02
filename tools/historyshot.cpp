// historyshot: the picture of the History page in the README. Opens the window on FILE…, shows
// the History page with records A to B chosen, and saves the window to OUT.png.
//
//   QT_QPA_PLATFORM=offscreen historyshot OUT.png A B FILE…

#include "HistoryView.h"
#include "SettingsLocation.h"
#include "VireonForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[]) {
    // Settings of its own, so the user's window placement is neither read nor written.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: historyshot OUT.png A B FILE...\n");
        return 2;
    }
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    TFormVireon form(arguments.mid(4));
    form.resize(760, 640);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    form.History()->setChoice(
        {TViewKind::Envelope, arguments[2].toLongLong() - 1, arguments[3].toLongLong() - 1});
    QCoreApplication::processEvents();
    QTest::qWait(100);
    return form.grab().save(arguments[1]) ? 0 : 1;
}
