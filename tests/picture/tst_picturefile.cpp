// Writing the picture: the format by the name's suffix, the suggested name, and QSaveFile's
// promise that a failed save never leaves half a file.

#include "Legend.h"
#include "PictureFile.h"
#include "PlotPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::optional<TPictureFormat>)

namespace {

TPlotScene SmallScene() {
    TPlotScene scene;
    TPolarRecord record;
    record.FileName = QStringLiteral("polardata.bin");
    record.Latest.Ranges.fill(120.0);
    record.MinRange = 120.0;
    record.MaxRange = 120.0;
    scene.Records.push_back(record);
    scene.OverallMax = 120.0;
    scene.Options.SlotColours = LegendColours;
    scene.Units = QStringLiteral("km");
    scene.PlotSize = QSize(300, 300);
    return scene;
}

// Writes beyond `bytes` fail with "File too large" while the limit holds, for root as well.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
};

QByteArray Contents(const QString &fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatBySuffix_data();
    void formatBySuffix();
    void suggestedName_data();
    void suggestedName();
    void savesPngAndSvg();
    void pngKeepsEveryPixel_data();
    void pngKeepsEveryPixel();
    void failedWriteLeavesTheOldFileWhole_data();
    void failedWriteLeavesTheOldFileWhole();
    void unwritablePlaceNamesTheReason();
    void fileSizeLimitIsAnErrorNotAKill();
    void onlyARegularFileIsReplaced_data();
    void onlyARegularFileIsReplaced();
    void aLinkToAFileUpdatesThatFile();
    void anInputIsNeverTheOutput_data();
    void anInputIsNeverTheOutput();

private:
    QTemporaryDir FDir;
};

void TestPictureFile::formatBySuffix_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<TPictureFormat>>("format");
    QTest::newRow("png") << "plot.png" << std::optional(TPictureFormat::Png);
    QTest::newRow("PNG") << "/a/b/PLOT.PNG" << std::optional(TPictureFormat::Png);
    QTest::newRow("svg") << "plot.svg" << std::optional(TPictureFormat::Svg);
    QTest::newRow("two dots") << "plot.old.Svg" << std::optional(TPictureFormat::Svg);
    QTest::newRow("jpeg") << "plot.jpg" << std::optional<TPictureFormat>();
    QTest::newRow("no suffix") << "plot" << std::optional<TPictureFormat>();
    QTest::newRow("folder with a dot") << "/a.png/plot" << std::optional<TPictureFormat>();
}

void TestPictureFile::formatBySuffix() {
    QFETCH(QString, name);
    QFETCH(std::optional<TPictureFormat>, format);
    QCOMPARE(PictureFormatOf(name), format);
}

void TestPictureFile::suggestedName_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full path") << "/data/site/polardata.bin"
                               << "/data/site/polardata.png";
    QTest::newRow("relative") << "north/polardata-2.bin"
                              << "/work/north/polardata-2.png";
    QTest::newRow("no suffix") << "/data/coverage"
                               << "/data/coverage.png";
    QTest::newRow("empty set") << ""
                               << "/work/polarplot.png";
}

void TestPictureFile::suggestedName() {
    QFETCH(QString, first);
    QFETCH(QString, expected);
    QCOMPARE(SuggestedPictureName(first, QStringLiteral("/work")), expected);
}

void TestPictureFile::savesPngAndSvg() {
    const TPlotScene scene = SmallScene();
    const QImage image = RenderPictureImage(scene);
    const QString png = FDir.filePath(QStringLiteral("plot.png"));
    const QString svg = FDir.filePath(QStringLiteral("plot.SVG"));
    SavePicture(png, image, scene);
    SavePicture(svg, image, scene);
    QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32), image);
    QCOMPARE(Contents(svg), PictureSvg(scene));
    QVERIFY_THROWS_EXCEPTION(TPictureError,
                             SavePicture(FDir.filePath(QStringLiteral("plot.gif")), image, scene));
    QVERIFY(!QFile::exists(FDir.filePath(QStringLiteral("plot.gif"))));
}

