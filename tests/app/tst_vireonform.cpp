/*
 * Qt Test cases that drive the main form through TFormFixture and check what a user would see:
 * control placement, captions and colours, tab order, and what the form loads from arguments,
 * drops and reloads. Each test slot builds its own fixture and writes its input files through
 * FFiles, so no slot depends on what an earlier one loaded. initTestCase runs first and points
 * QSettings at a temporary folder before anything else starts. Rows from each `_data` slot feed
 * the slot of the same name through QFETCH. HasInkOf checks painted pixels, and TabWalk records
 * Tab stops for the focus tests.
 */
#include "FormFixture.h"
#include "PolarFileWriter.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RawListing.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <qpa/qwindowsysteminterface.h>

#include <cstdio>

using Records = std::vector<TFileRecord>;

namespace {

// Whether some pixel of `image` is close to `colour`: text in that colour, antialiased or not.
bool HasInkOf(const QImage &image, const QColor &colour) {
    // Each channel must be within 59 of the target for a match: for target (0, 0, 255), a pixel
    // (40, 30, 220) matches but (60, 0, 255) does not. Antialiased edges blend text into the
    // background, so an exact match would miss thin strokes.
    constexpr int Tolerance = 60;
    // Returns on the first matching pixel. An image with no pixels yields false.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < Tolerance &&
                std::abs(c.green() - colour.green()) < Tolerance &&
                std::abs(c.blue() - colour.blue()) < Tolerance)
                return true;
        }
    }
    return false;
}

} // namespace

// QTest runs the private slots in the order they are declared, with initTestCase before the rest.
// Both members live for the whole run, so their folders outlast every test slot.
class TestVireonForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controls_data();
    void controls();
    void texts();
    void anchorsAndMinimumSize();
    void tabOrder_data();
    void tabOrder();
    void controlAddedToAPageFallsIntoPlace();
    void noArgumentsLoadsNothing();
    void argumentsAreTheFirstFileSet();
    void developerMarkerReplacesArguments();
    void dropsAnywhereOnTheTabControl_data();
    void dropsAnywhereOnTheTabControl();
    void dropWithoutLocalFilesDoesNothing();
    void reloadGrowsAndShrinks();
    void missingNameBecomesAnEmptyRecord();
    void renderOptionsAreNames();
    void failurePartWayKeepsTheEarlierPlot();
    void errorBoxTitleAndText();
    void rawDataListsWhatTheReloadSaw();
    void errorBoxNamesTheFailingFile();
    void imageIsTheLargestSquare_data();
    void imageIsTheLargestSquare();
    void unitsSwitchLegendAndReadout();
    void infiniteRangeKeepsTheScale();

private:
    // Holds the QSettings native files for both user and system scope. The run therefore reads and
    // writes nothing outside this folder, and QTemporaryDir removes the folder when the test
    // object is destroyed.
    QTemporaryDir FSettings;
    TTestFiles FFiles;
};

void TestVireonForm::initTestCase() {
    // Set before InitRegistryVariables, because a QSettings object that already exists keeps the
    // paths it was created with.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    // errorBoxTitleAndText expects this same string as the error box title.
    InitRegistryVariables(QStringLiteral("tst_vireonform"));
}

// One row per control: its object name, the class it must inherit, its design geometry and the
// object name of its nearest named ancestor.
void TestVireonForm::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry"); // an empty size: the control sizes itself
    QTest::addColumn<QString>("parent");

    QTest::newRow("PageControl1") << "PageControl1"
                                  << "QTabWidget" << QRect(8, 8, 511, 531) << "FormVireon";
    QTest::newRow("ImagePolarPlot")
        << "ImagePolarPlot"
        << "TPolarImage" << QRect(0, 0, 385, 305) << "TabSheetPolarPlot";
    QTest::newRow("LabelNote") << "LabelNote"
                               << "QLabel" << QRect(152, 208, 0, 0) << "TabSheetPolarPlot";
    // A null QRect: only the class and the owner are checked for the memo.
    QTest::newRow("MemoRawData") << "MemoRawData"
                                 << "TRawDataView" << QRect() << "TabSheetRawData";
    QTest::newRow("LabelBlue") << "LabelBlue"
                               << "QLabel" << QRect(164, 545, 0, 0) << "FormVireon";
    QTest::newRow("LabelRed") << "LabelRed"
                              << "QLabel" << QRect(164, 564, 0, 0) << "FormVireon";
    QTest::newRow("LabelGreen") << "LabelGreen"
                                << "QLabel" << QRect(164, 583, 0, 0) << "FormVireon";
    QTest::newRow("LabelBlack") << "LabelBlack"
                                << "QLabel" << QRect(164, 602, 0, 0) << "FormVireon";
    QTest::newRow("LabelOlive") << "LabelOlive"
                                << "QLabel" << QRect(336, 545, 0, 0) << "FormVireon";
    QTest::newRow("LabelOrange") << "LabelOrange"
                                 << "QLabel" << QRect(336, 564, 0, 0) << "FormVireon";
    QTest::newRow("LabelMagenta") << "LabelMagenta"
                                  << "QLabel" << QRect(336, 583, 0, 0) << "FormVireon";
    QTest::newRow("LabelGrey") << "LabelGrey"
                               << "QLabel" << QRect(336, 602, 0, 0) << "FormVireon";
    QTest::newRow("LabelSmoothing") << "LabelSmoothing"
                                    << "QLabel" << QRect(8, 560, 0, 0) << "FormVireon";
    QTest::newRow("ComboBoxBlocking") << "ComboBoxBlocking"
                                      << "QComboBox" << QRect(8, 581, 109, 21) << "FormVireon";
    QTest::newRow("ComboBoxSmoothed") << "ComboBoxSmoothed"
                                      << "QComboBox" << QRect(8, 612, 109, 21) << "FormVireon";
    QTest::newRow("CheckBoxUnits") << "CheckBoxUnits"
                                   << "QCheckBox" << QRect(164, 634, 41, 17) << "FormVireon";
    QTest::newRow("LabelMouse") << "LabelMouse"
                                << "QLabel" << QRect(224, 638, 0, 0) << "FormVireon";
    QTest::newRow("ButtonClose") << "ButtonClose"
                                 << "QPushButton" << QRect(454, 626, 65, 25) << "FormVireon";
}

