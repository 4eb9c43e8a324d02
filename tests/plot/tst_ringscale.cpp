// The readable scale's plain parts: the ring step that fits the data, the captions, and where the
// captions and bearing marks may stand.

#include "PlotFrame.h"
#include "PointRule.h"
#include "RangeLabels.h"
#include "RingScale.h"

#include <QTest>

#include <limits>

namespace {
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
using TRanges = std::vector<double>;

// A 400 × 400 plot whose largest range is `overallMax`.
TPlotGeometry Geometry(double overallMax) {
    return FrameGeometry(400, 400, overallMax);
}
const QRect Area(0, 0, 400, 400);
const QPoint Centre(200, 200);

std::vector<QRect> Placed(const std::vector<std::optional<QRect>> &boxes) {
    std::vector<QRect> placed;
    for (const auto &box : boxes)
        if (box)
            placed.push_back(*box);
    return placed;
}
} // namespace

class TestRingScale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fittedRings_data();
    void fittedRings();
    void captions_data();
    void captions();
    void collisions();
    void captionsKeepOffEachOtherTheNamesAndNorth_data();
    void captionsKeepOffEachOtherTheNamesAndNorth();
    void crowdedCaptionsAreLeftOut();
    void bearingMarks();
};

void TestRingScale::fittedRings_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("step");
    QTest::addColumn<TRanges>("rings");
    QTest::addColumn<double>("spokeInner");
    QTest::addColumn<int>("decimals");

    QTest::newRow("0.4") << 0.4 << 0.1 << TRanges{0.1, 0.2, 0.3, 0.4} << 0.015 << 1;
    QTest::newRow("7") << 7.0 << 2.0 << TRanges{2, 4, 6} << 0.3 << 0;
    QTest::newRow("54, short range") << 54.0 << 10.0 << TRanges{10, 20, 30, 40, 50} << 1.5 << 0;
    QTest::newRow("60") << 60.0 << 10.0 << TRanges{10, 20, 30, 40, 50, 60} << 1.5 << 0;
    QTest::newRow("70: seven tens is too many") << 70.0 << 20.0 << TRanges{20, 40, 60} << 3.0 << 0;
    QTest::newRow("180") << 180.0 << 50.0 << TRanges{50, 100, 150} << 7.5 << 0;
    QTest::newRow("271") << 271.0 << 50.0 << TRanges{50, 100, 150, 200, 250} << 7.5 << 0;
    QTest::newRow("1,800") << 1800.0 << 500.0 << TRanges{500, 1000, 1500} << 75.0 << 0;
    QTest::newRow("2,000") << 2000.0 << 500.0 << TRanges{500, 1000, 1500, 2000} << 75.0 << 0;
    QTest::newRow("50,000") << 50000.0 << 10000.0 << TRanges{10000, 20000, 30000, 40000, 50000}
                            << 1500.0 << 0;
    QTest::newRow("1.5: a step of 0.25")
        << 1.5 << 0.25 << TRanges{0.25, 0.5, 0.75, 1.0, 1.25, 1.5} << 0.0375 << 2;
    QTest::newRow("16: a step of 2.5")
        << 16.0 << 2.5 << TRanges{2.5, 5, 7.5, 10, 12.5, 15} << 0.375 << 1;
    // Without a usable largest range, the design's rings.
    const TRanges design{100, 200, 300};
    QTest::newRow("all zero") << 0.0 << 0.0 << design << 15.0 << 0;
    QTest::newRow("negative zero") << -0.0 << 0.0 << design << 15.0 << 0;
    QTest::newRow("all negative") << -5.0 << 0.0 << design << 15.0 << 0;
    QTest::newRow("infinite") << Inf << 0.0 << design << 15.0 << 0;
    QTest::newRow("NaN") << NaN << 0.0 << design << 15.0 << 0;
}

