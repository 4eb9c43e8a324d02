#include "RegistryFormInfo.h"
#include "SettingsSandbox.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <memory>

// The main window's placement across runs: the position comes back, size and state are only
// recorded.
class TestRegistryFormInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void firstRunKeepsWindowAndStoresSevenValues();
    void restoreMovesButKeepsSize_data();
    void restoreMovesButKeepsSize();
    void nextRunOpensWhereLastClosed();
    void stateIsStoredAsCode_data();
    void stateIsStoredAsCode();
    void unwritableStoreAlwaysOpensAtOrigin();
    void windowGoneFirstKeepsLoadedValues();

private:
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
    window->move(0, 0);
    window->show();
    return window;
}

QString Entry(const char *name, int value) {
    return QString::fromLatin1(name) + u'=' + QString::number(value);
}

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
    InitRegistryVariables(QStringLiteral("Vireon.exe"));
}

void TestRegistryFormInfo::cleanup() {
    FSandbox.reset();
}

void TestRegistryFormInfo::firstRunKeepsWindowAndStoresSevenValues() {
    const auto window = DesignWindow();
    window->resize(400, 300);
    window->move(40, 30);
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

void TestRegistryFormInfo::restoreMovesButKeepsSize_data() {
    QTest::addColumn<QPoint>("saved");
    QTest::newRow("on screen") << QPoint(300, 200);
    QTest::newRow("off every screen") << QPoint(-5000, 9000);
}

void TestRegistryFormInfo::restoreMovesButKeepsSize() {
    QFETCH(QPoint, saved);
    Plant(QStringLiteral("FormLeft"), saved.x());
    Plant(QStringLiteral("FormTop"), saved.y());
    Plant(QStringLiteral("FormState"), 2);
    Plant(QStringLiteral("FormWidth"), 999);
    Plant(QStringLiteral("FormHeight"), 888);
    Plant(QStringLiteral("FormClientWidth"), 777);
    Plant(QStringLiteral("FormClientHeight"), 666);

    const auto window = DesignWindow();
    TRegistryFormInfo info(window.get());
    QCOMPARE(window->pos(), QPoint(0, 0)); // loading alone moves nothing
    info.RestorePosition();
    QCOMPARE(window->pos(), saved);
    QCOMPARE(window->size(), DesignSize);
    QCOMPARE(window->windowState(), Qt::WindowNoState);
}

void TestRegistryFormInfo::nextRunOpensWhereLastClosed() {
    {
        const auto window = DesignWindow();
        TRegistryFormInfo info(window.get());
        info.RestorePosition();
        window->move(300, 200);
        window->resize(500, 400);
    }
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon)
                 .filter(QRegularExpression(QStringLiteral("^Form(Left|Top|ClientWidth)="))),
             (QStringList{Entry("FormClientWidth", 500), Entry("FormLeft", 300),
                          Entry("FormTop", 200)}));

    const auto window = DesignWindow();
    TRegistryFormInfo info(window.get());
    info.RestorePosition();
    QCOMPARE(window->pos(), QPoint(300, 200));
    QCOMPARE(window->size(), DesignSize);
}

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
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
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
        window.reset();
        info.RestorePosition(); // nothing left to move
    }
    QCOMPARE(FSandbox->storeLines(TRegistryRoot::CurrentUser, Kestova, Vireon)
                 .filter(QRegularExpression(QStringLiteral("^Form(Left|ClientWidth)="))),
             (QStringList{Entry("FormClientWidth", DesignSize.width()), Entry("FormLeft", 300)}));
}

QTEST_MAIN(TestRegistryFormInfo)
#include "tst_registryforminfo.moc"