void TestVireonForm::controls() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, parent);

    // At the design size, before the window is shown and constrained.
    TFormVireon form({});
    // The design size from which the anchor arithmetic in anchorsAndMinimumSize starts.
    QCOMPARE(form.size(), QSize(527, 659));
    auto *control = form.findChild<QWidget *>(name);
    QVERIFY(control);
    QVERIFY(control->inherits(kind.toLatin1()));
    QWidget *owner = control->parentWidget();
    // Climbs past unnamed wrappers until it reaches an ancestor with a name.
    while (owner && owner->objectName().isEmpty())
        owner = owner->parentWidget(); // a tab page sits in the tab control's unnamed stack
    QCOMPARE(owner->objectName(), parent);
    if (geometry.isNull())
        return;
    QCOMPARE(control->pos(), geometry.topLeft());
    if (!geometry.size().isEmpty())
        QCOMPARE(control->size(), geometry.size());
    else
        QCOMPARE(control->size(), control->sizeHint()); // labels fit their captions
}

void TestVireonForm::texts() {
    TFormFixture f;
    // The full caption is compared, version text included.
    QCOMPARE(f.Form->windowTitle(), QStringLiteral("Vireon - from Kestova - V2021.5.5.6"));
    auto *pages = f.child<QTabWidget>("PageControl1");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("Raw Data"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Polar Plot"));
    QCOMPARE(pages->tabText(2), QStringLiteral("History"));
    // The second tab, not the first, is current when the form opens.
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheetPolarPlot"));
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->text(),
             QStringLiteral("Drag and drop a file to process...."));
    QCOMPARE(f.text("LabelNote"), QStringLiteral("Drop a \"polardata.bin\" file for processing."));
    const QStringList captions{
        "Blue: ", "Red:", "Green:", "Black:", "Olive:", "Orange:", "Magenta:", "Grey:"};
    // Same slot order as `captions` and `names`: slot 0 is blue, through to slot 7, which is grey.
    const QList<QColor> colours{{0, 0, 255},   {255, 0, 0},   {0, 128, 0},   {0, 0, 0},
                                {128, 128, 0}, {255, 99, 23}, {128, 0, 128}, {128, 128, 128}};
    const char *names[] = {"LabelBlue",  "LabelRed",    "LabelGreen",   "LabelBlack",
                           "LabelOlive", "LabelOrange", "LabelMagenta", "LabelGrey"};
    for (int slot = 0; slot < 8; ++slot) {
        auto *label = f.child<QLabel>(names[slot]);
        QCOMPARE(label->text(), captions[slot]);
        QCOMPARE(label->palette().color(QPalette::WindowText), colours[slot]);
        // The palette check alone would pass even if a style ignored the palette. Grabbing the
        // label shows the colour was actually painted. The label name is the failure message.
        QVERIFY2(HasInkOf(label->grab().toImage(), colours[slot]), names[slot]);
    }
    QCOMPARE(f.text("LabelSmoothing"), QStringLiteral("Smoothing options"));
    QCOMPARE(f.text("LabelMouse"), QStringLiteral("Mouse: "));
    auto *blocking = f.child<QComboBox>("ComboBoxBlocking");
    QCOMPARE(blocking->count(), 4);
    QCOMPARE(blocking->itemText(0), QStringLiteral("Unblocked"));
    // Built with fromUtf8 so the degree sign matches whatever the combo box holds.
    QCOMPARE(blocking->itemText(3), QString::fromUtf8("10° blocks"));
    // The second blocking option is preselected, not the first.
    QCOMPARE(blocking->currentIndex(), 1);
    auto *smoothed = f.child<QComboBox>("ComboBoxSmoothed");
    QCOMPARE(smoothed->count(), 3);
    QCOMPARE(smoothed->itemText(2), QStringLiteral("Smoothed more"));
    QCOMPARE(smoothed->currentIndex(), 0);
    auto *units = f.child<QCheckBox>("CheckBoxUnits");
    QCOMPARE(units->text(), QStringLiteral("nm"));
    QVERIFY(units->isChecked());
    // Compared character for character, spelling included, so any change to the hint must be made
    // here too.
    QCOMPARE(units->toolTip(), QStringLiteral("Select nm or km for mouse readout.\n"
                                              "I'cant tell from the file itself."));
    QCOMPARE(f.child<QPushButton>("ButtonClose")->text(), QStringLiteral("Close"));
    // The plot shows a cross cursor, which fits the mouse readout tested in
    // unitsSwitchLegendAndReadout.
    QCOMPARE(f.child("ImagePolarPlot")->cursor().shape(), Qt::CrossCursor);
}

