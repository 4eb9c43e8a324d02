/*
 * Checks that each legend caption stays readable against what lies behind it. It checks
 * ContrastRatio against known pairs and in both orders. Under the starting light palette every
 * label shows the window colour and fills nothing, and the form paints the same after a switch to
 * a dark palette and back. Under the dark palette each label's plot colour reaches at least 4.5
 * against its ground, both before and after the first reload. Grounds are found by grabbing the
 * label's area of the form and taking its most frequent colour.
 */
#include "Contrast.h"
#include "FormFixture.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QApplication>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <map>
#include <tuple>

namespace {

// The eight legend slots in order; darkPaletteKeepsTheContrast_data pairs each with the colour at
// the same index.
const char *const LegendLabels[] = {"LabelBlue",  "LabelRed",    "LabelGreen",   "LabelBlack",
                                    "LabelOlive", "LabelOrange", "LabelMagenta", "LabelGrey"};

// A theme switched while the program runs; the tests always set FLight back afterwards.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// The most frequent colour of an image: what lies behind its text.
QColor Ground(const QImage &image) {
    // Counts exact QRgb values; on a tie max_element keeps the first in the map's order, which is
    // the lowest QRgb.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto &a, auto &b) {
                      return a.second < b.second;
                  })->first);
}

// Whether some pixel is (nearly) `colour`: text written in it.
bool HasInkOf(const QImage &image, const QColor &colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Sum of channel differences under 40: (10, 10, 240) against blue is 10 + 10 + 15 =
            // 35, so it counts as ink.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                40)
                return true;
        }
    }
    return false;
}

// Grabs that area of the whole form rather than the label alone, so a label that fills nothing
// still shows what the form paints behind it; RGB32 drops alpha so Ground compares equal to an
// opaque palette colour.
QImage LabelPicture(TFormFixture &f, const char *name) {
    QWidget *label = f.child(name);
    return f.Form->grab(label->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestLegendGround : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void contrastRatio_data();
    void contrastRatio();
    void lightPaletteKeepsEveryPixel();
    void darkPaletteKeepsTheContrast_data();
    void darkPaletteKeepsTheContrast();

private:
    QTemporaryDir FSettings;
    TTestFiles FFiles;
    QStringList FNames; // four files: the first four slots show captions, the rest "(no file)"
    QPalette FLight;
};

void TestLegendGround::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_legendground"));
    // A fixed style, so the grabs do not depend on the desktop's own style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Taken after the style is set, so restoring it later gives back exactly these colours.
    FLight = QApplication::palette();
    // Uniform ranges of 10, 20, 30 and 40.
    for (int i = 0; i < 4; ++i)
        FNames.append(
            FFiles.write(QStringLiteral("f%1.bin").arg(i), {TTestFiles::uniform(10.0 * (i + 1))}));
}

void TestLegendGround::contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same") << QColor(0, 0, 255) << QColor(0, 0, 255) << 1.0;
    // Known ratios are matched to within 0.01, so 3.95 stands for any result from 3.94 to 3.96.
    QTest::newRow("grey on white") << QColor(128, 128, 128) << QColor(Qt::white) << 3.95;
    QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
    QTest::newRow("orange on black") << QColor(255, 99, 23) << QColor(Qt::black) << 7.05;
}

void TestLegendGround::contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    QVERIFY2(std::abs(ContrastRatio(a, b) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(a, b))));
    // Symmetric: the order of text and ground must not change the ratio.
    QCOMPARE(ContrastRatio(b, a), ContrastRatio(a, b));
}

void TestLegendGround::lightPaletteKeepsEveryPixel() {
    TFormFixture f(FNames);
    const QImage before = f.Form->grab().toImage();
    const QColor window = f.Form->palette().color(QPalette::Window);
    for (const char *name : LegendLabels) {
        // The ground is the window colour itself, so the label adds no background of its own.
        QCOMPARE(Ground(LabelPicture(f, name)), window);
        QVERIFY(!f.child(name)->autoFillBackground());
    }

    // A theme switched while the program runs, and back.
    QApplication::setPalette(DarkPalette());
    // QTRY, since the palette change reaches the widgets through events rather than at once.
    QTRY_VERIFY(f.child("LabelBlue")->autoFillBackground());
    QApplication::setPalette(FLight);
    QTRY_VERIFY(!f.child("LabelBlue")->autoFillBackground());
    // After the round trip the form must match its first grab pixel for pixel.
    QCOMPARE(f.Form->grab().toImage(), before);
}

void TestLegendGround::darkPaletteKeepsTheContrast_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("colour");
    const QColor colours[] = {{0, 0, 255},   {255, 0, 0},   {0, 128, 0},   {0, 0, 0},
                              {128, 128, 0}, {255, 99, 23}, {128, 0, 128}, {128, 128, 128}};
    for (int slot = 0; slot < 8; ++slot)
        QTest::newRow(LegendLabels[slot])
            << QString::fromLatin1(LegendLabels[slot]) << colours[slot];
}

void TestLegendGround::darkPaletteKeepsTheContrast() {
    QFETCH(QString, label);
    QFETCH(QColor, colour);
    QApplication::setPalette(DarkPalette());
    // Restores the light palette even when a check returns early, so later rows and tests start
    // light.
    const auto restore = qScopeGuard([this] { QApplication::setPalette(FLight); });
    const QByteArray name = label.toLatin1();

    // Before the first reload (design captions) and after it (extents and "(no file)").
    TFormFixture designed;
    TFormFixture loaded(FNames);
    for (TFormFixture *f : {&designed, &loaded}) {
        const QImage picture = LabelPicture(*f, name.constData());
        const QColor ground = Ground(picture);
        QVERIFY2(ContrastRatio(colour, ground) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(colour.name(), ground.name())
                                .arg(ContrastRatio(colour, ground))));
        // The legend keeps the plot's colours: the text is written in it, and the plot is drawn
        // in what the label holds.
        QVERIFY(HasInkOf(picture, colour));
        // The label's WindowText is the plot colour itself, not a lightened one: the contrast
        // comes from the ground alone.
        QCOMPARE(f->child(name.constData())->palette().color(QPalette::WindowText), colour);
    }
}

QTEST_MAIN(TestLegendGround)
#include "tst_legendground.moc"
