/*
 * Checks how a '|'-separated text splits into names and how names join back into such a text.
 * Spaces, empty names and duplicates are kept. A double quote at the start of a name lets it hold
 * the delimiter, and inside quotes a doubled quote stands for one quote.
 */
#include "FileList.h"

#include <QTest>

class TestFileList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void roundTrip_data();
    void roundTrip();
};

void TestFileList::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one") << "polardata.bin" << QStringList{"polardata.bin"};
    QTest::newRow("spaces belong to names") << " a b |c  " << QStringList{" a b ", "c  "};
    QTest::newRow("trailing delimiter gives an empty name") << "a.bin|" << QStringList{"a.bin", ""};
    QTest::newRow("empty names and duplicates kept") << "a||a" << QStringList{"a", "", "a"};
    // The quotes only group: the text "x|y" in quotes followed by |z gives the two names x|y and
    // z, with no quote left in either.
    QTest::newRow("quoted name holds the delimiter") << "\"x|y\"|z" << QStringList{"x|y", "z"};
    QTest::newRow("doubled quote inside quotes")
        << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
    // Only a quote that opens a name starts quoting; one met later is kept as an ordinary
    // character.
    QTest::newRow("quote inside a name is verbatim") << "a\"b|c" << QStringList{"a\"b", "c"};
    QTest::newRow("unterminated quote runs to the end") << "\"abc|d" << QStringList{"abc|d"};
}

void TestFileList::split() {
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(SplitFileList(text), names);
}

// Each row is checked both ways, so the text must be exactly what joining produces and must also
// split back into the same names.
void TestFileList::roundTrip_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty list") << QStringList() << QString();
    QTest::newRow("plain names joined as they are")
        << QStringList{"/data/a b.bin", "c.bin", ""} << "/data/a b.bin|c.bin|";
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("/tmp/Überfahrt øst.bin")}
                               << QString::fromUtf8("/tmp/Überfahrt øst.bin");
    // Only names holding the delimiter or a quote are wrapped in quotes, with inner quotes
    // doubled: a|b becomes "a|b", and it's "x" becomes "it's ""x""".
    QTest::newRow("delimiter and quotes are quoted")
        << QStringList{"a|b", "it's \"x\""} << "\"a|b\"|\"it's \"\"x\"\"\"";
}

void TestFileList::roundTrip() {
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(FileListText(names), text);
    QCOMPARE(SplitFileList(text), names);
}

QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
