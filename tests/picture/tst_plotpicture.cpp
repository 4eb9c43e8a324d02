// The shared picture: the plot as drawn for the window with its legend band, and the same picture
// drawn with vector operations for SVG files and the printer.

#include "Legend.h"
#include "PictureFile.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "PlotPicture.h"

#include <QBuffer>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

const QColor Blue(0, 0, 255);
const QColor Red(255, 0, 0);
const QColor White(Qt::white);

// A lobed outline, so that blocking and smoothing change it and it crosses rings and spokes.
TPolarRecord LobedRecord(const QString &name, double base, double lobe) {
    TPolarRecord record;
    record.FileName = name;
    record.MinRange = 1e9;
    for (int b = 0; b < BearingCount; ++b) {
        const double range = base + lobe * std::sin(3.0 * b * 0.017453292519943295);
        record.Latest.Ranges[std::size_t(b)] = range;
        record.MinRange = std::min(record.MinRange, range);
        record.MaxRange = std::max(record.MaxRange, range);
    }
    return record;
}

TPlotScene SceneOf(int files, int side = 400) {
    TPlotScene scene;
    for (int i = 0; i < files; ++i) {
        scene.Records.push_back(
            LobedRecord(QStringLiteral("file-%1.bin").arg(i), 80.0 + 25.0 * i, 30.0));
        scene.OverallMax = std::max(scene.OverallMax, scene.Records.back().MaxRange);
    }
    scene.Options.SlotColours = LegendColours;
    scene.Options.BlockingIndex = 0;
    scene.Units = QStringLiteral("nm");
    scene.PlotSize = QSize(side, side);
    return scene;
}

QImage PlotOf(TPlotScene scene) {
    TPlotGeometry geometry;
    return RenderPolarPlot(scene.PlotSize.width(), scene.PlotSize.height(), scene.Records,
                           scene.OverallMax, scene.Options, geometry);
}

// The SVG as a browser shows it: QSvgRenderer draws antialiased.
QImage RenderSvg(const QByteArray &svg, QSize size) {
    QSvgRenderer renderer(svg);
    QImage image = FilledImage(size.width(), size.height(), QColor(Qt::magenta));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Whether `pixel` is at least half `colour` blended over white, and no other colour.
bool IsInkOf(QRgb pixel, const QColor &colour) {
    const double dr = colour.red() - 255.0;
    const double dg = colour.green() - 255.0;
    const double db = colour.blue() - 255.0;
    const double pr = qRed(pixel) - 255.0;
    const double pg = qGreen(pixel) - 255.0;
    const double pb = qBlue(pixel) - 255.0;
    const double a = (pr * dr + pg * dg + pb * db) / (dr * dr + dg * dg + db * db);
    return a >= 0.5 && a <= 1.15 && std::abs(pr - a * dr) <= 20 && std::abs(pg - a * dg) <= 20 &&
           std::abs(pb - a * db) <= 20;
}

std::vector<QPoint> InkOf(const QImage &image, const QColor &colour, const QRect &area) {
    std::vector<QPoint> found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInkOf(image.pixel(x, y), colour))
                found.emplace_back(x, y);
    return found;
}

// The share of `points` that have a pixel of `colour` in `image` within one pixel.
double ShareNear(const std::vector<QPoint> &points, const QImage &image, const QColor &colour) {
    int matched = 0;
    for (const QPoint &p : points) {
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
            for (int dx = -1; dx <= 1 && !near; ++dx)
                near = image.rect().contains(p + QPoint(dx, dy)) &&
                       IsInkOf(image.pixel(p + QPoint(dx, dy)), colour);
        matched += near ? 1 : 0;
    }
    return points.empty() ? 0.0 : double(matched) / double(points.size());
}

} // namespace

class TestPlotPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void legendBand_data();
    void legendBand();
    void imageIsThePlotWithItsCaptionsBelow();
    void imageKeepsThePixelRatio();
    void svgIsVectorDrawing();
    void svgDrawsWhereTheBitmapDoes();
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

void TestPlotPicture::svgIsVectorDrawing() {
    const TPlotScene scene = SceneOf(3);
    const QByteArray svg = PictureSvg(scene);
    QXmlStreamReader xml(svg);
    int lines = 0;
    int texts = 0;
    int images = 0;
    QString viewBox;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1StringView("svg"))
            viewBox = xml.attributes().value(QLatin1StringView("viewBox")).toString();
        lines += name == QLatin1StringView("polyline") || name == QLatin1StringView("path");
        texts += name == QLatin1StringView("text");
        images += name == QLatin1StringView("image");
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QSize size = PictureSize(scene);
    QCOMPARE(viewBox, QStringLiteral("0 0 %1 %2").arg(size.width()).arg(size.height()));
    QCOMPARE(images, 0);
    // Three rings, sixteen spokes, two cross arms and three outlines at least; consecutive lines
    // are joined, so not one element per segment.
    QVERIFY2(lines >= 3 + 16 + 2 + 3 && lines < 200, qPrintable(QString::number(lines)));
    QVERIFY(texts >= 6); // three names and three captions
    QVERIFY(svg.contains("file-2.bin"));
    QVERIFY(svg.contains(
        LegendCaption(scene.Records[2].MinRange, scene.Records[2].MaxRange, QStringLiteral("nm"))
            .toUtf8()));
}

void TestPlotPicture::svgDrawsWhereTheBitmapDoes() {
    // Rings and spokes, the cross and every outline lie where the bitmap has them, within a
    // pixel, and nothing of them spills over the plot's edges into the band.
    const TPlotScene scene = SceneOf(3);
    const QImage bitmap = PictureImage(PlotOf(scene), scene);
    const QImage vector = RenderSvg(PictureSvg(scene), bitmap.size());
    const QRect plotArea(QPoint(0, 0), scene.PlotSize);
    const QRect belowNames = plotArea.adjusted(0, 60, 0, 0);
    for (const QColor &colour :
         {FrameColour, CrossColour, LegendColours[0], LegendColours[1], LegendColours[2]}) {
        // Where lines of two colours cross, the one drawn later wins in both.
        const double found = ShareNear(InkOf(bitmap, colour, belowNames), vector, colour);
        const double drawn = ShareNear(InkOf(vector, colour, belowNames), bitmap, colour);
        QVERIFY2(found >= 0.95 && drawn >= 0.95,
                 qPrintable(QStringLiteral("%1: %2 of the bitmap's pixels, %3 of the SVG's")
                                .arg(colour.name())
                                .arg(found)
                                .arg(drawn)));
    }
    const QRect band(0, scene.PlotSize.height(), bitmap.width(),
                     bitmap.height() - scene.PlotSize.height());
    // (The bottom row of the plot spills half a pixel of its line into the band's first row.)
    QVERIFY(InkOf(vector, FrameColour, band.adjusted(0, 1, 0, 0)).empty());
    QVERIFY(PixelsOf(vector, QColor(Qt::magenta)).empty()); // the background is painted white
    QVERIFY(!InkOf(vector, Blue, band).empty());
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