void TestVireonForm::anchorsAndMinimumSize() {
    TFormFixture f;
    // Shown at its minimum width already, the window keeps the right-hand margins of the design.
    const int width = f.Form->width();
    // QRect::right() is x + width − 1. At width 527 this gives 518 = 8 + 511 − 1, an 8-pixel right
    // margin.
    QCOMPARE(f.child("PageControl1")->geometry().right(), width - 8 - 1);
    // Close stays 527 − 454 = 73 pixels from the right edge, whatever width the window was shown
    // at.
    QCOMPARE(f.child("ButtonClose")->x(), width - 527 + 454);
    f.Form->resize(800, 900);
    QTRY_COMPARE(f.Form->size(), QSize(800, 900));
    // For 800 × 900, dw = 273 and dh = 241. The tab control grows by both, Close moves by both,
    // and the legend labels and combo boxes move down by dh only.
    const int dw = 800 - 527;
    const int dh = 900 - 659;
    QCOMPARE(f.child("PageControl1")->geometry(), QRect(8, 8, 511 + dw, 531 + dh));
    QCOMPARE(f.child("ButtonClose")->pos(), QPoint(454 + dw, 626 + dh));
    QCOMPARE(f.child("LabelOlive")->pos(), QPoint(336, 545 + dh));
    QCOMPARE(f.child("ComboBoxSmoothed")->pos(), QPoint(8, 612 + dh));
    // The image keeps its top-left corner on the page.
    QCOMPARE(f.child("ImagePolarPlot")->pos(), QPoint(0, 0));

    // Asks for a size below the minimum. The window ends up clamped, and its frame, decorations
    // included, settles at exactly 543 × 624.
    f.Form->resize(100, 100);
    // QTRY_ waits for the asynchronous resize from the window system before the size is read.
    QTRY_VERIFY(f.Form->frameGeometry().width() >= 543);
    QVERIFY(f.Form->frameGeometry().height() >= 624);
    QCOMPARE(f.Form->frameGeometry().size(), QSize(543, 624));
}

namespace {
// The controls that Tab stops at on `page`, from the Close button round to it again.
QStringList TabWalk(TFormFixture &f, int page) {
    // Switches pages first, so that only the current page's controls can take focus.
    f.child<QTabWidget>("PageControl1")->setCurrentIndex(page);
    QWidget *close = f.child("ButtonClose");
    // TabFocusReason makes this focus change look like one that came from Tab.
    close->setFocus(Qt::TabFocusReason);
    QStringList names;
    // The 20-step cap ends the walk if the cycle never returns to Close. Step 0 is exempt from the
    // Close check, so Close itself is recorded first.
    for (int step = 0; step < 20; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (step > 0 && focus == close))
            break;
        // The tab strip stands for its tab control.
        names.append(qobject_cast<QTabBar *>(focus) ? focus->parentWidget()->objectName()
                                                    : focus->objectName());
        // The key goes to the widget that has focus, so any Tab handling of that widget's own is
        // exercised too.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}
} // namespace

void TestVireonForm::tabOrder_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("stops");
    // The window controls below the tab control, in the order they are reached after the last stop
    // on the page, just before focus wraps back to Close.
    const QStringList tail{"ComboBoxSmoothed", "ComboBoxBlocking", "CheckBoxUnits"};
    QTest::newRow("Raw Data") << 0
                              << QStringList{"ButtonClose", "PageControl1", "MemoRawData"} + tail;
    QTest::newRow("Polar Plot") << 1
                                << QStringList{"ButtonClose", "PageControl1", "ImagePolarPlot"} +
                                       tail;
    // On History, focus runs through the whole player row before it reaches the window controls.
    QTest::newRow("History") << 2
                             << QStringList{"ButtonClose",
                                            "PageControl1",
                                            "ChartHistory",
                                            "ButtonPlay",
                                            "ComboBoxPace",
                                            "ComboBoxEnvelope",
                                            "EditSector",
                                            "SpinBoxHistoryInterval",
                                            "ComboBoxHistoryIntervalUnit",
                                            "ButtonHistoryLargest"} +
                                    tail;
}

void TestVireonForm::tabOrder() {
    // The window's own order, with each page's controls right after the page tabs, in the order
    // they stand on the page.
    QFETCH(int, page);
    QFETCH(QStringList, stops);
    TFormFixture f;
    // Keyboard focus and Tab traversal need an active window. qWaitForWindowActive returns false
    // if activation times out.
    f.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
    // Compared as joined strings so that a failure prints both orders in full.
    QCOMPARE(TabWalk(f, page).join(","), stops.join(","));
}

