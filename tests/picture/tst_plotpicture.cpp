// The shared picture: the plot as drawn for the window with its legend band, and the same picture
// drawn for the printer (tst_svgpicture: for SVG files).

#include "PictureScenes.h"
#include "PixelProbe.h"
#include "PlotFrame.h"

#include <QTest>

#include <cmath>

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor White(Qt::white);

} // namespace

class TestPlotPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void legendBand_data();
    void legendBand();
    void imageIsThePlotWithItsCaptionsBelow();
    void imageKeepsThePixelRatio();
    void printFitsThePage();
};

void TestPlotPicture::legendBand_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("legend");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rightColumn"); // captions in the right column

    QTest::newRow("no file: no band") << 0 << 800 << true << 0 << 0;
    QTest::newRow("three files, one column") << 3 << 800 << true << 3 << 0;
    QTest::newRow("six files, two columns as in the window") << 6 << 800 << true << 4 << 2;
    QTest::newRow("six files, narrow: one column") << 6 << 200 << true << 6 << 0;
    QTest::newRow("ten files fill the eight slots") << 10 << 800 << true << 4 << 4;
    QTest::newRow("no legend") << 3 << 800 << false << 0 << 0;
}

void TestPlotPicture::legendBand() {
    QFETCH(int, files);
    QFETCH(int, width);
    QFETCH(bool, legend);
    QFETCH(int, rows);
    QFETCH(int, rightColumn);
    TPlotScene scene = SceneOf(files, width);
    scene.ShowLegend = legend;
    const QFontMetrics metrics(PictureFont());
    const TLegendBand band = LayoutLegendBand(scene, metrics, width);

    QCOMPARE(qsizetype(band.Lines.size()), qsizetype(std::min(legend ? files : 0, 8)));
    QCOMPARE(band.Height > 0, rows > 0);
    int right = 0;
    QList<int> tops;
    for (const TLegendLine &line : band.Lines) {
        right += line.TopLeft.x() > width / 2 ? 1 : 0;
        if (!tops.contains(line.TopLeft.y()))
            tops.append(line.TopLeft.y());
        QVERIFY(line.TopLeft.y() + metrics.height() <= band.Height);
    }
    QCOMPARE(tops.size(), rows);
    QCOMPARE(right, rightColumn);
    if (files == 0 || !legend)
        return;
    // Slot by slot, the caption of the last file in that slot, in the slot's colour: slot 0
    // describes the tenth file of ten.
    const TPolarRecord &described = scene.Records[files > 8 ? std::size_t(files - 1) : 0];
    QCOMPARE(band.Lines.front().Caption,
             LegendCaption(described.MinRange, described.MaxRange, QStringLiteral("nm")));
    QCOMPARE(band.Lines.front().Colour, Blue);
    QCOMPARE(band.Lines.back().Colour, LegendColours[band.Lines.size() - 1]);
}

void TestPlotPicture::imageIsThePlotWithItsCaptionsBelow() {
    const TPlotScene scene = SceneOf(2);
    const QImage plot = PlotOf(scene);
    const QImage picture = PictureImage(plot, scene);
    QCOMPARE(picture.size(), PictureSize(scene));
    QVERIFY(picture.height() > plot.height());
    QCOMPARE(picture.copy(plot.rect()), plot);

    // Below the plot: the two captions in their colours on white, blue above red.
    const QImage band =
        picture.copy(0, plot.height(), picture.width(), picture.height() - plot.height());
    const QRect blue = BoundsOf(band, Blue);
    const QRect red = BoundsOf(band, Red);
    QVERIFY(!blue.isNull() && !red.isNull());
    QVERIFY(blue.bottom() < red.top());
    QCOMPARE(PixelColour(band, band.width() - 1, band.height() - 1), White);
    QVERIFY(PixelsOf(band, FrameColour).empty()); // no ring or spoke runs into the band

    QVERIFY(PictureImage(QImage(), scene).isNull());
}

void TestPlotPicture::imageKeepsThePixelRatio() {
    // A plot drawn for a screen of twice the density: the band is as many device-independent
    // pixels high as at ratio 1, and the plot stays as it is.
    const TPlotScene scene = SceneOf(3);
    QImage plot = PlotOf(SceneOf(3, 800));
    plot.setDevicePixelRatio(2.0);
    const QImage picture = PictureImage(plot, scene);
    const int bandHeight = PictureSize(scene).height() - scene.PlotSize.height();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), QSize(800, 800 + 2 * bandHeight));
    QImage top = picture.copy(QRect(0, 0, 800, 800));
    top.setDevicePixelRatio(2.0);
    QCOMPARE(top, plot);
}

void TestPlotPicture::printFitsThePage() {
    // A tall page: the picture takes the page's width, drawn at the page's resolution, so the
    // 100 ring lies at ten times its bitmap radius and is a thin, unbroken line.
    TPlotScene scene = SceneOf(1, 200);
    scene.OverallMax = 200.0;
    const QSize picture = PictureSize(scene);
    QImage page = FilledImage(2000, 4000);
    {
        QPainter painter(&page);
        PaintPictureFitted(painter, QRectF(0, 0, 2000, 4000), scene);
    }
    const QRect rings = BoundsOf(page, FrameColour);
    QVERIFY(rings.left() <= 10 && rings.right() >= 1990);
    QVERIFY(rings.bottom() <= 2000 + 5); // half the line's width beyond the plot's edge
    const QPoint centre(1000, 1000);
    const double radius = 100.0 * 0.45 * 200 / 200.0 * 10.0;   // 450 page pixels
    for (const double bearing : {10.0, 100.0, 200.0, 300.0}) { // off the spokes
        const double ring = InkRadius(page, FrameColour, centre, bearing, radius + 20);
        QVERIFY2(std::abs(ring - radius) <= 12.0, qPrintable(QString::number(ring)));
    }
    QVERIFY(!BoundsOf(page, Blue).isNull());
    QVERIFY(BoundsOf(page, Blue).bottom() < 10 * picture.height());
}

QTEST_MAIN(TestPlotPicture)
#include "tst_plotpicture.moc"
