// The readable scale as drawn: captions and bearing marks on the picture itself, never over one
// another, the file names or the north spoke, alike on a bitmap, a high-resolution screen, SVG
// and the printer's vector drawing.

#include "ImageCanvas.h"
#include "Legend.h"
#include "PictureFile.h"
#include "PixelProbe.h"
#include "PlotFrame.h"
#include "PlotPicture.h"
#include "PointRule.h"
#include "PolarPlot.h"
#include "ScaleMarks.h"

#include <QGuiApplication>
#include <QTest>
#include <QtMath>

namespace {

constexpr int Side = 400;

// Every text the plot writes, with its box, in order.
class TTextLog : public TTextBoxRecorder {
public:
    using TTextBoxRecorder::TTextBoxRecorder;
    void TextOut(int x, int y, const QString &text) override {
        TTextBoxRecorder::TextOut(x, y, text);
        if (!text.isEmpty())
            Texts.push_back(text);
    }
    std::vector<QString> Texts;
};

TPlotOptions Options(bool labels) {
    TPlotOptions options;
    options.SlotColours = LegendColours;
    options.BlockingIndex = 0;
    options.Marks.FitRings = true;
    options.Marks.RangeLabels = labels;
    options.Marks.BearingMarks = labels;
    options.Marks.Units = QStringLiteral("nm");
    return options;
}

// Three files with long names, the last one reaching beyond the centre of the plot.
std::vector<TPolarRecord> Records(double largest) {
    std::vector<TPolarRecord> records(3);
    const QStringList names{QStringLiteral("/srv/coverage/north-site/polardata.bin"),
                            QStringLiteral("/srv/coverage/harbour/polardata.bin"),
                            QStringLiteral("/srv/coverage/a-much-longer-folder-name/ridge-"
                                           "station-two/polardata.bin")};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].FileName = names[qsizetype(i)];
        records[i].Latest.Ranges.fill(largest * (1.0 - 0.2 * double(i)));
        records[i].MaxRange = largest;
    }
    return records;
}

struct TDrawn {
    QImage Image;
    std::vector<QRect> Boxes;
    std::vector<QString> Texts;
};

TDrawn Draw(double largest, bool labels, qreal ratio) {
    TDrawn drawn;
    drawn.Image = FilledImage(qCeil(Side * ratio), qCeil(Side * ratio));
    std::vector<TPolarRecord> records = Records(largest);
    {
        TImageCanvas canvas(drawn.Image, ratio);
        TTextLog log(canvas);
        PaintPolarPlot(log, Side, Side, records, largest, Options(labels));
        drawn.Boxes = log.Boxes();
        drawn.Texts = log.Texts;
    }
    return drawn;
}

TPlotScene Scene(double largest) {
    TPlotScene scene;
    scene.Records = Records(largest);
    scene.OverallMax = largest;
    scene.Options = Options(true);
    scene.Units = QStringLiteral("nm");
    scene.PlotSize = QSize(Side, Side);
    return scene;
}

} // namespace

class TestScaleMarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsNeverOverlap_data();
    void textsNeverOverlap();
    void svgWritesTheTexts();
    void printerWritesTheTextsWhereTheBitmapDoes();
    void offByDefault();
};

void TestScaleMarks::textsNeverOverlap_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QStringList>("captions"); // the fitted rings' captions, innermost first
    const QStringList none;
    for (const qreal ratio : {1.0, 2.0}) {
        const QString dpi = ratio == 1.0 ? QStringLiteral(", screen") : QStringLiteral(", HiDPI");
        QTest::newRow(qPrintable("0.4" + dpi))
            << 0.4 << ratio << QStringList{"0.1 nm", "0.2 nm", "0.3 nm", "0.4 nm"};
        QTest::newRow(qPrintable("7" + dpi)) << 7.0 << ratio << QStringList{"2 nm", "4 nm", "6 nm"};
        QTest::newRow(qPrintable("54" + dpi))
            << 54.0 << ratio << QStringList{"10 nm", "20 nm", "30 nm", "40 nm", "50 nm"};
        QTest::newRow(qPrintable("180" + dpi))
            << 180.0 << ratio << QStringList{"50 nm", "100 nm", "150 nm"};
        QTest::newRow(qPrintable("271" + dpi))
            << 271.0 << ratio << QStringList{"50 nm", "100 nm", "150 nm", "200 nm", "250 nm"};
        QTest::newRow(qPrintable("2,000" + dpi))
            << 2000.0 << ratio << QStringList{"500 nm", "1000 nm", "1500 nm", "2000 nm"};
        QTest::newRow(qPrintable("50,000" + dpi))
            << 50000.0 << ratio
            << QStringList{"10000 nm", "20000 nm", "30000 nm", "40000 nm", "50000 nm"};
        // All zero: the design's rings, drawn at the scale of 300.
        QTest::newRow(qPrintable("all zero" + dpi))
            << 0.0 << ratio << QStringList{"100 nm", "200 nm", "300 nm"};
    }
}

