/*
 * Writes polar record files through TTestFiles, reads them with ReadPolarFile and checks the range
 * extent, the latest record, the per-bearing raw listing and the failure messages. Each read fills
 * a TPolarRecord and a TRawListing. Many tests do a good read first and then a failing or skipped
 * one, to show which of the two objects the later call resets and which it leaves as it was. The
 * listing holds the file open, shows what the read saw even after the file changes, and passes its
 * descriptor on when moved. Refused-access cases run in a forked child that drops to the uid named
 * Nobody, because root is never refused.
 */
#include "PolarFileReader.h"
#include "PolarFileWriter.h"
#include "RangeExtent.h"
#include "RangeFileError.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Records = std::vector<TFileRecord>;
// Lets QTest data columns carry a vector of file records and a TNameState value.
Q_DECLARE_METATYPE(Records)
Q_DECLARE_METATYPE(TNameState)

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Starts from TTestFiles::uniform(rest) and overwrites the listed bearings: {{0, 5}, {1, 7}} with
// rest 4 gives 5 at bearing 0, 7 at bearing 1 and 4 at every other bearing.
TFileRecord WithRanges(std::initializer_list<std::pair<int, double>> ranges, double rest) {
    TFileRecord record = TTestFiles::uniform(rest);
    for (auto [bearing, value] : ranges)
        record.Ranges[bearing] = value;
    return record;
}

// Root opens every file, so a refused access is checked in a child that drops to nobody.
bool RunAsNobody(const std::function<bool()> &check) {
    // A process that is not root already meets refusals, so the check runs in place.
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    // A failed fork counts as a failed check.
    if (child < 0)
        return false;
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The group is dropped before the user, because after setuid leaves root the process may
        // no longer change its group.
        const bool dropped = ::setgid(Nobody) == 0 && ::setuid(Nobody) == 0;
        ::_exit(dropped && check() ? 0 : 1);
    }
    int status = 0;
    // Passes only if the child exited normally with status 0; a crash or a signal counts as
    // failure.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Reads and returns the message of the failure, or an empty text.
QString ReadError(const QString &name, TPolarRecord &record, TRawListing &listing) {
    // Only TRangeFileError is caught here; any other exception passes on to the caller.
    try {
        ReadPolarFile(name, record, listing);
    } catch (const TRangeFileError &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

// How many of this process's open descriptors refer to file `name`.
int OpenDescriptorsOf(const QString &name) {
    // The canonical path is used because the /proc/self/fd links point at resolved paths, so a
    // name with symlinks or relative parts would otherwise never match.
    const QString target = QFileInfo(name).canonicalFilePath();
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++count;
    }
    return count;
}
} // namespace

class TestPolarFileReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void extentAndLatest_data();
    void extentAndLatest();
    void largestFiniteRange_data();
    void largestFiniteRange();
    void zeroExtentTakesTheSignOfTheLastZero_data();
    void zeroExtentTakesTheSignOfTheLastZero();
    void listsEveryValueInFileOrder();
    void trailingBytesAreIgnored_data();
    void trailingBytesAreIgnored();
    void shortFileFailsAfterEmptyingTheListing();
    void skippedNamesResetTheRecordAndKeepTheListing_data();
    void skippedNamesResetTheRecordAndKeepTheListing();
    void failedNameCheckFailsLikeAnOpen_data();
    void failedNameCheckFailsLikeAnOpen();
    void openFailureLeavesListingAlone();
    void fileErrorMessages_data();
    void fileErrorMessages();
    void listsTheEndOfALargeSparseFile();
    void listingShowsWhatTheReadSaw_data();
    void listingShowsWhatTheReadSaw();
    void listedFileIsClosedWhenReplaced();
};

