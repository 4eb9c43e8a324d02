#include "ReloadGate.h"

#include <QStringList>
#include <QTest>

#include <functional>

// Reloads never nest: what is asked for while one runs (or while anything keeps the gate busy)
// is made up for by one reload of the state afterwards.
class TestReloadGate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requests_data();
    void requests();
    void busyScopeHoldsRequestsForTheNext();
};

namespace {
// A scripted reload: each run logs its name and then makes the requests the script gives it
// (as events reaching the window inside an error box would).
struct TScript {
    TReloadGate Gate;
    QStringList Log;
    int CatchUpsThatRequest = 0; // how many catch-ups ask for one more reload while running
    int RequestsDuringReload = 0;

    void Request(const QString &name) {
        Gate.Request(
            [this, name] {
                Log.append(name);
                for (int i = 0; i < RequestsDuringReload; ++i)
                    Request(QStringLiteral("nested"));
            },
            [this] {
                Log.append(QStringLiteral("catch-up"));
                if (CatchUpsThatRequest > 0) {
                    --CatchUpsThatRequest;
                    Request(QStringLiteral("nested"));
                }
            });
    }
};
} // namespace

void TestReloadGate::requests_data() {
    QTest::addColumn<int>("requestsDuringReload");
    QTest::addColumn<int>("catchUpsThatRequest");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("alone") << 0 << 0 << QStringList{QStringLiteral("first")};
    QTest::newRow("one request meanwhile")
        << 1 << 0 << QStringList{QStringLiteral("first"), QStringLiteral("catch-up")};
    QTest::newRow("hundreds meanwhile, one catch-up")
        << 500 << 0 << QStringList{QStringLiteral("first"), QStringLiteral("catch-up")};
    QTest::newRow("requests during catch-ups")
        << 3 << 2
        << QStringList{QStringLiteral("first"), QStringLiteral("catch-up"),
                       QStringLiteral("catch-up"), QStringLiteral("catch-up")};
}

void TestReloadGate::requests() {
    QFETCH(int, requestsDuringReload);
    QFETCH(int, catchUpsThatRequest);
    QFETCH(QStringList, log);
    TScript script;
    script.RequestsDuringReload = requestsDuringReload;
    script.CatchUpsThatRequest = catchUpsThatRequest;

    script.Request(QStringLiteral("first"));
    QCOMPARE(script.Log, log);
    QVERIFY(!script.Gate.Busy());
    QVERIFY(!script.Gate.Pending());

    // Free again: the next request runs at once.
    script.Log.clear();
    script.RequestsDuringReload = 0;
    script.Request(QStringLiteral("second"));
    QCOMPARE(script.Log, QStringList{QStringLiteral("second")});
}

void TestReloadGate::busyScopeHoldsRequestsForTheNext() {
    TScript script;
    {
        const TReloadGate::TBusy busy(script.Gate);
        QVERIFY(script.Gate.Busy());
        script.Request(QStringLiteral("held"));
        script.Request(QStringLiteral("held"));
        QVERIFY(script.Log.isEmpty());
        QVERIFY(script.Gate.Pending());
    }
    QVERIFY(!script.Gate.Busy());
    // The next reload reads the state as it is, which covers what was held.
    script.Request(QStringLiteral("next"));
    QCOMPARE(script.Log, QStringList{QStringLiteral("next")});
    QVERIFY(!script.Gate.Pending());
}

QTEST_GUILESS_MAIN(TestReloadGate)
#include "tst_reloadgate.moc"