namespace {

// An image of `colours` colours in stripes one pixel wide, so every packed byte holds several.
QImage Stripes(int width, int height, int colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x + y) % colours % 256, (x + y) % colours / 256, 7));
    return image;
}

} // namespace

void TestPictureFile::pngKeepsEveryPixel_data() {
    // The plot's few colours go through a palette at the smallest depth that holds them; a
    // picture of more colours than a palette holds must come out unchanged as well.
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("depth"); // bits a pixel of the palette; 0: no palette
    QTest::newRow("the plot") << RenderPictureImage(SmallScene()) << 2;
    QImage gradient(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    QTest::newRow("thousands of colours") << gradient << 0;
    QImage nearly = RenderPictureImage(SmallScene());
    nearly.setPixel(5, 5, qRgb(1, 2, 3)); // one colour the plot does not have
    QTest::newRow("the plot and one more colour") << nearly << 4;
    // Widths that leave part of the last byte of a row empty.
    QTest::newRow("one colour") << Stripes(13, 3, 1) << 1;
    QTest::newRow("two colours") << Stripes(13, 5, 2) << 1;
    QTest::newRow("three colours") << Stripes(7, 5, 3) << 2;
    QTest::newRow("sixteen colours") << Stripes(33, 9, 16) << 4;
    QTest::newRow("seventeen colours") << Stripes(33, 9, 17) << 8;
    QTest::newRow("256 colours") << Stripes(300, 2, 256) << 8;
    QTest::newRow("257 colours") << Stripes(300, 2, 257) << 0;
    QTest::newRow("one pixel") << Stripes(1, 1, 1) << 1;
    QImage alpha(20, 20, QImage::Format_ARGB32);
    alpha.fill(QColor(10, 20, 30, 128));
    QTest::newRow("see-through") << alpha << 0;
}

void TestPictureFile::pngKeepsEveryPixel() {
    QFETCH(QImage, image);
    QFETCH(int, depth);
    const QImage kept = image.copy();
    const QByteArray png = EncodePng(image);
    QCOMPARE(image, kept); // the caller's picture is left as it was
    // The header: bit depth, then colour type (3 = palette).
    QVERIFY(png.size() > 26);
    QCOMPARE(png.at(25) == 3 ? int(png.at(24)) : 0, depth);
    const QImage decoded = QImage::fromData(png, "PNG");
    QCOMPARE(decoded.convertToFormat(image.format()), image);
    // Handed over, the picture's own memory holds the packed rows on the way: the same file.
    QCOMPARE(EncodePng(QImage(kept)), png);
}

void TestPictureFile::failedWriteLeavesTheOldFileWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "old.png";
    QTest::newRow("svg") << "old.svg";
}