// Each row gives the minimum and maximum the reader must report over all records of the written
// file.
void TestPolarFileReader::extentAndLatest_data() {
    QTest::addColumn<Records>("records");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");

    QTest::newRow("one record") << Records{WithRanges({{0, 5}, {1, 7}, {2, 7}, {3, 3}}, 4)} << 3.0
                                << 7.0;
    QTest::newRow("extent spans records")
        << Records{WithRanges({{10, 250}}, 20), WithRanges({{200, 2.5}}, 30)} << 2.5 << 250.0;
    // The extent starts from fixed values, so a maximum that no range rises above stays 0, and a
    // minimum that no range falls below stays MinRangeStart.
    QTest::newRow("all negative keeps max 0") << Records{TTestFiles::uniform(-4)} << -4.0 << 0.0;
    QTest::newRow("all above a million keeps min start")
        << Records{TTestFiles::uniform(2e6)} << MinRangeStart << 2e6;
    // Comparisons with NaN are false, so a NaN bearing neither lowers the minimum nor raises the
    // maximum.
    QTest::newRow("NaN takes no part") << Records{WithRanges({{5, NaN}, {6, 9}}, 1)} << 1.0 << 9.0;
    // Seven records, with the NaN and both ends of the extent only in the last, so records past
    // the first six must be folded in too.
    Records nanLast(7, TTestFiles::uniform(3));
    nanLast[6] = WithRanges({{0, NaN}, {1, 0.5}, {2, 8}}, 3);
    QTest::newRow("NaN and the extent in the seventh record") << nanLast << 0.5 << 8.0;
    // Infinities do count in the extent, unlike in MaxFiniteRange.
    QTest::newRow("infinities") << Records{WithRanges({{5, Inf}, {6, -Inf}}, 1)} << -Inf << Inf;
    QTest::newRow("huge") << Records{WithRanges({{0, 1e308}, {1, -1e308}}, 0)} << -1e308 << 1e308;
    // The smallest subnormal must come through as the minimum, not as zero.
    QTest::newRow("smallest subnormal")
        << Records{WithRanges({{0, std::numeric_limits<double>::denorm_min()}}, 1)}
        << std::numeric_limits<double>::denorm_min() << 1.0;
}

void TestPolarFileReader::extentAndLatest() {
    QFETCH(Records, records);
    QFETCH(double, min);
    QFETCH(double, max);
    TTestFiles files;
    const QString name = files.write("polardata.bin", records);

    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(name, record, listing);

    QCOMPARE(record.FileName, name);
    QCOMPARE(record.MinRange, min);
    QCOMPARE(record.MaxRange, max);
    QCOMPARE(listing.recordCount(), qsizetype(records.size()));
    // A byte comparison, because QCOMPARE would call a NaN unequal to itself; it shows Latest
    // holds the last record's bytes exactly.
    QVERIFY(std::memcmp(&record.Latest, &records.back(), RecordBytes) == 0);
}

// MaxFiniteRange is the largest range short of +inf over every record, with NaN and -inf skipped;
// when no range qualifies it stays MaxRangeStart.
void TestPolarFileReader::largestFiniteRange_data() {
    QTest::addColumn<Records>("records");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("finite");

    QTest::newRow("finite: the largest range")
        << Records{WithRanges({{3, 250}}, 20), WithRanges({{9, -Inf}}, 30)} << 250.0 << 250.0;
    // Finite values here are 80, 120 and the rests 1, 2 and 3, so 120 wins while MaxRange is +inf.
    QTest::newRow("+inf: the largest short of it, in any record")
        << Records{WithRanges({{5, Inf}, {6, 80}}, 1), WithRanges({{7, 120}, {8, NaN}}, 2),
                   WithRanges({{0, Inf}}, 3)}
        << Inf << 120.0;
    QTest::newRow("every range infinite or NaN")
        << Records{WithRanges({{0, NaN}}, Inf)} << Inf << MaxRangeStart;
    QTest::newRow("+inf beside negative ranges")
        << Records{WithRanges({{0, Inf}}, -5)} << Inf << MaxRangeStart;
    QTest::newRow("+inf beside 1e308")
        << Records{WithRanges({{0, Inf}, {1, 1e308}}, 0)} << Inf << 1e308;
}

void TestPolarFileReader::largestFiniteRange() {
    QFETCH(Records, records);
    QFETCH(double, max);
    QFETCH(double, finite);
    TTestFiles files;
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(files.write("polardata.bin", records), record, listing);
    QCOMPARE(record.MaxRange, max);
    QCOMPARE(record.MaxFiniteRange, finite);

    // The set takes the largest of its files' finite ranges.
    std::vector<TPolarRecord> set(3);
    // The first element stays default-constructed; the set's maximum is the larger of the read
    // file's finite range and 100.
    set[1] = record;
    set[2].MaxFiniteRange = 100.0;
    QCOMPARE(SetMaxRange(set), std::max(finite, 100.0));
    // A missing name resets the record, including its finite maximum, to zero.
    ReadPolarFile(files.path("missing.bin"), record, listing);
    QCOMPARE(record.MaxFiniteRange, 0.0);
}

