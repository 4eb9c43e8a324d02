/*
 * Tests TRegistryFormInfo, which keeps a window's placement in the settings store, and
 * PlaceOnScreen, which brings a saved frame back onto the screens. Each test gets a fresh
 * TSettingsSandbox and an executable name from init, so values go to the program's own key in the
 * user store. Constructing a TRegistryFormInfo loads the values without moving the window,
 * RestorePosition applies only the saved position, and destruction writes seven values back.
 * Values are planted through QSettings beforehand and the store's text is read back through the
 * sandbox afterwards. PlaceOnScreen is checked as a plain function of a frame, a title height and
 * a list of screen rectangles.
 */
#include "RegistryFormInfo.h"
#include "ScreenPlacement.h"
#include "SettingsSandbox.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <memory>

// The main window's placement across runs: the position comes back, size and state are only
// recorded.
class TestRegistryFormInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Skips every test when TSettingsSandbox::Available() is false, that is when the native store
    // is not a file the sandbox can move aside.
    void initTestCase();
    void init();
    void cleanup();

    void firstRunKeepsWindowAndStoresSevenValues();
    void restoreMovesButKeepsSize_data();
    void restoreMovesButKeepsSize();
    void placeOnScreen_data();
    void placeOnScreen();
    void nextRunOpensWhereLastClosed();
    void stateIsStoredAsCode_data();
    void stateIsStoredAsCode();
    void unwritableStoreAlwaysOpensAtOrigin();
    void windowGoneFirstKeepsLoadedValues();

private:
    // Created in init and reset in cleanup, so each test function starts with a store that holds
    // no files, which the first-run test relies on.
    std::unique_ptr<TSettingsSandbox> FSandbox;
};

namespace {
const QString Kestova = QStringLiteral("Kestova");
const QString Vireon = QStringLiteral("Vireon");
const QSize DesignSize(320, 240);

// A window as the program creates it: at the origin with its design size, shown.
std::unique_ptr<QWidget> DesignWindow() {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(QRect(QPoint(0, 0), DesignSize));
    // setGeometry places the client area; this move then puts the frame's top-left at the origin,
    // so pos() reads (0, 0) whatever the decorations.
    window->move(0, 0);
    window->show();
    return window;
}

// Builds one line of the store file, e.g. Entry("FormLeft", 40) gives "FormLeft=40".
QString Entry(const char *name, int value) {
    return QString::fromLatin1(name) + u'=' + QString::number(value);
}

// Writes into the same user-scope key that the code under test reads after init; the QSettings
// object is destroyed on return, which writes the value to disk before the test goes on.
void Plant(const QString &name, int value) {
    QSettings planted(QSettings::NativeFormat, QSettings::UserScope, Kestova, Vireon);
    planted.setValue(name, value);
}
} // namespace

void TestRegistryFormInfo::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be moved aside");
}

void TestRegistryFormInfo::init() {
    FSandbox = std::make_unique<TSettingsSandbox>();
    // The executable name chooses the key that every TRegistryInteger and TRegistryFormInfo
    // created afterwards uses.
    InitRegistryVariables(QStringLiteral("Vireon.exe"));
}

void TestRegistryFormInfo::cleanup() {
    FSandbox.reset();
}

void TestRegistryFormInfo::firstRunKeepsWindowAndStoresSevenValues() {
    const auto window = DesignWindow();
    // Set before TRegistryFormInfo exists, so with nothing stored these become the saved values:
    // client size 400x300, position 40,30 and state 0.
    window->resize(400, 300);
    window->move(40, 30);
    // The frame size includes platform decorations, so the expected FormWidth and FormHeight are
    // read from the window, before info saves at the end of the block.
    const QRect frame = window->frameGeometry();
    {
        TRegistryFormInfo info(window.get());
        info.RestorePosition();
        QCOMPARE(window->pos(), QPoint(40, 30));
        QCOMPARE(FSandbox->allFiles(), QStringList());
    }
    // The file store lists the values by name, not in the order they were saved.
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon),
             (QStringList{QStringLiteral("[General]"), Entry("FormClientHeight", 300),
                          Entry("FormClientWidth", 400), Entry("FormHeight", frame.height()),
                          Entry("FormLeft", 40), Entry("FormState", 0), Entry("FormTop", 30),
                          Entry("FormWidth", frame.width())}));
}