void TestRingScale::fittedRings() {
    QFETCH(double, largest);
    QFETCH(double, step);
    QFETCH(TRanges, rings);
    QFETCH(double, spokeInner);
    QFETCH(int, decimals);

    QCOMPARE(FittedRingStep(largest), step);
    const TRingScale scale = FittedRingScale(largest);
    QCOMPARE(scale.Ranges.size(), rings.size());
    for (std::size_t i = 0; i < rings.size(); ++i)
        QVERIFY2(qFuzzyCompare(scale.Ranges[i], rings[i]),
                 qPrintable(QStringLiteral("ring %1 at %2").arg(i).arg(scale.Ranges[i])));
    QVERIFY(qFuzzyCompare(scale.SpokeInner, spokeInner));
    QCOMPARE(scale.Decimals, decimals);
    if (step > 0.0) {
        QVERIFY(scale.Ranges.size() >= 3 && scale.Ranges.size() <= 6);
        QVERIFY(scale.Ranges.back() <= largest * (1 + 1e-9));
    }
}

void TestRingScale::captions_data() {
    QTest::addColumn<double>("range");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("units");
    QTest::addColumn<QChar>("point");
    QTest::addColumn<QString>("caption");
    QTest::newRow("whole") << 150.0 << 0 << "nm" << QChar(u'.') << "150 nm";
    QTest::newRow("no grouping") << 50000.0 << 0 << "km" << QChar(u'.') << "50000 km";
    QTest::newRow("tenths, locale comma")
        << 0.30000000000000004 << 1 << "nm" << QChar(u',') << "0,3 nm";
    QTest::newRow("quarters") << 0.75 << 2 << "km" << QChar(u'.') << "0.75 km";
}

void TestRingScale::captions() {
    QFETCH(double, range);
    QFETCH(int, decimals);
    QFETCH(QString, units);
    QFETCH(QChar, point);
    QTEST(RingCaption(range, decimals, units, point), "caption");
}

void TestRingScale::collisions() {
    // Boxes that touch along an edge do not collide; one shared pixel does.
    QVERIFY(!BoxesCollide(QRect(0, 0, 10, 10), QRect(10, 0, 10, 10)));
    QVERIFY(BoxesCollide(QRect(0, 0, 10, 10), QRect(9, 9, 10, 10)));
    // The north spoke is the centre's column above the centre.
    QVERIFY(OnNorthSpoke(QRect(190, 50, 11, 10), Centre));
    QVERIFY(!OnNorthSpoke(QRect(201, 50, 10, 10), Centre));
    QVERIFY(!OnNorthSpoke(QRect(190, 201, 20, 10), Centre)); // the south spoke is fine
    QVERIFY(OnNorthSpoke(QRect(195, 195, 10, 10), Centre));
    // Free: inside the image, off north and off what is taken.
    QVERIFY(BoxIsFree(QRect(300, 100, 30, 12), Area, Centre, {QRect(0, 0, 100, 20)}));
    QVERIFY(!BoxIsFree(QRect(390, 100, 30, 12), Area, Centre, {}));
    QVERIFY(!BoxIsFree(QRect(50, 10, 30, 12), Area, Centre, {QRect(0, 0, 100, 20)}));
}

void TestRingScale::captionsKeepOffEachOtherTheNamesAndNorth_data() {
    QTest::addColumn<double>("largest");
    QTest::addColumn<bool>("fit");
    QTest::addColumn<int>("expected"); // captions that find a place
    QTest::newRow("0.4, fitted") << 0.4 << true << 4;
    QTest::newRow("54, fitted") << 54.0 << true << 5;
    QTest::newRow("180, fitted") << 180.0 << true << 3;
    QTest::newRow("2,000, fitted") << 2000.0 << true << 4;
    QTest::newRow("50,000, fitted") << 50000.0 << true << 5;
    // As designed, only the rings inside the image get a caption.
    QTest::newRow("200, design") << 200.0 << false << 2;
    QTest::newRow("1,800, design: crowded in the middle") << 1800.0 << false << 2;
}

