/*
 * Data-driven tests of three helpers of the application shell: turning an executable's file name
 * into a window title, giving an error message its final full stop, and building the '|'-joined
 * text of the first files to open. Each check is a `_data` slot that fills named columns and a
 * matching slot that fetches them row by row. The file-list test makes a fresh temporary folder
 * per row and places either the developer marker file or a same-named folder in it before asking
 * for the text.
 */
#include "ErrorHandler.h"
#include "FirstFileList.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAppShell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void applicationTitle_data();
    void applicationTitle();
    void errorBoxText_data();
    void errorBoxText();
    void firstFileList_data();
    void firstFileList();
};

// The rows require the title to keep only the text before the first dot, with its first letter
// upper case and the rest lower case, so "ViReOn.2021.exe" gives "Vireon" and "MORVELIN.EXE" gives
// "Morvelin".
void TestAppShell::applicationTitle_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "vireon"
                           << "vireon";
    QTest::newRow("extension") << "Vireon.exe"
                               << "Vireon";
    QTest::newRow("upper case") << "MORVELIN.EXE"
                                << "Morvelin";
    QTest::newRow("up to the first dot") << "ViReOn.2021.exe"
                                         << "Vireon";
}

void TestAppShell::applicationTitle() {
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(executable), title);
}

// A full stop is expected only after a letter or a digit; a trailing space, a trailing hyphen, an
// existing stop or an empty message must come back unchanged.
void TestAppShell::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("gets a full stop") << "Read beyond end of file"
                                      << "Read beyond end of file.";
    QTest::newRow("keeps its full stop") << "File not found."
                                         << "File not found.";
    QTest::newRow("ends in a space") << "I/O error "
                                     << "I/O error ";
    QTest::newRow("ends in a lower code") << "odd-"
                                          << "odd-";
    QTest::newRow("ends in a digit") << "I/O error 5"
                                     << "I/O error 5.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestAppShell::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(ErrorBoxText(message), text);
}

void TestAppShell::firstFileList_data() {
    QTest::addColumn<bool>("marker");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    // With the marker present the arguments are ignored, and the expected text is a fixed sequence
    // of these two names joined by '|'.
    const QString zero = DeveloperMarkerFile;
    const QString one = "polardata-2018-10-24-1.binX";
    QTest::newRow("no arguments") << false << QStringList() << QString();
    QTest::newRow("three arguments in order")
        << false << QStringList{"c.bin", "a b.bin", "/x/y.bin"} << "c.bin|a b.bin|/x/y.bin";
    QTest::newRow("ends in an empty name") << false << QStringList{"a.bin", ""} << "a.bin|";
    QTest::newRow("marker wins over arguments")
        << true << QStringList{"a.bin"}
        << QStringList{zero, one, one, zero, zero, one, one, zero}.join('|');
}

void TestAppShell::firstFileList() {
    QFETCH(bool, marker);
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QTemporaryDir folder;
    // The marker only has to exist: the file is opened for writing and closed again empty.
    if (marker) {
        QFile file(folder.filePath(DeveloperMarkerFile));
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        // A folder of that name is not the marker.
        QVERIFY(QDir(folder.path()).mkdir(DeveloperMarkerFile));
    }
    // The folder is passed explicitly, so each row sees only its own marker; QTemporaryDir removes
    // it when the slot returns.
    QCOMPARE(FirstFileListText(arguments, folder.path()), text);
}

QTEST_GUILESS_MAIN(TestAppShell)
#include "tst_appshell.moc"