// The test uses the primary screen's available area to decide which branch a row takes, so a row
// that happens to lie on screen is checked for its exact position.
void TestRegistryFormInfo::restoreMovesButKeepsSize_data() {
    QTest::addColumn<QPoint>("saved");
    QTest::newRow("on screen") << QPoint(300, 200);
    QTest::newRow("off every screen") << QPoint(-5000, 9000);
    QTest::newRow("far right and up") << QPoint(5000, -3000);
}

void TestRegistryFormInfo::restoreMovesButKeepsSize() {
    QFETCH(QPoint, saved);
    Plant(QStringLiteral("FormLeft"), saved.x());
    Plant(QStringLiteral("FormTop"), saved.y());
    // State 2 and the four planted sizes must all be ignored: afterwards the window has its design
    // size and no state.
    Plant(QStringLiteral("FormState"), 2);
    Plant(QStringLiteral("FormWidth"), 999);
    Plant(QStringLiteral("FormHeight"), 888);
    Plant(QStringLiteral("FormClientWidth"), 777);
    Plant(QStringLiteral("FormClientHeight"), 666);

    const auto window = DesignWindow();
    TRegistryFormInfo info(window.get());
    QCOMPARE(window->pos(), QPoint(0, 0)); // loading alone moves nothing
    info.RestorePosition();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.contains(saved)) {
        QCOMPARE(window->pos(), saved);
    } else {
        // Brought back so that the title bar, along the frame's top edge, is on the screen.
        QVERIFY(screen.contains(window->frameGeometry().topLeft()));
        // With both ends of the frame's top edge inside the area, the whole width of the title bar
        // is reachable.
        QVERIFY(screen.contains(window->frameGeometry().topRight()));
    }
    QCOMPARE(window->size(), DesignSize);
    QCOMPARE(window->windowState(), Qt::WindowNoState);
}

// Each frame is 543 wide and 680 high; one that keeps enough of its title bar on a screen comes
// back unchanged.
void TestRegistryFormInfo::placeOnScreen_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QPoint>("placed");
    // Two screens side by side, the right one lower and smaller, with a panel on the left one's
    // bottom edge; title bars 20 high.
    QTest::newRow("on the left screen") << QRect(300, 200, 543, 680) << QPoint(300, 200);
    QTest::newRow("at the origin") << QRect(0, 0, 543, 680) << QPoint(0, 0);
    QTest::newRow("across both screens") << QRect(1700, 300, 543, 680) << QPoint(1700, 300);
    QTest::newRow("mostly off the left edge, the title still reachable")
        << QRect(-443, 100, 543, 680) << QPoint(-443, 100);
    QTest::newRow("title bar on the right screen, the rest below it")
        << QRect(2000, 1100, 543, 680) << QPoint(2000, 1100);
    // At x -450 only 93 pixels of the title bar reach the screen, against 100 at -443 in the row
    // before, so the frame is pushed right to x 0 and y stays.
    QTest::newRow("too little of the title bar across")
        << QRect(-450, 100, 543, 680) << QPoint(0, 100);
    QTest::newRow("title bar half above the top") << QRect(300, -10, 543, 680) << QPoint(300, 0);
    // The left screen's available area ends at y 1050, so the frame is lifted until its bottom
    // meets that edge: 1050 - 680 = 370.
    QTest::newRow("title bar under the panel") << QRect(300, 1050, 543, 680) << QPoint(300, 370);
    // Pulled to the right screen's top-right corner: x is 1920 + 640 - 543, and y is that screen's
    // top, 200.
    QTest::newRow("absurd: far right and up")
        << QRect(5000, -3000, 543, 680) << QPoint(2560 - 543, 200);
    QTest::newRow("absurd: far left and down") << QRect(-5000, 9000, 543, 680) << QPoint(0, 370);
    QTest::newRow("below the left screen, nearer to it")
        << QRect(1000, 1500, 543, 680) << QPoint(1000, 370);
    // A frame of 3000 by 2000 fits on neither screen, so only its top-left corner is placed, here
    // at the right screen's top-left 1920,200.
    QTest::newRow("larger than the screen") << QRect(9000, 9000, 3000, 2000) << QPoint(1920, 200);
}