// The two zeros compare equal, so when the extent lands on zero its sign is that of the last zero
// met in file order.
void TestPolarFileReader::zeroExtentTakesTheSignOfTheLastZero_data() {
    QTest::addColumn<Records>("records");
    QTest::addColumn<bool>("minNegative");
    QTest::addColumn<bool>("maxNegative");
    QTest::addColumn<double>("max");

    QTest::newRow("all -0.0") << Records{TTestFiles::uniform(-0.0)} << true << true << 0.0;
    // The rest is 1, so the minimum is a zero; the last zero met is the +0.0 at bearing 5, so the
    // minimum is positive and the maximum is 1.
    QTest::newRow("-0.0 then 0.0")
        << Records{WithRanges({{3, -0.0}, {5, 0.0}}, 1)} << false << false << 1.0;
    QTest::newRow("0.0 then -0.0 among negatives")
        << Records{WithRanges({{3, 0.0}, {5, -0.0}}, -1)} << true << true << 0.0;
    // The third record raises the maximum to 3, while the minimum is the -0.0 of record two, the
    // last zero in the file.
    QTest::newRow("-0.0 in a later record")
        << Records{WithRanges({{3, 0.0}}, 2), WithRanges({{1, -0.0}}, 2), TTestFiles::uniform(3)}
        << true << false << 3.0;
    // Past the records folded in groups, and in a later read chunk.
    Records seven(6, TTestFiles::uniform(2));
    seven.push_back(WithRanges({{359, -0.0}}, 2));
    QTest::newRow("-0.0 in the seventh record") << seven << true << false << 2.0;
    // Two hundred records: +0.0 in record 10 and -0.0 in record 190, so the minimum ends negative.
    Records many(200, TTestFiles::uniform(4));
    many[10].Ranges[0] = 0.0;
    many[190].Ranges[17] = -0.0;
    QTest::newRow("-0.0 in a second chunk") << many << true << false << 4.0;
    // A +0.0 in the very last record comes after the -0.0 and turns the minimum positive again.
    many[199].Ranges[300] = 0.0;
    QTest::newRow("0.0 after it in the last record") << many << false << false << 4.0;
}

void TestPolarFileReader::zeroExtentTakesTheSignOfTheLastZero() {
    QFETCH(Records, records);
    QFETCH(bool, minNegative);
    QFETCH(bool, maxNegative);
    QFETCH(double, max);
    TTestFiles files;
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(files.write("zeros.bin", records), record, listing);
    if (!minNegative || max == 0.0) // a negative minimum other than zero has no sign question
        QCOMPARE(std::signbit(record.MinRange), minNegative);
    QCOMPARE(record.MaxRange, max);
    // The sign of the maximum is checked too, so with only -0.0 in the file the maximum must be
    // -0.0 and not a positive zero.
    QCOMPARE(std::signbit(record.MaxRange), maxNegative);
}

// The listing has one line per bearing per record, so two records give 720 lines, each holding the
// zero-padded bearing, the range and the aux value with one decimal.
void TestPolarFileReader::listsEveryValueInFileOrder() {
    TTestFiles files;
    TFileRecord first = TTestFiles::uniform(1, 2);
    first.Ranges[7] = 123.44;
    first.AuxValues[7] = 5;
    const TFileRecord second = WithRanges({{359, -0.04}}, 9);
    const QString name = files.write("two.bin", {first, second});

    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(name, record, listing);

    QCOMPARE(listing.lineCount(), 720);
    QCOMPARE(listing.lineText(0, u'.'), QString::fromUtf8("000°  1.0  2.0"));
    // 123.44 is shown to one decimal as 123.4.
    QCOMPARE(listing.lineText(7, u'.'), QString::fromUtf8("007°  123.4  5.0"));
    QCOMPARE(listing.lineText(359, u'.'), QString::fromUtf8("359°  1.0  2.0"));
    QCOMPARE(listing.lineText(360, u'.'), QString::fromUtf8("000°  9.0  0.0"));
    // The point is chosen per call; -0.04 rounds to -0,0 and keeps its sign.
    QCOMPARE(listing.lineText(719, u','), QString::fromUtf8("359°  -0,0  0,0"));
}

