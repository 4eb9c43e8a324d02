/*
 * Tests for TImageCanvas, which draws one-pixel lines and text onto a QImage. Each test fills an
 * image with FilledImage, draws through a canvas inside an inner block so the canvas is gone
 * before the pixels are read, then checks the result with the PixelProbe helpers. The tests cover
 * where lines start and end, clipping far outside the image, the pen colour changing between
 * lines, text on a white box, text height and letter spacing, a null image, and that chained lines
 * give the same pixels as lines drawn one at a time.
 */
#include "DesignFont.h"
#include "ImageCanvas.h"
#include "PixelProbe.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <random>

namespace {
// Ink and Backdrop differ from white and from each other, so drawn pixels, the white text box and
// untouched background can each be told apart.
const QColor Ink(255, 0, 0);
const QColor Backdrop(0, 200, 0);
} // namespace

class TestImageCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineLeavesOutItsEndPixel_data();
    void lineLeavesOutItsEndPixel();
    void shallowLineHasOnePixelPerColumn();
    void everyDirectionLeavesOutTheEndPixel();
    void closedOutlineColoursEveryCornerOnce();
    void zeroLengthLineDrawsNothing();
    void farEndpointsAreClipped();
    void penColourAppliesToLaterLines();
    void textIsWrittenOnOpaqueWhite();
    void textHeightIsTheFontHeight();
    void lettersStandAtEvenSteps_data();
    void lettersStandAtEvenSteps();
    void nullImageIsHarmless();
    void chainedLinesMatchLinesDrawnOneByOne_data();
    void chainedLinesMatchLinesDrawnOneByOne();
};

// Each row is a line ten pixels long; step is the unit move from `from` toward `to`, used to list
// the pixels expected.
void TestImageCanvas::lineLeavesOutItsEndPixel_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("step");

    QTest::newRow("right") << QPoint(10, 10) << QPoint(20, 10) << QPoint(1, 0);
    QTest::newRow("left") << QPoint(20, 10) << QPoint(10, 10) << QPoint(-1, 0);
    QTest::newRow("down") << QPoint(10, 10) << QPoint(10, 20) << QPoint(0, 1);
    QTest::newRow("up") << QPoint(10, 20) << QPoint(10, 10) << QPoint(0, -1);
    QTest::newRow("diagonal down-right") << QPoint(10, 10) << QPoint(20, 20) << QPoint(1, 1);
    QTest::newRow("diagonal up-left") << QPoint(20, 20) << QPoint(10, 10) << QPoint(-1, -1);
    QTest::newRow("diagonal up-right") << QPoint(10, 20) << QPoint(20, 10) << QPoint(1, -1);
}

void TestImageCanvas::lineLeavesOutItsEndPixel() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, step);

    QImage image = FilledImage(32, 32);
    {
        TImageCanvas canvas(image);
        canvas.SetPenWidth(1);
        canvas.SetPenColor(Ink);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    }
    // The expected pixels run from `from` up to but not including `to`: for "right", (10,10) to
    // (19,10), ten pixels.
    std::vector<QPoint> expected;
    for (QPoint p = from; p != to; p += step)
        expected.push_back(p);
    std::vector<QPoint> drawn = PixelsOf(image, Ink);
    // PixelsOf scans row by row, so the expected list is sorted by (y, x): "diagonal up-left",
    // built from (20,20) down to (11,11), ends up ascending.
    auto byRow = [](QPoint a, QPoint b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    };
    std::sort(expected.begin(), expected.end(), byRow);
    QCOMPARE(drawn, expected);
}

void TestImageCanvas::shallowLineHasOnePixelPerColumn() {
    QImage image = FilledImage(32, 32);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(Ink);
        // From (2,5) to (22,10), dx 20 outweighs dy 5, so there are exactly 20 pixels, one in each
        // column 2..21, with (22,10) left white.
        canvas.MoveTo(2, 5);
        canvas.LineTo(22, 10);
    }
    const std::vector<QPoint> drawn = PixelsOf(image, Ink);
    QCOMPARE(drawn.size(), std::size_t(20));
    for (int x = 2; x < 22; ++x) {
        const auto inColumn =
            std::count_if(drawn.begin(), drawn.end(), [x](QPoint p) { return p.x() == x; });
        QCOMPARE(inColumn, 1);
    }
    QCOMPARE(PixelColour(image, 2, 5), Ink);
    QCOMPARE(PixelColour(image, 22, 10), QColor(Qt::white));
}