void TestScaleMarks::textsNeverOverlap() {
    QFETCH(double, largest);
    QFETCH(qreal, ratio);
    QFETCH(QStringList, captions);

    const TDrawn plain = Draw(largest, false, ratio);
    const TDrawn marked = Draw(largest, true, ratio);
    QCOMPARE(plain.Texts.size(), std::size_t(3)); // the names alone

    // The names come first, as without the marks; then the marks and a caption for every ring.
    const std::size_t names = 3;
    QCOMPARE(marked.Texts.size(), names + 4 + std::size_t(captions.size()));
    for (std::size_t i = 0; i < names; ++i) {
        QCOMPARE(marked.Texts[i], plain.Texts[i]);
        QCOMPARE(marked.Boxes[i], plain.Boxes[i]);
    }
    QCOMPARE(QStringList(marked.Texts.begin() + names, marked.Texts.begin() + names + 4),
             (QStringList{"N", "E", "S", "W"}));
    QCOMPARE(QStringList(marked.Texts.begin() + names + 4, marked.Texts.end()), captions);

    const QPoint centre(int(Side * ratio / 2), int(Side * ratio / 2));
    const QRect area = marked.Image.rect();
    for (std::size_t i = 0; i < marked.Boxes.size(); ++i) {
        const QRect &box = marked.Boxes[i];
        const QString what = marked.Texts[i];
        if (i >= names) {
            QVERIFY2(area.contains(box), qPrintable(what));
            // No pixel of the north spoke, from the top down to the centre, lies in it.
            for (int y = 0; what != QStringLiteral("N") && y <= centre.y(); ++y)
                QVERIFY2(!box.contains(centre.x(), y), qPrintable(what));
        }
        for (std::size_t j = i + 1; j < marked.Boxes.size(); ++j)
            QVERIFY2(!box.intersects(marked.Boxes[j]),
                     qPrintable(what + QStringLiteral(" over ") + marked.Texts[j]));
    }

    // On the pixels: the marks change nothing outside their own boxes (so neither the names nor
    // the north spoke outside "N"), and every one of them leaves ink in its box.
    const std::vector<QRect> scaleBoxes(marked.Boxes.begin() + names, marked.Boxes.end());
    std::vector<int> ink(scaleBoxes.size(), 0);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            if (marked.Image.pixel(x, y) == plain.Image.pixel(x, y))
                continue;
            bool inside = false;
            for (std::size_t k = 0; k < scaleBoxes.size(); ++k) {
                if (scaleBoxes[k].contains(x, y)) {
                    inside = true;
                    ink[k] += marked.Image.pixelColor(x, y) == ScaleTextColour;
                }
            }
            QVERIFY2(inside, qPrintable(QStringLiteral("pixel (%1, %2) changed").arg(x).arg(y)));
        }
    }
    for (std::size_t k = 0; k < ink.size(); ++k)
        QVERIFY2(ink[k] > 0, qPrintable(marked.Texts[names + k]));
}

void TestScaleMarks::svgWritesTheTexts() {
    if (!SvgAvailable())
        QSKIP("this build writes no SVG");
    const QString svg = QString::fromUtf8(PictureSvg(Scene(271.0)));
    for (const char *text : {"50 nm", "100 nm", "150 nm", "200 nm", "250 nm"})
        QVERIFY2(svg.contains(QStringLiteral(">%1<").arg(QLatin1StringView(text))), text);
    for (const char *mark : {"N", "E", "S", "W"})
        QVERIFY2(svg.contains(QStringLiteral(">%1<").arg(QLatin1StringView(mark))), mark);
}

void TestScaleMarks::printerWritesTheTextsWhereTheBitmapDoes() {
    // The printer's vector drawing of the scene writes the texts at the bitmap's places.
    const TPlotScene scene = Scene(271.0);
    const TDrawn bitmap = Draw(271.0, true, 1.0);
    QImage page = FilledImage(PictureSize(scene).width(), PictureSize(scene).height());
    {
        QPainter painter(&page);
        PaintPicture(painter, scene);
    }
    for (std::size_t i = 3; i < bitmap.Boxes.size(); ++i) {
        const QRect box = bitmap.Boxes[i];
        int dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        QVERIFY2(dark > 0, qPrintable(bitmap.Texts[i]));
    }
}

void TestScaleMarks::offByDefault() {
    // The choices are off unless set, and off they draw the designed frame itself.
    const TPlotOptions options;
    QVERIFY(!options.Marks.FitRings && !options.Marks.RangeLabels && !options.Marks.BearingMarks);
    std::vector<TPolarRecord> records = Records(1800.0);
    TPlotGeometry geometry;
    const QImage drawn = RenderPolarPlot(Side, Side, records, 1800.0, options, geometry);
    QImage frame = FilledImage(Side, Side);
    {
        TImageCanvas canvas(frame);
        DrawPlotFrame(canvas, FrameGeometry(Side, Side, 1800.0), 1800.0);
    }
    // Wherever the frame has ink and the traces and names do not lie, the picture has it too.
    const int radius = int(1800.0 * 0.6 * geometry.ScaleX) - 2; // inside the innermost trace
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            if (std::hypot(x - 200, y - 200) < radius)
                QCOMPARE(drawn.pixel(x, y), frame.pixel(x, y));
}

QTEST_MAIN(TestScaleMarks)
#include "tst_scalemarks.moc"
