// The program as a session or a user ends it: a termination signal ends it soon whatever it is
// doing, its placement saved, and what stands at the settings file's place never holds it up.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