void TestImageCanvas::everyDirectionLeavesOutTheEndPixel() {
    // Lines from the centre to every point of a square around it, and back again.
    const QPoint centre(20, 20);
    constexpr int Reach = 12;
    std::vector<QPoint> ends;
    // The four pushes walk the top, right, bottom and left sides of the square; t runs -12..11, so
    // each side gets 24 points without repeating a corner: 96 ends, each drawn both ways on a
    // fresh 41x41 image.
    for (int t = -Reach; t < Reach; ++t) {
        ends.emplace_back(centre.x() + t, centre.y() - Reach);
        ends.emplace_back(centre.x() + Reach, centre.y() + t);
        ends.emplace_back(centre.x() - t, centre.y() + Reach);
        ends.emplace_back(centre.x() - Reach, centre.y() - t);
    }
    for (const QPoint end : ends) {
        for (const auto &[from, to] : {std::pair(centre, end), std::pair(end, centre)}) {
            QImage image = FilledImage(41, 41);
            {
                TImageCanvas canvas(image);
                canvas.SetPenColor(Ink);
                canvas.MoveTo(from.x(), from.y());
                canvas.LineTo(to.x(), to.y());
            }
            const QPoint d = to - from;
            const bool xMajor = std::abs(d.x()) >= std::abs(d.y());
            const std::vector<QPoint> drawn = PixelsOf(image, Ink);
            const QString where = QStringLiteral("(%1,%2) to (%3,%4)")
                                      .arg(from.x())
                                      .arg(from.y())
                                      .arg(to.x())
                                      .arg(to.y());
            // The count is the longer of |dx| and |dy|: from the centre to (32,15), d = (12,-5),
            // so 12 pixels.
            QVERIFY2(drawn.size() == std::size_t(std::max(std::abs(d.x()), std::abs(d.y()))),
                     qPrintable(where));
            QVERIFY2(PixelColour(image, from.x(), from.y()) == Ink, qPrintable(where));
            QVERIFY2(PixelColour(image, to.x(), to.y()) == QColor(Qt::white), qPrintable(where));
            for (const QPoint p : drawn) {
                // One pixel per step along the major axis, less than a pixel off the ideal line
                // (Qt samples the line through pixel corners, not centres).
                const double along =
                    xMajor ? double(p.x() - from.x()) / d.x() : double(p.y() - from.y()) / d.y();
                const double minor = xMajor ? from.y() + along * d.y() : from.x() + along * d.x();
                const int actual = xMajor ? p.y() : p.x();
                QVERIFY2(along >= 0.0 && along < 1.0, qPrintable(where));
                QVERIFY2(std::abs(actual - minor) < 1.0, qPrintable(where));
            }
        }
    }
}

// Each side is ten pixels without its end, and the next side starts on that end, so every corner
// is coloured once and the total is 4 × 10 = 40.
void TestImageCanvas::closedOutlineColoursEveryCornerOnce() {
    QImage image = FilledImage(32, 32);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(Ink);
        canvas.MoveTo(5, 5);
        canvas.LineTo(15, 5);
        canvas.LineTo(15, 15);
        canvas.LineTo(5, 15);
        canvas.LineTo(5, 5);
    }
    QCOMPARE(PixelsOf(image, Ink).size(), std::size_t(40));
    QCOMPARE(BoundsOf(image, Ink), QRect(QPoint(5, 5), QPoint(15, 15)));
    for (const QPoint corner : {QPoint(5, 5), QPoint(15, 5), QPoint(15, 15), QPoint(5, 15)})
        QCOMPARE(PixelColour(image, corner.x(), corner.y()), Ink);
    QCOMPARE(PixelColour(image, 10, 10), QColor(Qt::white));
}

// Because the end pixel is left out, a line of length zero colours nothing, not even its start.
void TestImageCanvas::zeroLengthLineDrawsNothing() {
    QImage image = FilledImage(16, 16);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(Ink);
        canvas.MoveTo(8, 8);
        canvas.LineTo(8, 8);
    }
    QVERIFY(PixelsOf(image, Ink).empty());
}

void TestImageCanvas::farEndpointsAreClipped() {
    QImage image = FilledImage(64, 64);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(Ink);
        // Column 30 is inked from row 40 up to row 0 (41 pixels), and row 50 across all 64
        // columns, so the bounds are QRect(0,0,64,51); (30,41) stays white.
        canvas.MoveTo(30, 40);
        canvas.LineTo(30, -2000000);
        canvas.MoveTo(-2000000, 50);
        canvas.LineTo(2000000, 50);
    }
    QCOMPARE(BoundsOf(image, Ink), QRect(0, 0, 64, 51));
    QCOMPARE(PixelsOf(image, Ink).size(), std::size_t(41 + 64));
    QCOMPARE(PixelColour(image, 30, 41), QColor(Qt::white));

    QImage diagonal = FilledImage(64, 64);
    {
        TImageCanvas canvas(diagonal);
        canvas.SetPenColor(Ink);
        // With both ends two million pixels out, exactly the 64 pixels (t,t) must be drawn, so
        // clipping keeps the slope.
        canvas.MoveTo(-2000000, -2000000);
        canvas.LineTo(2000000, 2000000);
    }
    std::vector<QPoint> expected;
    for (int t = 0; t < 64; ++t)
        expected.emplace_back(t, t);
    QCOMPARE(PixelsOf(diagonal, Ink), expected);
}

