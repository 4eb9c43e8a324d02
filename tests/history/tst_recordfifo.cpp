// A history step on a name that turns into a FIFO: the file is counted, then the name (a
// symbolic link, say) is switched to a FIFO before its records are read. Every read must end at
// once with an error, never wait in open() for a writer that does not come. Each case fails
// within seconds if an open blocks.

#include "EndsWithoutBlocking.h"
#include "RangeFileError.h"
#include "RecordAccess.h"
#include "TestFiles.h"
#include "ViewScene.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the link `link` at `target` in one step, as `ln -sfn` through a rename does.
bool PointLink(const QString &target, const QString &link) {
    const QByteArray fresh = QFile::encodeName(link + QStringLiteral(".new"));
    ::unlink(fresh.constData());
    return ::symlink(QFile::encodeName(target).constData(), fresh.constData()) == 0 &&
           ::rename(fresh.constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

class TestRecordFifo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void readsOfAFifoEndAtOnce_data();
    void readsOfAFifoEndAtOnce();
    void stepsWhileTheLinkFlips();

private:
    TTestFiles FFiles;
    QString FRecords;
    QString FFifo;
    QString FLink;
};

void TestRecordFifo::initTestCase() {
    FRecords =
        FFiles.write(QStringLiteral("records.bin"),
                     {TTestFiles::uniform(50), TTestFiles::uniform(120), TTestFiles::uniform(80)});
    FFifo = FFiles.path(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(FFifo).constData(), 0644), 0);
    FLink = FFiles.path(QStringLiteral("polardata.bin"));
}

void TestRecordFifo::readsOfAFifoEndAtOnce_data() {
    QTest::addColumn<int>("read"); // 0 a record, 1 an envelope, 2 a change as the plot draws it
    QTest::newRow("a record") << 0;
    QTest::newRow("an envelope") << 1;
    QTest::newRow("a change") << 2;
}

void TestRecordFifo::readsOfAFifoEndAtOnce() {
    QFETCH(int, read);
    QVERIFY(PointLink(FRecords, FLink));
    QCOMPARE(RecordCountOf(FLink), qint64(3));
    // Switched between the count and the read.
    QVERIFY(PointLink(FFifo, FLink));
    QString error;
    const auto readRecords = [&] {
        try {
            TFileRecord record;
            if (read == 0) {
                ReadRecordAt(FLink, 1, record);
            } else if (read == 1) {
                EnvelopeOf(FLink, 0, 2);
            } else {
                ReadRecordAt(FLink, 0, record);
                ReadRecordAt(FLink, 2, record);
            }
        } catch (const TRangeFileError &failure) {
            error = QString::fromUtf8(failure.what());
        }
    };
    QVERIFY2(EndsWithoutBlocking(readRecords, FFifo), "an open of the FIFO blocked");
    QCOMPARE(error, QStringLiteral("Read beyond end of file"));
    QCOMPARE(RecordCountOf(FLink), qint64(0));
}

void TestRecordFifo::stepsWhileTheLinkFlips() {
    // The history's steps over the link while another thread flips it between the file and the
    // FIFO as fast as it can: each step draws the record or fails, and none waits.
    QVERIFY(PointLink(FRecords, FLink));
    std::atomic<bool> flipping = true;
    std::thread flipper([&] {
        for (bool file = false; flipping; file = !file)
            PointLink(file ? FRecords : FFifo, FLink);
    });
    int drawn = 0;
    int failed = 0;
    const bool ended = EndsWithoutBlocking(
        [&] {
            for (int step = 0; step < 3000; ++step) {
                TPolarRecord record;
                record.FileName = FLink;
                record.NameState = TNameState::Regular;
                std::vector<TPolarRecord> records{record};
                TPlotOptions options;
                const TViewChoice choice{step % 2 ? TViewKind::Record : TViewKind::Envelope, 0,
                                         step % 3};
                try {
                    ApplyView(choice, records, options, QStringLiteral("nm"));
                    ++drawn;
                } catch (const TRangeFileError &) {
                    ++failed;
                }
            }
        },
        FFifo);
    flipping = false;
    flipper.join();
    QVERIFY2(ended, "a step blocked in an open of the FIFO");
    qInfo("%d steps drawn, %d failed", drawn, failed);
    QCOMPARE(drawn + failed, 3000);
}

QTEST_GUILESS_MAIN(TestRecordFifo)
#include "tst_recordfifo.moc"