void TestVireonForm::controlAddedToAPageFallsIntoPlace() {
    TFormFixture f;
    f.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
    auto *pages = f.child<QTabWidget>("PageControl1");
    QWidget *history = pages->widget(2);
    // A button in a row of its own between the chart and the player's controls.
    auto *added = new QPushButton(QStringLiteral("Added"));
    added->setObjectName(QStringLiteral("ButtonAdded"));
    // Index 1 puts the button right after the layout's first item, the chart. The expected walk
    // shows it taking the place right after ChartHistory.
    qobject_cast<QBoxLayout *>(history->layout())->insertWidget(1, added);
    // And a page of controls placed by hand, the lower one made first.
    auto *page = new QWidget;
    auto *lower = new QCheckBox(QStringLiteral("Lower"), page);
    lower->setObjectName(QStringLiteral("CheckBoxLower"));
    lower->move(10, 40);
    auto *upper = new QComboBox(page);
    upper->setObjectName(QStringLiteral("ComboBoxUpper"));
    upper->move(10, 10);
    pages->addTab(page, QStringLiteral("Added"));
    // Lets pending events run before the walk starts, so the new tab and its children are in
    // place.
    QCoreApplication::processEvents();
    const QStringList tail{"ComboBoxSmoothed", "ComboBoxBlocking", "CheckBoxUnits"};
    // The added button takes its row's place in the History order; it is not put at the end.
    QCOMPARE(TabWalk(f, 2), QStringList({"ButtonClose", "PageControl1", "ChartHistory",
                                         "ButtonAdded", "ButtonPlay", "ComboBoxPace",
                                         "ComboBoxEnvelope", "EditSector", "SpinBoxHistoryInterval",
                                         "ComboBoxHistoryIntervalUnit", "ButtonHistoryLargest"}) +
                                tail);
    // ComboBoxUpper comes before CheckBoxLower: on this page, where a control stands decides its
    // place, not when it was made.
    QCOMPARE(TabWalk(f, 3),
             QStringList({"ButtonClose", "PageControl1", "ComboBoxUpper", "CheckBoxLower"}) + tail);
}

void TestVireonForm::noArgumentsLoadsNothing() {
    TFormFixture f;
    QVERIFY(f.child("LabelNote")->isVisible());
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Blue: "));
    // One line: the placeholder text shown in texts().
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->lineCount(), 1);
    QVERIFY(f.Form->PolarRecords().empty());
    QCOMPARE(f.Form->FileListText(), QString());
    // With an empty set, changing a list does nothing at all.
    f.child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(2);
    QVERIFY(f.child("LabelNote")->isVisible());
}

void TestVireonForm::argumentsAreTheFirstFileSet() {
    const QString a = FFiles.write("a.bin", {TTestFiles::uniform(50)});
    // A space in the name checks that each argument is taken whole as one name.
    const QString b = FFiles.write("b b.bin", {TTestFiles::uniform(150)});
    const QString c =
        FFiles.write("c.bin", {TTestFiles::uniform(10, 1), TTestFiles::uniform(20, 2)});
    TFormFixture f({a, b, c});
    // The file list joins the names with '|', in argument order.
    QCOMPARE(f.Form->FileListText(), a + '|' + b + '|' + c);
    // One record per file, even though c.bin holds two.
    QCOMPARE(f.Form->PolarRecords().size(), size_t(3));
    // Index 1 is b.bin, written with a range of 150.
    QCOMPARE(f.Form->PolarRecords()[1].MaxRange, 150.0);
    QVERIFY(!f.child("LabelNote")->isVisible());
    // The Raw Data page lists the last file read.
    auto *memo = f.child<TRawDataView>("MemoRawData");
    QCOMPARE(memo->lineCount(), 720);
    QCOMPARE(memo->lineText(360), QString::fromUtf8("000°  20.0  2.0"));
    // Legend slot 1 (red) belongs to the second file, b.bin.
    QCOMPARE(f.text("LabelRed"), QStringLiteral("Ranges from: 150.0 to 150.0 nm"));
    // The green label's hint is the full path of the third file.
    QCOMPARE(f.child("LabelGreen")->toolTip(), c);
}

void TestVireonForm::developerMarkerReplacesArguments() {
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The marker files are looked for in the current folder, so the test moves into an empty
    // temporary folder first.
    QVERIFY(QDir::setCurrent(folder.path()));
    // Restores the previous folder even when a QVERIFY below returns early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(WriteBytesFile("polardata-2018-10-24-0.binX",
                           EncodePolarRecords({TTestFiles::uniform(70)})));
    QVERIFY(WriteBytesFile("polardata-2018-10-24-1.binX",
                           EncodePolarRecords({TTestFiles::uniform(90)})));

    // Per the test name, the marker files take over, so this argument file is not in the expected
    // list.
    TFormFixture f({FFiles.write("ignored.bin", {TTestFiles::uniform(5)})});
    const QString zero = "polardata-2018-10-24-0.binX";
    const QString one = "polardata-2018-10-24-1.binX";
    // Eight entries that alternate between the two marker files in the pattern 0, 1, 1, 0, 0, 1,
    // 1, 0.
    QCOMPARE(f.Form->FileListText(),
             QStringList({zero, one, one, zero, zero, one, one, zero}).join('|'));
    QCOMPARE(f.Form->PolarRecords().size(), size_t(8));
    // Entry 2 is the `1` file, written with range 90.
    QCOMPARE(f.Form->PolarRecords()[2].MaxRange, 90.0);
    // Entry 7, shown in slot 7 (grey), is the `0` file, written with range 70.
    QCOMPARE(f.text("LabelGrey"), QStringLiteral("Ranges from: 70.0 to 70.0 nm"));
}