void TestImageCanvas::penColourAppliesToLaterLines() {
    const QColor second(0, 0, 255);
    QImage image = FilledImage(16, 16);
    {
        TImageCanvas canvas(image);
        canvas.SetPenColor(Ink);
        // The first line leaves (10,2) out; the blue line starts there and colours it. So each
        // colour has 10 pixels, and a new colour applies from the next LineTo while the current
        // point is kept.
        canvas.MoveTo(0, 2);
        canvas.LineTo(10, 2);
        canvas.SetPenColor(second);
        canvas.LineTo(10, 12);
    }
    QCOMPARE(PixelsOf(image, Ink).size(), std::size_t(10));
    QCOMPARE(PixelsOf(image, second).size(), std::size_t(10));
    QCOMPARE(PixelColour(image, 10, 2), second);
}

void TestImageCanvas::textIsWrittenOnOpaqueWhite() {
    QImage image = FilledImage(120, 40, Backdrop);
    int height = 0;
    {
        TImageCanvas canvas(image);
        // Only the font colour may appear. Backdrop rather than white makes the white box show
        // against the background.
        canvas.SetPenColor(QColor(0, 0, 255)); // the pen must not colour the text
        canvas.SetFontColor(Ink);
        canvas.TextOut(5, 7, QStringLiteral("Cy"));
        height = canvas.TextHeight(QStringLiteral("Cy"));
    }
    const QRect ink = BoundsOf(image, Ink);
    const QRect white = BoundsOf(image, Qt::white);
    QVERIFY(!ink.isNull());
    QVERIFY(!white.isNull());
    // The background box starts at the given corner and is one text height high.
    QCOMPARE(white.top(), 7);
    QCOMPARE(white.left(), 5);
    QCOMPARE(white.height(), height);
    QVERIFY(white.contains(ink));
    // Only the text colour and white inside the box, nothing changed outside it.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = PixelColour(image, x, y);
            if (white.contains(x, y))
                QVERIFY2(c == Ink || c == QColor(Qt::white), qPrintable(c.name()));
            else
                QCOMPARE(c, Backdrop);
        }
    }
}

void TestImageCanvas::textHeightIsTheFontHeight() {
    QImage image = FilledImage(16, 16);
    TImageCanvas canvas(image);
    // The height is the font's line height, not that of the string's glyphs: "Cy" with a descender
    // and "x" must give the same value.
    const int expected = QFontMetrics(QGuiApplication::font(), &image).height();
    QVERIFY(expected > 0);
    QCOMPARE(canvas.TextHeight(QStringLiteral("Cy")), expected);
    QCOMPARE(canvas.TextHeight(QStringLiteral("x")), expected);
}

void TestImageCanvas::lettersStandAtEvenSteps_data() {
    // At 1.5 the scale is fractional, so letter positions could fall between pixels.
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("1.5x") << 1.5;
    QTest::newRow("2x") << 2.0;
}

void TestImageCanvas::lettersStandAtEvenSteps() {
    // A name is written letter by letter at whole-pixel steps, each letter as the font's hinting
    // shaped it: a run of one letter is that letter repeated at one step, no wider gap after
    // some of them. (A fractional step puts every other "m" a pixel further off, a gap in the
    // word at small sizes.)
    QFETCH(qreal, ratio);
    // The glyph shapes depend on this typeface, so without it the test is skipped, not failed.
    if (!InstallDesignFont())
        QSKIP("the design typeface is not installed");
    const QString letters = QStringLiteral("mmmmmmmm");
    // The image is sized in device pixels: 200x40 logical pixels times the ratio.
    QImage image = FilledImage(int(200 * ratio), int(40 * ratio), Backdrop);
    {
        TImageCanvas canvas(image, ratio, DesignFont());
        canvas.SetFontColor(Ink);
        canvas.TextOut(3, 3, letters);
    }
    // The columns that hold ink, as a string of '#' and '.'.
    QString columns;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = PixelColour(image, x, y) == Ink;
        columns += ink ? u'#' : u'.';
    }
    const QRect bounds = BoundsOf(image, Ink);
    QVERIFY(!bounds.isNull());
    const QImage word = image.copy(bounds);
    // The step: where the picture of the first letter repeats (no shorter than the word's width
    // shared among its letters, so the strokes inside one letter do not count).
    int step = 0;
    // The search starts at the word's width over eight, so the strokes inside one "m" are not
    // taken for the step. The first s whose first s columns equal the next s columns is the step.
    for (int s = word.width() / int(letters.size()); s < word.width() / 2 && !step; ++s) {
        if (word.copy(0, 0, s, word.height()) == word.copy(s, 0, s, word.height()))
            step = s;
    }
    QVERIFY2(step > 0, qPrintable(columns));
    // Letters 2 to 7 are compared with the first; the last is left out, as its slice can run past
    // the cropped word's right edge.
    for (int i = 1; i < letters.size() - 1; ++i)
        QVERIFY2(word.copy(0, 0, step, word.height()) ==
                     word.copy(i * step, 0, step, word.height()),
                 qPrintable(QStringLiteral("letter %1 differs, step %2: %3")
                                .arg(i + 1)
                                .arg(step)
                                .arg(columns)));
}

