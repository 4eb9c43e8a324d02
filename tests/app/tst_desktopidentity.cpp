#include "DesktopIdentity.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

// The desktop id names files that exist in the tree, the program icon comes from the icon theme
// when the theme has it and from the program itself when not, and the windows' icon is the
// built-in one.
class TestDesktopIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void idNamesTheDesktopFiles();
    void bundledIconWithoutTheme_data();
    void bundledIconWithoutTheme();
    void themeIconFirst();
    void windowIconOfFewSizes();
    void applied();

private:
    static QString dataFile(const QString &relative) {
        return QStringLiteral(VIREON_DATA_DIR "/") + relative;
    }
};

void TestDesktopIdentity::idNamesTheDesktopFiles() {
    const QString id = DesktopId();
    QVERIFY(QFile::exists(dataFile(id + QStringLiteral(".desktop"))));
    QVERIFY(QFile::exists(dataFile(id + QStringLiteral(".metainfo.xml"))));
    QVERIFY(QFile::exists(dataFile(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id))));
}

void TestDesktopIdentity::bundledIconWithoutTheme_data() {
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QTest::addRow("%d", size) << size;
    }
}

// With an icon theme that lacks the icon, every size is the committed PNG of that size.
void TestDesktopIdentity::bundledIconWithoutTheme() {
    QFETCH(int, size);
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QIcon::setThemeSearchPaths({empty.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));
    const QIcon icon = ProgramIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage expected(
        dataFile(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopId())));
    QCOMPARE(expected.size(), QSize(size, size));
    const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// A theme that has an icon of the program's name wins over the built-in one.
void TestDesktopIdentity::themeIconFirst() {
    QTemporaryDir themes;
    QVERIFY(themes.isValid());
    const QDir theme(themes.filePath(QStringLiteral("hicolor")));
    QVERIFY(theme.mkpath(QStringLiteral("48x48/apps")));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(theme.filePath(QStringLiteral("48x48/apps/%1.png").arg(DesktopId()))));
    QIcon::setThemeSearchPaths({themes.path()});
    QIcon::setThemeName(QStringLiteral("hicolor"));

    const QImage shown = ProgramIcon().pixmap(QSize(48, 48), 1.0).toImage();
    QCOMPARE(shown.pixelColor(24, 24), QColor(Qt::red));
}

// The windows' icon offers the sizes a window manager shows, each the committed PNG, and draws a
// larger size from the PNG of that size.
void TestDesktopIdentity::windowIconOfFewSizes() {
    const QIcon icon = WindowIcon();
    QVERIFY(!icon.isNull());
    const QList<QSize> offered = icon.availableSizes();
    QCOMPARE(offered, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}}));
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage expected(
            dataFile(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(DesktopId())));
        const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

void TestDesktopIdentity::applied() {
    ApplyDesktopIdentity();
    QCOMPARE(QGuiApplication::desktopFileName(), DesktopId());
    // The icon comes once a window has painted.
    QVERIFY(QGuiApplication::windowIcon().availableSizes() != WindowIcon().availableSizes());
    QLabel window(QStringLiteral("Vireon"));
    window.show();
    QTRY_COMPARE(QGuiApplication::windowIcon().availableSizes(), WindowIcon().availableSizes());
}

QTEST_MAIN(TestDesktopIdentity)
#include "tst_desktopidentity.moc"
