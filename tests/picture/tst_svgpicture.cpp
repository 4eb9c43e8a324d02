// The picture drawn with vector operations for SVG files: vector elements, not an embedded
// bitmap, and where a browser shows it, the same lines as the bitmap.

#include "PictureFile.h"
#include "PictureScenes.h"
#include "PixelProbe.h"
#include "PlotFrame.h"

#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

const QColor Blue(0, 0, 255);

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

class TestSvgPicture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void svgIsVectorDrawing();
    void svgDrawsWhereTheBitmapDoes();
};

void TestSvgPicture::svgIsVectorDrawing() {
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

void TestSvgPicture::svgDrawsWhereTheBitmapDoes() {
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

QTEST_MAIN(TestSvgPicture)
#include "tst_svgpicture.moc"
