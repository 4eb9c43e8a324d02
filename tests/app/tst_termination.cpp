// The program as a session or a user ends it: a termination signal ends it soon whatever it is
// doing, its placement saved, and what stands at the settings file's place never holds it up.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>

namespace {

// Generous: the machine may be busy with other builds.
constexpr int StartTimeoutMs = 60000;
constexpr int EndTimeoutMs = 15000;

// Whether the process has its handler for SIGTERM in place, as the system tells.
bool CatchesTerm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
}

bool IsFifo(const QString &path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

} // namespace

class TestTermination : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void endsSoonWhateverItDoes_data();
    void endsSoonWhateverItDoes();
    void savesWhatTheCloseButtonSaves_data();
    void savesWhatTheCloseButtonSaves();
    void aNameNotValidUtf8IsRefused();
};

void TestTermination::endsSoonWhateverItDoes_data() {
    QTest::addColumn<QString>("fifo");   // made a FIFO beside the settings: "" none
    QTest::addColumn<int>("names");      // names on the command line
    QTest::addColumn<bool>("placement"); // whether the placement is saved
    QTest::newRow("the settings file is a FIFO") << "vireon.conf" << 0 << false;
    QTest::newRow("the lock file is a FIFO") << "vireon.conf.lock" << 0 << false;
    QTest::newRow("while 100,000 names are drawn") << "" << 100000 << true;
}

void TestTermination::endsSoonWhateverItDoes() {
    QFETCH(QString, fifo);
    QFETCH(int, names);
    QFETCH(bool, placement);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral(".config/Kestova"));
    QVERIFY(QDir().mkpath(folder));
    if (!fifo.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(folder + u'/' + fifo).constData(), 0644), 0);
    QStringList arguments;
    for (int i = 0; i < names; ++i)
        arguments.append(QStringLiteral("n%1.bin").arg(i));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VIREON_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    // Up to its window: a program blocked on the settings before that never gets there.
    QTRY_VERIFY_WITH_TIMEOUT(CatchesTerm(program.processId()) ||
                                 program.state() == QProcess::NotRunning,
                             StartTimeoutMs);
    QCOMPARE(program.state(), QProcess::Running);
    QTest::qWait(1000); // well into its first reload and draw

    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(program.processId()), SIGTERM);
    const bool ended = program.waitForFinished(EndTimeoutMs);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    QVERIFY2(ended, "still running after SIGTERM");
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    qInfo("ended %lld ms after SIGTERM", clock.elapsed());

    const QString settings = folder + QStringLiteral("/vireon.conf");
    if (!fifo.isEmpty())
        QVERIFY(IsFifo(folder + u'/' + fifo));
    QFile file(settings);
    const QByteArray saved = QFileInfo(settings).isFile() && file.open(QIODevice::ReadOnly)
                                 ? file.readAll()
                                 : QByteArray();
    QCOMPARE(saved.contains("FormLeft="), placement);
    QCOMPARE(saved.count('=') >= 7, placement);
}

void TestTermination::savesWhatTheCloseButtonSaves_data() {
    QTest::addColumn<QString>("hostile"); // what the program meets
    QTest::addColumn<bool>("saved");      // whether the settings can be written at all
    // The lock cannot be judged: its writer may live on the other host. The save waits for it,
    // then is made without it, and the emergency save at the end must hold everything too.
    QTest::newRow("a stale lock naming another host") << "lock" << true;
    // XDG says to ignore it: the settings go to HOME's .config, not below the current folder.
    QTest::newRow("a relative XDG_CONFIG_HOME") << "relative" << true;
    // prlimit --fsize=0: every write fails; none may end the program with SIGXFSZ.
    QTest::newRow("a file-size limit of 0") << "fsize" << false;
}

void TestTermination::savesWhatTheCloseButtonSaves() {
    QFETCH(QString, hostile);
    QFETCH(bool, saved);
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral(".config/Kestova"));
    QVERIFY(QDir().mkpath(folder));
    const QString settings = folder + QStringLiteral("/vireon.conf");
    QFile data(home.filePath(QStringLiteral("polardata.bin")));
    QVERIFY(data.open(QIODevice::WriteOnly));
    QVERIFY(data.write(QByteArray(5760, '\0')) == 5760);
    data.close();
    const QByteArray old("[General]\nFormLeft=7\n");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QString program = QStringLiteral(VIREON_PROGRAM);
    QStringList arguments{QStringLiteral("polardata.bin")};
    if (hostile == QStringLiteral("lock")) {
        QFile lock(settings + QStringLiteral(".lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nvireon\nreceiver-host-on-the-hill\n");
    } else if (hostile == QStringLiteral("relative")) {
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
    } else {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
        file.close();
        program = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
        if (program.isEmpty())
            QSKIP("prlimit (util-linux) is not installed");
        arguments = QStringList{QStringLiteral("--fsize=0"), QStringLiteral("--"),
                                QStringLiteral(VIREON_PROGRAM)} +
                    arguments;
    }

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(CatchesTerm(process.processId()) ||
                                 process.state() == QProcess::NotRunning,
                             StartTimeoutMs);
    QCOMPARE(process.state(), QProcess::Running);
    QTest::qWait(1000); // the file read, the recent list saved (or not)
    ::kill(pid_t(process.processId()), SIGTERM);
    const bool ended = process.waitForFinished(EndTimeoutMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(ended, "still running after SIGTERM");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QFile file(settings);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (!saved) {
        QCOMPARE(text, old);
        return;
    }
    // The placement and every choice of the window's menus, as a click on Close saves them.
    for (const char *name : {"FormLeft=", "FormClientHeight=", "FitRings=", "RangeLabels=",
                             "BearingMarks=", "FollowFileChanges="})
        QVERIFY2(text.contains(name), text.constData());
    QVERIFY(QFileInfo(folder + QStringLiteral("/vireon.recent.json")).isFile());
    QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config"))));
}

void TestTermination::aNameNotValidUtf8IsRefused() {
    // Qt would read the name as another one (and show the file missing): refused, before any
    // window, with the name's bytes.
    QTemporaryDir folder;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(folder.path());
    program.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral(
             R"sh(bad=$(printf 'bad\377name.bin'); : >"$bad"; "$0" good.bin "$bad"; status=$?; rm -f "$bad"; exit $status)sh"),
         QStringLiteral(VIREON_PROGRAM)});
    QVERIFY(program.waitForFinished(StartTimeoutMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral(
                 "\"bad\\xffname.bin\": the name is not valid in the system's encoding")),
             qPrintable(err));
}

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
