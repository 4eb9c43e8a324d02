#include "FormFixture.h"
#include "OuterMinimum.h"

#include <QPushButton>
#include <QScreen>

// Run on a 1600x1200 screen at 192 dpi (an offscreen screen of 800x600 device-independent
// pixels, configured by the test's platform options), which cannot hold the design's minimum
// height.
class TestOuterMinimum : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fittedFrame_data();
    void fittedFrame();
    void smallScreen();
};

void TestOuterMinimum::fittedFrame_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QRect>("fitted");

    // The frame is the design's (client 527x659) with a 4 px border and a 24 px title bar.
    const QRect design(100, 50, 535, 687);
    QTest::newRow("a screen that holds it") << design << QRect(0, 0, 1280, 1024) << design;
    QTest::newRow("taller than the screen, minimum fits")
        << design << QRect(0, 0, 800, 640) << design;
    QTest::newRow("192 dpi on 1600x1200")
        << design << QRect(0, 0, 800, 600) << QRect(100, 0, 535, 600);
    QTest::newRow("below a top panel")
        << design << QRect(0, 28, 800, 572) << QRect(100, 28, 535, 572);
    QTest::newRow("on a second screen to the right")
        << QRect(1700, 300, 535, 687) << QRect(1600, 0, 800, 600) << QRect(1700, 0, 535, 600);
    QTest::newRow("too narrow as well") << design << QRect(0, 0, 480, 360) << QRect(0, 0, 480, 360);
    QTest::newRow("a small window on a small screen")
        << QRect(10, 10, 300, 200) << QRect(0, 0, 800, 600) << QRect(10, 0, 300, 600);
    QTest::newRow("no screen known") << design << QRect() << design;
}

void TestOuterMinimum::fittedFrame() {
    QFETCH(QRect, frame);
    QFETCH(QRect, workArea);
    QFETCH(QRect, fitted);
    QCOMPARE(FittedFrame(frame, DesignMinOuterSize, workArea), fitted);
}

void TestOuterMinimum::smallScreen() {
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    if (workArea.height() >= DesignMinOuterSize.height())
        QSKIP("the screen holds the design's minimum: run with the test's platform options");
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);

    TFormFixture f;
    QTRY_COMPARE(f.Form->frameGeometry().height(), workArea.height());
    QVERIFY2(workArea.contains(f.Form->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(f.Form->frameGeometry().x())
                            .arg(f.Form->frameGeometry().y())
                            .arg(f.Form->frameGeometry().width())
                            .arg(f.Form->frameGeometry().height())));
    // The width, which fits, keeps the design's; the Close button is whole and on the screen.
    QVERIFY(f.Form->frameGeometry().width() >= DesignMinOuterSize.width());
    QVERIFY(f.Form->frameGeometry().width() < workArea.width());
    auto *close = f.child<QPushButton>("ButtonClose");
    const QRect button(close->mapToGlobal(QPoint(0, 0)), close->size());
    QVERIFY(f.Form->geometry().contains(button));
    QVERIFY(workArea.contains(button));
    // The controls keep the design's margins to the bottom edge.
    QCOMPARE(f.Form->height() - close->geometry().bottom() - 1, 659 - 626 - 25);

    // It cannot be made taller than the screen, nor lower than the screen's height.
    f.Form->resize(f.Form->width(), 900);
    QTRY_COMPARE(f.Form->frameGeometry().height(), workArea.height());
    f.Form->resize(f.Form->width(), 300);
    QTRY_COMPARE(f.Form->frameGeometry().height(), workArea.height());
    QVERIFY(workArea.contains(f.Form->frameGeometry()));
    // Moved down, it comes back to the top; across, it stays where it is put.
    f.Form->move(100, 200);
    QTRY_COMPARE(f.Form->frameGeometry().topLeft(), QPoint(100, workArea.top()));
}

QTEST_MAIN(TestOuterMinimum)
#include "tst_outerminimum.moc"