void TestRingScale::captionsKeepOffEachOtherTheNamesAndNorth() {
    QFETCH(double, largest);
    QFETCH(bool, fit);
    QFETCH(int, expected);
    const TRingScale rings = fit ? FittedRingScale(largest) : DesignRingScale();
    const TPlotGeometry geometry = Geometry(largest);
    // Captions of a plausible size, and names down the top-left corner reaching past the centre.
    const std::vector<QSize> sizes(rings.Ranges.size(), QSize(52, 14));
    const std::vector<QRect> names{QRect(2, 2, 260, 14), QRect(2, 18, 240, 14),
                                   QRect(2, 34, 300, 14)};
    const auto boxes = PlaceRingCaptions(rings.Ranges, sizes, geometry, Area, names);
    QCOMPARE(boxes.size(), rings.Ranges.size());
    const std::vector<QRect> placed = Placed(boxes);
    QCOMPARE(int(placed.size()), expected);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QVERIFY(Area.contains(placed[i]));
        QVERIFY(!OnNorthSpoke(placed[i], Centre));
        for (const QRect &name : names)
            QVERIFY(!BoxesCollide(placed[i], name));
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            QVERIFY(!BoxesCollide(placed[i], placed[j]));
    }
    // Each caption is centred on its ring, on a spoke.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i])
            continue;
        const QPoint middle = boxes[i]->topLeft() + QPoint(26, 7);
        bool onSpoke = false;
        for (int spoke = 1; spoke < 16; ++spoke)
            onSpoke = onSpoke || PolarPoint(rings.Ranges[i], spoke * 22.5, geometry) == middle;
        QVERIFY2(onSpoke, qPrintable(QStringLiteral("caption %1").arg(i)));
    }
}

void TestRingScale::crowdedCaptionsAreLeftOut() {
    // Captions too wide for the rings' spacing on every spoke: some are left out, none overlaps.
    const TRanges rings{10, 20, 30, 40, 50, 60};
    const std::vector<QSize> sizes(rings.size(), QSize(150, 40));
    const auto boxes = PlaceRingCaptions(rings, sizes, Geometry(60), Area, {});
    const std::vector<QRect> placed = Placed(boxes);
    QVERIFY(!placed.empty());
    QVERIFY(placed.size() < rings.size());
    for (std::size_t i = 0; i < placed.size(); ++i)
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            QVERIFY(!BoxesCollide(placed[i], placed[j]));
}

void TestRingScale::bearingMarks() {
    const std::vector<QSize> sizes(4, QSize(9, 14));
    QCOMPARE(BearingMarkTexts(), (std::vector<QString>{"N", "E", "S", "W"}));
    const auto rim = PlaceBearingMarks(sizes, Centre, Area, 2, {});
    QCOMPARE(rim.size(), std::size_t(4));
    QCOMPARE(rim[0], QRect(196, 2, 9, 14));   // N at the top, on the north spoke
    QCOMPARE(rim[1], QRect(389, 193, 9, 14)); // E at the right edge
    QCOMPARE(rim[2], QRect(196, 384, 9, 14)); // S at the bottom
    QCOMPARE(rim[3], QRect(2, 193, 9, 14));   // W at the left edge

    // A long name across the top pushes N down its spoke, just below the name; a column of
    // names down the left side pushes W in past them.
    const std::vector<QRect> names{QRect(2, 2, 300, 14), QRect(2, 150, 80, 100)};
    const auto moved = PlaceBearingMarks(sizes, Centre, Area, 2, names);
    QCOMPARE(moved[0], QRect(196, 16, 9, 14));
    QCOMPARE(moved[1], rim[1]);
    QCOMPARE(moved[3], QRect(82, 193, 9, 14));
    for (const auto &mark : moved)
        for (const QRect &name : names)
            QVERIFY(mark && !BoxesCollide(*mark, name));

    // A mark that cannot get clear before the centre is left out.
    const auto none = PlaceBearingMarks(sizes, Centre, Area, 2, {QRect(0, 0, 400, 210)});
    QVERIFY(!none[0]);
    QVERIFY(!none[1] && !none[3]);
    QVERIFY(none[2]);
}

QTEST_GUILESS_MAIN(TestRingScale)
#include "tst_ringscale.moc"