void TestRegistryFormInfo::placeOnScreen() {
    QFETCH(QRect, frame);
    QFETCH(QPoint, placed);
    const QList<QRect> screens{QRect(0, 0, 1920, 1050), QRect(1920, 200, 640, 1024)};
    QCOMPARE(PlaceOnScreen(frame, 20, screens), placed);
    // With an empty list there is nothing to clamp against.
    QCOMPARE(PlaceOnScreen(frame, 20, {}), frame.topLeft()); // no screen known: as saved
}

void TestRegistryFormInfo::nextRunOpensWhereLastClosed() {
    {
        const auto window = DesignWindow();
        TRegistryFormInfo info(window.get());
        info.RestorePosition();
        window->move(300, 200);
        window->resize(500, 400);
    }
    // Only three lines are compared because the frame size depends on decorations; the store lists
    // them by name.
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon)
                 .filter(QRegularExpression(QStringLiteral("^Form(Left|Top|ClientWidth)="))),
             (QStringList{Entry("FormClientWidth", 500), Entry("FormLeft", 300),
                          Entry("FormTop", 200)}));

    const auto window = DesignWindow();
    TRegistryFormInfo info(window.get());
    info.RestorePosition();
    QCOMPARE(window->pos(), QPoint(300, 200));
    // The saved size 500x400 is not applied.
    QCOMPARE(window->size(), DesignSize);
}

// Any state with the minimised flag stores 1, maximised or full screen without it stores 2, and
// the normal state stores 0.
void TestRegistryFormInfo::stateIsStoredAsCode_data() {
    QTest::addColumn<Qt::WindowStates>("state");
    QTest::addColumn<int>("code");
    QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << 0;
    QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized) << 1;
    QTest::newRow("maximised") << Qt::WindowStates(Qt::WindowMaximized) << 2;
    QTest::newRow("minimised from maximised") << (Qt::WindowMinimized | Qt::WindowMaximized) << 1;
    QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << 2;
}

void TestRegistryFormInfo::stateIsStoredAsCode() {
    QFETCH(Qt::WindowStates, state);
    QFETCH(int, code);

    // The window is never shown; its state is set after info is constructed, so the stored code is
    // the state info sees when it is destroyed.
    QWidget window;
    window.resize(DesignSize);
    {
        TRegistryFormInfo info(&window);
        window.setWindowState(state);
    }
    QVERIFY(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon)
                .contains(Entry("FormState", code)));
}

void TestRegistryFormInfo::unwritableStoreAlwaysOpensAtOrigin() {
    FSandbox->blockStore(TRegistryRoot::CurrentUser);
    // The pattern "." matches any text, so any warning from loading or saving fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // The second run must open at the origin again, so the first run's move to 300,200 was kept
    // nowhere.
    for (int run = 0; run < 2; ++run) {
        const auto window = DesignWindow();
        TRegistryFormInfo info(window.get());
        info.RestorePosition();
        QCOMPARE(window->pos(), QPoint(0, 0));
        window->move(300, 200);
    }
    QCOMPARE(FSandbox->allFiles(), QStringList{QStringLiteral("blocker")});
}

void TestRegistryFormInfo::windowGoneFirstKeepsLoadedValues() {
    Plant(QStringLiteral("FormLeft"), 300);
    {
        auto window = DesignWindow();
        TRegistryFormInfo info(window.get());
        // The window is destroyed while info still refers to it; RestorePosition and info's
        // destructor then run without a window.
        window.reset();
        info.RestorePosition(); // nothing left to move
    }
    // The saved values are those info held: FormLeft 300 from the store, and FormClientWidth 320,
    // the window's width at construction, since the store had none.
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon)
                 .filter(QRegularExpression(QStringLiteral("^Form(Left|ClientWidth)="))),
             (QStringList{Entry("FormClientWidth", DesignSize.width()), Entry("FormLeft", 300)}));
}

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestRegistryFormInfo)
#include "tst_registryforminfo.moc"