// On a null image each call returns without drawing. TextHeight still reports a positive height
// from the font, and the image stays null.
void TestImageCanvas::nullImageIsHarmless() {
    QImage image;
    TImageCanvas canvas(image);
    canvas.SetPenColor(Ink);
    canvas.MoveTo(0, 0);
    canvas.LineTo(10, 10);
    canvas.TextOut(2, 2, QStringLiteral("name"));
    QVERIFY(canvas.TextHeight(QStringLiteral("Cy")) > 0);
    QVERIFY(image.isNull());
}

void TestImageCanvas::chainedLinesMatchLinesDrawnOneByOne_data() {
    QTest::addColumn<quint32>("seed");
    // reach widens the range of coordinates: 0 keeps points inside, 40 lets lines cross the edges,
    // and 4000 puts most points far out. Side 1024 allows long lines.
    QTest::addColumn<int>("reach"); // how far beyond the image the points may lie
    QTest::addColumn<int>("side");
    QTest::newRow("inside") << 1u << 0 << 64;
    QTest::newRow("inside, other points") << 2u << 0 << 64;
    QTest::newRow("inside, long lines") << 5u << 0 << 1024;
    QTest::newRow("crossing the edges") << 3u << 40 << 64;
    QTest::newRow("far outside") << 4u << 4000 << 64;
}

// The canvas draws a chain of one-pixel lines of one opaque colour together. On a 24-bit image
// it draws every line on its own: both must give the same pixels for chains that turn back on
// themselves, stay on one point, leave the image and come back, and change colour part-way.
void TestImageCanvas::chainedLinesMatchLinesDrawnOneByOne() {
    QFETCH(quint32, seed);
    QFETCH(int, reach);
    QFETCH(int, side);
    QImage chained = FilledImage(side, side);
    // The same white start in both images; the RGB888 copy takes the line-by-line path described
    // above.
    QImage single = chained.convertToFormat(QImage::Format_RGB888);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> coordinate(-reach, side - 1 + reach);
    std::uniform_int_distribution<int> nearby(-3, 3);
    std::uniform_int_distribution<int> choice(0, 9);
    const QColor colours[] = {Ink, QColor(0, 0, 255), QColor(40, 40, 40)};
    struct TStep {
        int Kind; // 0 line, 1 move, 2 colour
        QPoint At;
        int Colour;
    };
    std::vector<TStep> steps;
    // choice gives a colour change at 0, a move to a random point at 1, a line to a random point
    // at 2, and otherwise a short step of up to 3 pixels each way, a zero-length line when both
    // offsets are 0.
    QPoint at(coordinate(random), coordinate(random));
    for (int i = 0; i < 3000; ++i) {
        const int c = choice(random);
        if (c == 0) {
            // The mt19937 is called directly here; the remainder of 3 picks an entry of colours[].
            steps.push_back({2, {}, int(random() % 3)});
        } else if (c == 1) {
            at = QPoint(coordinate(random), coordinate(random));
            steps.push_back({1, at, 0});
        } else {
            // Mostly short steps, as an outline's; sometimes none, sometimes a long one.
            at = c == 2 ? QPoint(coordinate(random), coordinate(random))
                        : at + QPoint(nearby(random), nearby(random));
            steps.push_back({0, at, 0});
        }
    }
    // Both images replay the same steps from the same start, Ink at width 1. Each canvas ends with
    // its pass of the loop, before the compare.
    for (QImage *image : {&chained, &single}) {
        TImageCanvas canvas(*image);
        canvas.SetPenWidth(1);
        canvas.SetPenColor(Ink);
        for (const TStep &step : steps) {
            if (step.Kind == 0)
                canvas.LineTo(step.At.x(), step.At.y());
            else if (step.Kind == 1)
                canvas.MoveTo(step.At.x(), step.At.y());
            else
                canvas.SetPenColor(colours[step.Colour]);
        }
    }
    // Converted back to RGB32 so the two images compare pixel by pixel in one format.
    QCOMPARE(chained, single.convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestImageCanvas)
#include "tst_imagecanvas.moc"