void TestVireonForm::dropsAnywhereOnTheTabControl_data() {
    // The object name of the drop target, or "tabs" for the tab strip.
    QTest::addColumn<QString>("where");
    QTest::newRow("polar plot page") << "ImagePolarPlot";
    QTest::newRow("raw data page") << "MemoRawData";
    QTest::newRow("tab strip") << "tabs";
}

void TestVireonForm::dropsAnywhereOnTheTabControl() {
    QFETCH(QString, where);
    const QString first = FFiles.write("first.bin", {TTestFiles::uniform(30)});
    const QString second = FFiles.write("second.bin", {TTestFiles::uniform(60)});
    TFormFixture f({FFiles.write("old.bin", {TTestFiles::uniform(1)})});
    auto *pages = f.child<QTabWidget>("PageControl1");
    QWidget *target = pages->tabBar();
    if (where != "tabs") {
        target = f.child(where.toLatin1());
        // The page to show is the target's parent when that parent is a tab sheet, otherwise its
        // grandparent.
        pages->setCurrentWidget(target->parentWidget()->objectName().startsWith("TabSheet")
                                    ? target->parentWidget()
                                    : target->parentWidget()->parentWidget());
        // The memo's contents are drawn in its viewport, so the drop is aimed there.
        if (auto *memo = qobject_cast<TRawDataView *>(target))
            target = memo->viewport();
    }
    // The target must be on screen for a drop to reach it.
    QVERIFY(target->isVisible());

    // The drop order is second, then first. The list keeps that order, so slot 0 (blue) is 60.
    QVERIFY(DropOn(target, {second, first}));
    // Dropped names are as the system writes them (with backslashes on Windows).
    QCOMPARE(f.Form->FileListText(), QDir::toNativeSeparators(second + '|' + first));
    QCOMPARE(f.Form->PolarRecords().size(), size_t(2));
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 60.0 to 60.0 nm"));
    // The memo shows the last file read, first.bin, with range 30.
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->lineText(0),
             QString::fromUtf8("000°  30.0  0.0"));
}

void TestVireonForm::dropWithoutLocalFilesDoesNothing() {
    const QString kept = FFiles.write("kept.bin", {TTestFiles::uniform(3)});
    TFormFixture f({kept});
    QMimeData data;
    // A remote URL with no local file behind it.
    data.setUrls({QUrl(QStringLiteral("https://example.invalid/polardata.bin"))});
    QWidget *window = f.Form.get();
    const QPoint at = f.child("ImagePolarPlot")->mapTo(window, QPoint(50, 50));
    // The form must refuse the drag itself, not accept it and then do nothing.
    QVERIFY(!QWindowSystemInterface::handleDrag(window->windowHandle(), &data, at, Qt::CopyAction,
                                                Qt::LeftButton, {})
                 .isAccepted());
    // An empty drop leaves the earlier file set loaded.
    f.Form->DropFileTargetDrop({});
    QCOMPARE(f.Form->FileListText(), kept);
}

void TestVireonForm::reloadGrowsAndShrinks() {
    const QString a = FFiles.write("grow-a.bin", {TTestFiles::uniform(10)});
    const QString b = FFiles.write("grow-b.bin", {TTestFiles::uniform(20)});
    TFormFixture f({a});
    // Ten names but eight legend slots. Slot 7 (grey) holds the eighth name, b. Slot 0 ends up
    // describing the tenth name, also b.
    f.Form->DropFileTargetDrop({a, b, a, b, a, b, a, b, a, b});
    QCOMPARE(f.Form->PolarRecords().size(), size_t(10));
    // From the ninth file on, slot 0 describes the last of them.
    QCOMPARE(f.child("LabelBlue")->toolTip(), b);
    QCOMPARE(f.child("LabelGrey")->toolTip(), b);
    // Shrinking to one file clears slot 1 to its no-file caption and hint.
    f.Form->DropFileTargetDrop({b});
    QCOMPARE(f.Form->PolarRecords().size(), size_t(1));
    QCOMPARE(f.text("LabelRed"), QStringLiteral(" (no file) "));
    QCOMPARE(f.child("LabelRed")->toolTip(), QStringLiteral("No file"));
    // A text ending in the delimiter adds an empty name, which takes a slot of its own.
    f.Form->ProcessFileList(b + '|');
    QCOMPARE(f.Form->PolarRecords().size(), size_t(2));
    QCOMPARE(f.text("LabelRed"), QStringLiteral("Ranges from: 0.0 to 0.0 nm"));
}