void TestPolarFileReader::trailingBytesAreIgnored_data() {
    QTest::addColumn<int>("extra");
    QTest::newRow("one byte") << 1;
    QTest::newRow("one record less a byte") << int(RecordBytes - 1);
}

// Only whole records are read: from 1 up to RecordBytes - 1 trailing bytes add no line, and the
// latest record is still the second, whose range is 20.
void TestPolarFileReader::trailingBytesAreIgnored() {
    QFETCH(int, extra);
    TTestFiles files;
    QByteArray bytes = EncodePolarRecords({TTestFiles::uniform(10), TTestFiles::uniform(20, 1)});
    bytes.append(QByteArray(extra, '\x7f'));
    const QString name = files.writeBytes("extra.bin", bytes);

    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(name, record, listing);

    QCOMPARE(listing.lineCount(), 720);
    QCOMPARE(record.Latest.Ranges[0], 20.0);
    QCOMPARE(record.MinRange, 10.0);
    QCOMPARE(record.MaxRange, 20.0);
}

void TestPolarFileReader::shortFileFailsAfterEmptyingTheListing() {
    TTestFiles files;
    TRawListing listing;
    TPolarRecord record;
    // A good read first, so the short files must empty a listing that held 360 lines rather than
    // leave an empty one alone.
    ReadPolarFile(files.write("good.bin", {TTestFiles::uniform(5)}), record, listing);
    QCOMPARE(listing.lineCount(), 360);

    for (int size : {0, 1, int(RecordBytes - 1)}) {
        const QString name = files.writeBytes("short.bin", QByteArray(size, '\0'));
        // Files of 0, 1 and RecordBytes - 1 bytes all fail the same way and set the name and the
        // starting extent.
        QCOMPARE(ReadError(name, record, listing), QStringLiteral("Read beyond end of file"));
        QCOMPARE(listing.lineCount(), 0);
        QCOMPARE(record.FileName, name);
        QCOMPARE(record.MinRange, MinRangeStart);
        QCOMPARE(record.MaxRange, MaxRangeStart);
    }
}

// Names the reader skips without throwing; each row says whether it counts as missing or as not a
// regular file.
void TestPolarFileReader::skippedNamesResetTheRecordAndKeepTheListing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<TNameState>("state");
    QTest::newRow("missing") << QStringLiteral("no-such-file.bin") << TNameState::Missing;
    QTest::newRow("empty name") << QString() << TNameState::Missing;
    // A path that passes through a regular file counts as missing.
    QTest::newRow("through a file") << QStringLiteral("good.bin/inner") << TNameState::Missing;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << TNameState::Missing;
    QTest::newRow("folder") << QStringLiteral(".") << TNameState::NotAFile;
    QTest::newRow("device") << QStringLiteral("/dev/zero") << TNameState::NotAFile;
    QTest::newRow("fifo") << QStringLiteral("fifo") << TNameState::NotAFile;
}

void TestPolarFileReader::skippedNamesResetTheRecordAndKeepTheListing() {
    QFETCH(QString, name);
    TTestFiles files;
    // The fifo and a link to gone.bin, which is never written, are made for the rows that name
    // them.
    QVERIFY(::mkfifo(QFile::encodeName(files.path("fifo")).constData(), 0600) == 0);
    QVERIFY(QFile::link(files.path("gone.bin"), files.path("dangling")));
    // Absolute and empty names are used as they are, "." stands for the test folder, and the rest
    // are taken inside it.
    const QString full = name.startsWith('/') || name.isEmpty() ? name
                         : name == "."                          ? files.dir()
                                                                : files.path(name);

    TRawListing listing;
    TPolarRecord record;
    ReadPolarFile(files.write("good.bin", {TTestFiles::uniform(5)}), record, listing);

    // A skipped name clears the record's name, extent and latest ranges, but the listing keeps the
    // good file's 360 lines.
    ReadPolarFile(full, record, listing);
    QCOMPARE(record.FileName, QString());
    QCOMPARE(record.MaxRange, 0.0);
    QCOMPARE(record.MinRange, 0.0);
    QCOMPARE(record.Latest.Ranges[0], 0.0);
    QTEST(record.NameState, "state");
    QCOMPARE(listing.lineCount(), 360);
    QCOMPARE(listing.lineText(0, u'.'), QString::fromUtf8("000°  5.0  0.0"));

    // A later good read sets the state back to Regular, so a skipped name's state does not stick.
    ReadPolarFile(files.path("good.bin"), record, listing);
    QCOMPARE(record.NameState, TNameState::Regular);
}