void TestPictureFile::failedWriteLeavesTheOldFileWhole() {
    // The disk fills up part-way through the picture: the earlier file stays as it was, no
    // temporary file is left beside it, and the message gives the system's reason.
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    const QByteArray old(600, 'x');
    {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    const TPlotScene scene = SmallScene();
    const QImage image = RenderPictureImage(scene);
    QString message;
    {
        const TFileSizeLimit limit(1000);
        try {
            SavePicture(fileName, image, scene);
        } catch (const TPictureError &error) {
            message = QString::fromUtf8(error.what());
        }
    }
    QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
    QVERIFY(message.contains(name));
    QCOMPARE(Contents(fileName), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestPictureFile::unwritablePlaceNamesTheReason() {
    // A folder that cannot exist, even for root: its parent is a regular file.
    const QString file = FDir.filePath(QStringLiteral("regular"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString fileName = file + QStringLiteral("/plot.png");
    const TPlotScene scene = SmallScene();
    QString message;
    try {
        SavePicture(fileName, RenderPictureImage(scene), scene);
    } catch (const TPictureError &error) {
        message = QString::fromUtf8(error.what());
    }
    QVERIFY2(message.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(fileName)),
             qPrintable(message));
    QVERIFY2(message.size() > fileName.size() + 20, qPrintable(message)); // a reason follows
}

void TestPictureFile::fileSizeLimitIsAnErrorNotAKill() {
    // The limit's signal as a program gets it by default: the save itself must turn it into an
    // error, or this test ends here.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("limit.svg"));
    const TPlotScene scene = SmallScene();
    QString message;
    {
        const TFileSizeLimit limit(1000);
        std::signal(SIGXFSZ, SIG_DFL);
        try {
            SavePicture(fileName, RenderPictureImage(scene), scene);
        } catch (const TPictureError &error) {
            message = QString::fromUtf8(error.what());
        }
    }
    QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
    QVERIFY(!QFile::exists(fileName));
}

void TestPictureFile::onlyARegularFileIsReplaced_data() {
    // What stands at the name: a FIFO or a folder, or a link to one of them (a link to a device
    // is the same case; no test replaces a device of the machine's to show it).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughALink");
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a FIFO") << "fifo" << true;
    QTest::newRow("link to a folder") << "folder" << true;
}

void TestPictureFile::onlyARegularFileIsReplaced() {
    QFETCH(QString, kind);
    QFETCH(bool, throughALink);
    QTemporaryDir dir;
    const QString thing = dir.filePath(QStringLiteral("thing"));
    if (kind == QLatin1StringView("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(thing).constData(), 0644), 0);
    else
        QVERIFY(QDir().mkdir(thing));
    const QString fileName = dir.filePath(QStringLiteral("plot.png"));
    if (throughALink)
        QVERIFY(QFile::link(thing, fileName));
    else
        QVERIFY(QFile::rename(thing, fileName));
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);

    const TPlotScene scene = SmallScene();
    QString message;
    try {
        SavePicture(fileName, RenderPictureImage(scene), scene);
    } catch (const TPictureError &error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("Cannot save \"%1\": it is not a regular file").arg(fileName));
    const QFileInfo after(fileName);
    QCOMPARE(after.isSymLink(), throughALink);
    QCOMPARE(after.isDir(), kind == QLatin1StringView("folder"));
    QVERIFY(!after.isFile());
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             before);
}

void TestPictureFile::aLinkToAFileUpdatesThatFile() {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.png"));
    const QString link = dir.filePath(QStringLiteral("link.png"));
    QFile(target).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(target, link));
    const TPlotScene scene = SmallScene();
    const QImage image = RenderPictureImage(scene);
    SavePicture(link, image, scene);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QImage(target).convertToFormat(QImage::Format_RGB32), image);
}

void TestPictureFile::anInputIsNeverTheOutput_data() {
    QTest::addColumn<QString>("how"); // how the output's name reaches the input
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same name") << "same" << true;
    QTest::newRow("another spelling") << "dots" << true;
    QTest::newRow("a link") << "link" << true;
    QTest::newRow("a hard link") << "hard" << true;
    QTest::newRow("another file") << "copy" << false;
    QTest::newRow("a new name") << "new" << false;
}

void TestPictureFile::anInputIsNeverTheOutput() {
    QFETCH(QString, how);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("f.bin"));
    QFile(input).open(QIODevice::WriteOnly);
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("sub"))));
    QString output = dir.filePath(QStringLiteral("out.png"));
    if (how == QLatin1StringView("same"))
        output = input;
    else if (how == QLatin1StringView("dots"))
        output = dir.filePath(QStringLiteral("sub/../f.bin"));
    else if (how == QLatin1StringView("link"))
        QVERIFY(QFile::link(input, output));
    else if (how == QLatin1StringView("hard"))
        QCOMPARE(
            ::link(QFile::encodeName(input).constData(), QFile::encodeName(output).constData()), 0);
    else if (how == QLatin1StringView("copy"))
        QVERIFY(QFile::copy(input, output));
    bool threw = false;
    try {
        CheckNotAnInput(output, {QString(), QStringLiteral("/nowhere/gone.bin"), input});
    } catch (const TPictureError &error) {
        threw = true;
        QVERIFY(QString::fromUtf8(error.what())
                    .endsWith(QStringLiteral(": it is one of the files drawn")));
    }
    QCOMPARE(threw, refused);
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