void TestVireonForm::missingNameBecomesAnEmptyRecord() {
    const QString a = FFiles.write("stay.bin", {TTestFiles::uniform(10)});
    const QString gone = FFiles.write("gone.bin", {TTestFiles::uniform(400)});
    TFormFixture f({a, gone});
    QCOMPARE(f.Form->PolarRecords()[1].MaxRange, 400.0);
    // The file is deleted after it was loaded, and the reload below has to cope with that.
    QVERIFY(RemoveNow(gone));
    // Changing the blocking option reloads the whole set from disk.
    f.child<QComboBox>("ComboBoxBlocking")->setCurrentIndex(0);
    // The missing file still holds its position: its record is emptied, not removed.
    QCOMPARE(f.Form->PolarRecords()[1].MaxRange, 0.0);
    QCOMPARE(f.Form->PolarRecords()[1].FileName, QString());
    QCOMPARE(f.text("LabelRed"), QStringLiteral("Ranges from: 0.0 to 0.0 nm"));
    // Its hint says why; the found file's hint is its name alone.
    QCOMPARE(f.child("LabelRed")->toolTip(), gone + QStringLiteral(" (not found)"));
    QCOMPARE(f.child("LabelBlue")->toolTip(), a);
    // The view keeps the last file that could be read.
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->lineText(0),
             QString::fromUtf8("000°  10.0  0.0"));
}

// Each argument is treated as a file name, including the option and its value.
void TestVireonForm::renderOptionsAreNames() {
    // `vireon --record 5 day.bin`: three names, the first two not there; the option's hint says
    // whose option it is.
    const QString day = FFiles.write("day.bin", {TTestFiles::uniform(60)});
    // A path in the test folder named "5" that is never written.
    const QString five = FFiles.path(QStringLiteral("5"));
    TFormFixture f({"--record", five, day});
    QCOMPARE(f.Form->PolarRecords().size(), size_t(3));
    // The option's hint gets its own suffix after the usual not-found text.
    QCOMPARE(f.child("LabelBlue")->toolTip(),
             QStringLiteral("--record (not found) (a vireon-render option)"));
    QCOMPARE(f.child("LabelRed")->toolTip(), five + QStringLiteral(" (not found)"));
    QCOMPARE(f.child("LabelGreen")->toolTip(), day);
}

void TestVireonForm::failurePartWayKeepsTheEarlierPlot() {
    const QString a = FFiles.write("keep-a.bin", {TTestFiles::uniform(100)});
    const QString b = FFiles.write("keep-b.bin", {TTestFiles::uniform(200)});
    // A file of zero bytes, which cannot be read as a record.
    const QString empty = FFiles.writeBytes("empty.bin", {});
    TFormFixture f({a, b});
    const TPlotGeometry before = f.Form->PlotGeometry();
    const QImage picture = f.child<TPolarImage>("ImagePolarPlot")->picture();

    const QString c = FFiles.write("keep-c.bin", {TTestFiles::uniform(7)});
    // c reads, the empty file throws, and a, in third position, is never reached.
    QVERIFY_THROWS_EXCEPTION(std::exception, f.Form->ProcessFileList(c + '|' + empty + '|' + a));
    // The new list is already in place when the error comes.
    QCOMPARE(f.Form->FileListText(), c + '|' + empty + '|' + a);
    QCOMPARE(f.Form->PolarRecords().size(), size_t(3));
    // Records read before the failure are kept.
    QCOMPARE(f.Form->PolarRecords()[0].MaxRange, 7.0);
    QCOMPARE(f.Form->PolarRecords()[1].FileName, empty);
    QCOMPARE(f.Form->PolarRecords()[2].MaxRange, 0.0); // new position, never read
    // The plot's scale and picture stay as the earlier, complete load left them.
    QCOMPARE(f.Form->PlotGeometry().ScaleX, before.ScaleX);
    QCOMPARE(f.child<TPolarImage>("ImagePolarPlot")->picture(), picture);
    // The legend still describes the earlier set: a, with range 100.
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 100.0 to 100.0 nm"));
    QVERIFY(!f.child("LabelNote")->isVisible());
    // The memo is left empty by the failed reload.
    QCOMPARE(f.child<TRawDataView>("MemoRawData")->lineCount(), 0);
}