// Failures of the name check other than a missing name throw the same messages as a failed open.
void TestPolarFileReader::failedNameCheckFailsLikeAnOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // 5000 characters is longer than the system allows for a name, giving ENAMETOOLONG.
    QTest::newRow("name too long")
        << QString(5000, u'n') << QStringLiteral("I/O error %1").arg(ENAMETOOLONG);
    QTest::newRow("link loop") << QStringLiteral("loop")
                               << QStringLiteral("I/O error %1").arg(ELOOP);
    // The folder "closed" gets read but no search right, so looking up a file inside it is
    // refused.
    QTest::newRow("no search right on its folder")
        << QStringLiteral("closed/inner.bin") << QStringLiteral("File access denied");
}

void TestPolarFileReader::failedNameCheckFailsLikeAnOpen() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    TTestFiles files;
    QVERIFY(QFile::link(files.path("loop"), files.path("loop")));
    QVERIFY(QDir(files.dir()).mkdir(QStringLiteral("closed")));
    files.write("closed/inner.bin", {TTestFiles::uniform(1)});
    QVERIFY(QFile::setPermissions(files.path("closed"), QFileDevice::ReadOwner));
    // Others get read and search rights on the test folder, so the child running as Nobody can
    // reach good.bin.
    QVERIFY(QFile::setPermissions(files.dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString good = files.write("good.bin", {TTestFiles::uniform(5)});
    const QString full = files.path(name);

    // The earlier record and the listing stay as they were: the name was not taken as missing.
    const auto check = [&] {
        TRawListing listing;
        TPolarRecord record;
        ReadPolarFile(good, record, listing);
        return ReadError(full, record, listing) == message && listing.lineCount() == 360 &&
               record.MaxRange == 5.0 && record.FileName == good;
    };
    const bool passed = RunAsNobody(check);
    // The rights are given back before QVERIFY, which returns on failure and would skip this line.
    QVERIFY(QFile::setPermissions(files.path("closed"), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner));
    QVERIFY(passed);
}

// An open refused on a file with no rights throws and, unlike a skipped name, also leaves the
// record from the earlier read in place.
void TestPolarFileReader::openFailureLeavesListingAlone() {
    TTestFiles files;
    const QString locked = files.write("locked.bin", {TTestFiles::uniform(1)});
    const QString good = files.write("good.bin", {TTestFiles::uniform(5)});
    QVERIFY(QFile::setPermissions(files.dir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    QVERIFY(QFile::setPermissions(good, QFileDevice::ReadOwner | QFileDevice::ReadOther));

    const auto check = [&] {
        TRawListing listing;
        TPolarRecord record;
        ReadPolarFile(good, record, listing);
        return ReadError(locked, record, listing) == "File access denied" &&
               listing.lineCount() == 360 && record.MaxRange == 5.0;
    };
    QVERIFY(RunAsNobody(check));
}

// EACCES and EPERM share one text, ENOENT has its own, and every other code becomes "I/O error"
// followed by its number.
void TestPolarFileReader::fileErrorMessages_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << EACCES << "File access denied";
    QTest::newRow("not permitted") << EPERM << "File access denied";
    QTest::newRow("vanished") << ENOENT << "File not found";
    QTest::newRow("other") << EIO << QStringLiteral("I/O error %1").arg(EIO);
    QTest::newRow("too many open files") << EMFILE << QStringLiteral("I/O error %1").arg(EMFILE);
}

void TestPolarFileReader::fileErrorMessages() {
    QFETCH(int, error);
    QFETCH(QString, message);
    QCOMPARE(FileErrorMessage(error), message);
}

void TestPolarFileReader::listsTheEndOfALargeSparseFile() {
    // Past 2 GiB, so the last records lie at offsets beyond 32 bits.
    constexpr qint64 Count = (qint64(2) << 30) / RecordBytes + 3;
    TTestFiles files;
    TFileRecord last = WithRanges({{0, 7.25}, {359, 321.5}}, 12);
    last.AuxValues[359] = -8;
    // The earlier records read back as zeros, as the lines at end - 361 and end / 2 show, so the
    // minimum is 0.
    const QString name = files.writeSparse("sparse.bin", Count, last);

    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(name, record, listing);
    QCOMPARE(listing.recordCount(), Count);
    QCOMPARE(listing.lineCount(), Count * BearingCount);
    QCOMPARE(record.MinRange, 0.0);
    QCOMPARE(record.MaxRange, 321.5);
    QCOMPARE(record.Latest.Ranges, last.Ranges);
    QCOMPARE(record.Latest.AuxValues, last.AuxValues);

    const qsizetype end = listing.lineCount();
    QCOMPARE(listing.lineText(end - 1, u'.'), QString::fromUtf8("359°  321.5  -8.0"));
    // 7.25 is shown as 7.2 at one decimal.
    QCOMPARE(listing.lineText(end - 360, u'.'), QString::fromUtf8("000°  7.2  0.0"));
    QCOMPARE(listing.lineText(end - 359, u'.'), QString::fromUtf8("001°  12.0  0.0"));
    QCOMPARE(listing.lineText(end - 361, u'.'), QString::fromUtf8("359°  0.0  0.0"));
    // A line's bearing is its index mod 360, padded to three digits.
    QCOMPARE(listing.lineText(end / 2, u','),
             QString::fromUtf8("%1°  0,0  0,0").arg(end / 2 % 360, 3, 10, QLatin1Char('0')));
    QString copied;
    // Copies lines end - 362 up to end joined by newlines with no newline after the last, so
    // splitting gives 362 pieces that begin at bearing 358 of the second-to-last record.
    listing.appendLines(copied, end - 362, end, u'.');
    QCOMPARE(copied.split(u'\n').size(), 362);
    QVERIFY(
        copied.startsWith(QString::fromUtf8("358°  0.0  0.0\n359°  0.0  0.0\n000°  7.2  0.0\n")));
    QVERIFY(copied.endsWith(QString::fromUtf8("358°  12.0  0.0\n359°  321.5  -8.0")));
}

// The file is changed after the read; each row says how many of the read's records the listing
// still shows with their values, the rest showing MissingLineText.
void TestPolarFileReader::listingShowsWhatTheReadSaw_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("heldRecords"); // records of the read that the listing still shows

    // The file holds records 1, 2, 3 (ranges 1.0, 2.0, 3.0) when it is read.
    QTest::newRow("unchanged") << "none" << 3;
    QTest::newRow("grown") << "append" << 3;
    // A cut to 1.5 records keeps one whole record in the open file, so two records are lost.
    QTest::newRow("cut to one record and a half") << "truncate 1.5" << 1;
    QTest::newRow("cut to nothing") << "truncate 0" << 0;
    // Rename and remove leave the open file's data in place, so all three records still show.
    QTest::newRow("replaced by rename") << "rename" << 3;
    QTest::newRow("removed") << "remove" << 3;
}

void TestPolarFileReader::listingShowsWhatTheReadSaw() {
    QFETCH(QString, change);
    QFETCH(int, heldRecords);
    TTestFiles files;
    const Records written{TTestFiles::uniform(1, 10), TTestFiles::uniform(2, 20),
                          TTestFiles::uniform(3, 30)};
    const QString name = files.write("polardata.bin", written);
    TPolarRecord record;
    TRawListing listing;
    ReadPolarFile(name, record, listing);
    // Kept to show that the change alone does not make the listing re-read.
    const quint64 generation = listing.generation();

    if (change == "append") {
        QFile file(name);
        QVERIFY(file.open(QIODevice::Append));
        file.write(EncodePolarRecords({TTestFiles::uniform(4)}));
    } else if (change.startsWith("truncate")) {
        // In place: the listing's open file is the one cut short.
        const double keep = change.section(u' ', 1).toDouble();
        QVERIFY(::truncate(QFile::encodeName(name).constData(), off_t(keep * RecordBytes)) == 0);
    } else if (change == "rename") {
        const QString other = files.write("new.bin", Records(5, TTestFiles::uniform(9)));
        QVERIFY(::rename(QFile::encodeName(other).constData(),
                         QFile::encodeName(name).constData()) == 0);
    } else if (change == "remove") {
        QVERIFY(QFile::remove(name));
    }

    QCOMPARE(listing.recordCount(), 3);
    QCOMPARE(listing.generation(), generation);
    QStringList expected;
    for (int r = 0; r < 3; ++r) {
        for (int bearing = 0; bearing < BearingCount; ++bearing) {
            // Each written record is uniform, so bearing 0's range and aux value stand for every
            // bearing of it.
            expected.append(r < heldRecords ? RawDataLine(bearing, written[size_t(r)].Ranges[0],
                                                          written[size_t(r)].AuxValues[0], u'.')
                                            : QStringView(MissingLineText).toString());
        }
    }
    // Line by line as the view paints, from the end backwards, and in one piece as a copy.
    for (qsizetype line = listing.lineCount() - 1; line >= 0; --line)
        QCOMPARE(listing.lineText(line, u'.'), expected[line]);
    QString copied;
    listing.appendLines(copied, 0, listing.lineCount(), u'.');
    QCOMPARE(copied, expected.join(u'\n'));
    for (int r = 0; r < 3; ++r)
        QCOMPARE(listing.recordValues(r) != nullptr, r < heldRecords);

    // The next read of the name lists what is there now.
    if (change != "remove" && heldRecords > 0) {
        ReadPolarFile(name, record, listing);
        QVERIFY(listing.generation() != generation);
        // Append gives 4 records, rename 5, and the 1.5 cut 1.
        QCOMPARE(listing.recordCount(), QFileInfo(name).size() / RecordBytes);
        QCOMPARE(listing.lineText(listing.lineCount() - 1, u'.'),
                 RawDataLine(359, record.Latest.Ranges[359], record.Latest.AuxValues[359], u'.'));
    }
}

// The listing holds one descriptor to its file; the next read releases it, a move hands it over,
// and destroying the listing closes it.
void TestPolarFileReader::listedFileIsClosedWhenReplaced() {
    TTestFiles files;
    const QString first = files.write("first.bin", Records(40, TTestFiles::uniform(3)));
    const QString second = files.write("second.bin", {TTestFiles::uniform(4)});
    TPolarRecord record;
    {
        TRawListing listing;
        ReadPolarFile(first, record, listing);
        QCOMPARE(OpenDescriptorsOf(first), 1);
        ReadPolarFile(second, record, listing);
        QCOMPARE(OpenDescriptorsOf(first), 0);
        QCOMPARE(OpenDescriptorsOf(second), 1);
        QCOMPARE(listing.recordCount(), 1);
        QCOMPARE(listing.lineText(0, u'.'), QString::fromUtf8("000°  4.0  0.0"));

        TRawListing moved = std::move(listing);
        QCOMPARE(OpenDescriptorsOf(second), 1);
        QCOMPARE(moved.lineText(359, u'.'), QString::fromUtf8("359°  4.0  0.0"));
        // The moved-from listing has no lines left.
        QCOMPARE(listing.lineCount(), 0);
        listing = std::move(moved);
        QCOMPARE(OpenDescriptorsOf(second), 1);
    }
    // Leaving the scope destroys the listing, closing second.bin.
    QCOMPARE(OpenDescriptorsOf(second), 0);

    // A short file is listed (with no lines) and closed with the next one as well.
    TRawListing listing;
    const QString empty = files.writeBytes("empty.bin", {});
    QCOMPARE(ReadError(empty, record, listing), QStringLiteral("Read beyond end of file"));
    // The failed read still leaves the empty file open in the listing until the next read replaces
    // it.
    QCOMPARE(OpenDescriptorsOf(empty), 1);
    ReadPolarFile(second, record, listing);
    QCOMPARE(OpenDescriptorsOf(empty), 0);
}

QTEST_GUILESS_MAIN(TestPolarFileReader)
#include "tst_polarfilereader.moc"