void TestVireonForm::rawDataListsWhatTheReloadSaw() {
    const QString name = FFiles.write("listed.bin", {TTestFiles::uniform(1, 10)});
    TFormFixture f({name});
    auto *memo = f.child<TRawDataView>("MemoRawData");
    auto *blocking = f.child<QComboBox>("ComboBoxBlocking");
    f.child<QTabWidget>("PageControl1")->setCurrentIndex(0);
    // With focus in the memo, the keyboard commands below act on it.
    memo->setFocus();
    QCOMPARE(memo->lineCount(), BearingCount);

    // Replaced by a rename: the view goes on listing the file the reload read, until the next.
    const QString other =
        FFiles.write("other.bin", {TTestFiles::uniform(2, 20), TTestFiles::uniform(3, 30),
                                   TTestFiles::uniform(4)});
    // The file is replaced by a rename, not rewritten. Until the next reload the memo keeps
    // showing what it read before: range 1.0, 10.0.
    QVERIFY(RenameOver(other, name));
    QCOMPARE(memo->lineText(359), QString::fromUtf8("359°  1.0  10.0"));
    // Toggling always changes the index. Setting the same index again would emit no change and so
    // would not reload.
    blocking->setCurrentIndex(blocking->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(memo->lineCount(), 3 * BearingCount);
    QCOMPARE(memo->lineText(360), QString::fromUtf8("000°  3.0  30.0"));

    // Cut short in place: the lines it lost show as missing, on screen and when copied.
    QVERIFY(CutTo(name, RecordBytes + RecordBytes / 2));
    const QString missing = QStringView(MissingLineText).toString();
    // Ctrl+End scrolls to the last line, so visibleLines() includes it.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    // The line count still follows the reload, even though the file has shrunk since.
    QCOMPARE(memo->lineCount(), 3 * BearingCount);
    QCOMPARE(memo->visibleLines().back(), missing);
    // Painting the missing lines must produce an image.
    QVERIFY(!memo->viewport()->grab().isNull()); // paints
    QTest::keySequence(memo, QKeySequence::SelectAll);
    QTest::keySequence(memo, QKeySequence::Copy);
    // Splitting on '\n' gives exactly 3 × BearingCount entries, so the copied text has no trailing
    // newline.
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');
    QCOMPARE(copied.size(), 3 * BearingCount);
    QCOMPARE(copied[359], QString::fromUtf8("359°  2.0  20.0"));
    QCOMPARE(copied[360], missing);
    QCOMPARE(copied.back(), missing);

    // The next reload lists what the file holds now.
    blocking->setCurrentIndex(blocking->currentIndex() == 0 ? 1 : 0);
    QCOMPARE(memo->lineCount(), BearingCount);
    QCOMPARE(memo->visibleLines().back(), QString::fromUtf8("359°  2.0  20.0"));
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 2.0 to 2.0 nm"));
}

void TestVireonForm::errorBoxTitleAndText() {
    const QString empty = FFiles.writeBytes("zero.bin", {});
    TFormFixture f;
    QString title;
    const QString text =
        ErrorBoxOf([&] { QVERIFY(DropOn(f.child("ImagePolarPlot"), {empty})); }, {}, &title);
    // The title is compared exactly, lower-case first letter included.
    QCOMPARE(title, QStringLiteral("tst_vireonform")); // the first letter keeps its case
    QCOMPARE(text, QStringLiteral("Read beyond end of file."));
    // The program carries on.
    const QString good = FFiles.write("after.bin", {TTestFiles::uniform(42)});
    // A drop after the box was dismissed is processed as usual.
    QVERIFY(DropOn(f.child("ImagePolarPlot"), {good}));
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 42.0 to 42.0 nm"));
}

void TestVireonForm::errorBoxNamesTheFailingFile() {
    // Of several files, the box names the one that failed, below the text as designed.
    const QString a = FFiles.write("named-a.bin", {TTestFiles::uniform(10)});
    // 100 bytes, too few to read in full, between two good files.
    const QString bad = FFiles.writeBytes("named-short.bin", QByteArray(100, '\0'));
    const QString c = FFiles.write("named-c.bin", {TTestFiles::uniform(30)});
    TFormFixture f;
    QString informative;
    // Runs while the box is still up, so the active modal widget is the message box.
    const auto grab = [&] {
        informative =
            qobject_cast<QMessageBox *>(QApplication::activeModalWidget())->informativeText();
    };
    const QString text = ErrorBoxOf(
        [&] {
            QVERIFY(DropOn(f.child("ImagePolarPlot"), {a, bad, c}));
        },
        grab);
    QCOMPARE(text, QStringLiteral("Read beyond end of file."));
    // The box names only the failing file, in native separators.
    QCOMPARE(informative, QDir::toNativeSeparators(bad));

    // The folder and the skipped name are not errors but hints.
    const QString folder = FFiles.dir();
    // An empty text means no box appeared at all.
    QCOMPARE(ErrorBoxOf([&] {
                 QVERIFY(DropOn(f.child("ImagePolarPlot"), {folder, a}));
             }),
             QString());
    // The folder is not loaded, but it keeps its slot and its hint explains why.
    QCOMPARE(f.child("LabelBlue")->toolTip(),
             QDir::toNativeSeparators(folder) + QStringLiteral(" (not a file)"));
    QCOMPARE(f.child("LabelRed")->toolTip(), QDir::toNativeSeparators(a));

    // A failed check of the name is named the same way.
#ifdef Q_OS_WIN
    QSKIP("Wine finds no file of a name 5000 characters long, where Linux fails the check");
#endif
    // A name of 5000 characters, which fails when its name is checked.
    const QString tooLong = FFiles.path(QString(5000, u'x'));
    QCOMPARE(ErrorBoxOf(
                 [&] {
                     QVERIFY(DropOn(f.child("ImagePolarPlot"), {a, tooLong}));
                 },
                 grab),
             QStringLiteral("I/O error %1.").arg(ENAMETOOLONG));
    QCOMPARE(informative, QDir::toNativeSeparators(tooLong));
}

void TestVireonForm::imageIsTheLargestSquare_data() {
    QTest::addColumn<QSize>("window");
    QTest::newRow("wide") << QSize(1000, 700);
    QTest::newRow("tall") << QSize(560, 1000);
    // The width of the minimum frame and the design height.
    QTest::newRow("design") << QSize(543, 659);
}

void TestVireonForm::imageIsTheLargestSquare() {
    QFETCH(QSize, window);
    TFormFixture f({FFiles.write("square.bin", {TTestFiles::uniform(80)})});
    f.Form->resize(window);
    // Waits for the asynchronous resize before sizes are read.
    QTRY_COMPARE(f.Form->size(), window);
    const QSize page = f.child("TabSheetPolarPlot")->size();
    // The plot takes the largest square that fits the page. For a 500 × 420 page, the side is 420.
    const int side = std::min(page.width(), page.height());
    QCOMPARE(f.child("ImagePolarPlot")->size(), QSize(side, side));
    QCOMPARE(f.child<TPolarImage>("ImagePolarPlot")->picture().size(), QSize(side, side));
    // The centre lies half a side in: 420 gives 210.0.
    QCOMPARE(f.Form->PlotGeometry().CentreX, side * 0.5);
}

void TestVireonForm::unitsSwitchLegendAndReadout() {
    TFormFixture f({FFiles.write("units.bin", {TTestFiles::uniform(200)})});
    auto *image = f.child<TPolarImage>("ImagePolarPlot");
    const QImage nm = image->picture();
    const TPlotGeometry g = f.Form->PlotGeometry();
    const int x = int(g.CentreX);
    // A point 100 range units above the centre. Image y grows downwards, hence the minus.
    const int y = int(g.CentreY - 100 * g.ScaleY);
    // A synthetic move in the image's own coordinates, with the matching global position.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), image->mapToGlobal(QPointF(x, y)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    QVERIFY(f.text("LabelMouse").startsWith("Range: "));
    QVERIFY(f.text("LabelMouse").contains(" nm  bearing: "));

    // Unchecking switches to km. Only the unit text changes: 200.0 stays 200.0.
    f.child<QCheckBox>("CheckBoxUnits")->click();
    QCOMPARE(f.Form->Units(), QStringLiteral("km"));
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 200.0 to 200.0 km"));
    // The picture is not redrawn for a change of units.
    QCOMPARE(image->picture(), nm);
    // Calls the handler directly with the same point.
    f.Form->ImagePolarPlotMouseMove(x, y);
    QVERIFY(f.text("LabelMouse").contains(" km  bearing: "));
    f.Form->ImagePolarPlotMouseLeave();
    // Leaving resets the readout to "Mouse:", without the trailing space of the design caption.
    QCOMPARE(f.text("LabelMouse"), QStringLiteral("Mouse:"));
}

void TestVireonForm::infiniteRangeKeepsTheScale() {
    // One infinite range: the scale still comes from the largest finite range of the set (200),
    // the legend tells the file's extent as it is, and the readout shows numbers.
    TFileRecord infinite = TTestFiles::uniform(50);
    // Bearing 90 of the first file becomes infinite.
    infinite.Ranges[90] = std::numeric_limits<double>::infinity();
    TFormFixture f({FFiles.write("inf.bin", {infinite}),
                    FFiles.write("finite.bin", {TTestFiles::uniform(200)})});
    auto *image = f.child<TPolarImage>("ImagePolarPlot");
    const TPlotGeometry g = f.Form->PlotGeometry();
    // The radius of the largest finite range is 0.45 of the image width. For width 400 and range
    // 200, that gives 0.9 pixels per unit.
    QCOMPARE(g.ScaleX, image->width() * 0.45 / 200.0);
    // The legend prints the infinity as "inf".
    QCOMPARE(f.text("LabelBlue"), QStringLiteral("Ranges from: 50.0 to inf nm"));
    QCOMPARE(f.text("LabelRed"), QStringLiteral("Ranges from: 200.0 to 200.0 nm"));
    // The 100 ring is where the finite scale puts it, not collapsed onto the centre.
    const QPoint ring(int(g.CentreX), int(g.CentreY - 100 * g.ScaleY));
    // The ring's colour is checked at the pixel where the finite scale puts the 100 ring.
    QCOMPARE(image->picture().pixelColor(ring), QColor(128, 255, 128));
    // The ring, the centre and the image corner must all give a readout free of "nan".
    for (const QPoint at : {ring, QPoint(int(g.CentreX), int(g.CentreY)), QPoint(0, 0)}) {
        f.Form->ImagePolarPlotMouseMove(at.x(), at.y());
        QVERIFY2(!f.text("LabelMouse").contains(QStringLiteral("nan")),
                 qPrintable(f.text("LabelMouse")));
    }
}

// Creates the application object and runs every slot. The moc include below is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestVireonForm)
#include "tst_vireonform.moc"
