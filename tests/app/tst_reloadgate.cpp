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
    void textAskedForWhileReading_data();
    void textAskedForWhileReading();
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

void TestReloadGate::textAskedForWhileReading_data() {
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("kept for after a reload that succeeds")
        << true << QStringList{QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("dropped with one that fails") << false << QStringList{QStringLiteral("a")};
}

void TestReloadGate::textAskedForWhileReading() {
    QFETCH(bool, succeeds);
    QFETCH(QStringList, log);
    // The window's reload of a text, as it runs behind the door.
    TReloadGate gate;
    QStringList read;
    std::function<void(const QString &)> reload = [&](const QString &text) {
        if (gate.Defer(text))
            return;
        {
            const TReloadGate::TReading reading(gate);
            QVERIFY(gate.Busy() && gate.Reading());
            read.append(text);
            if (text == QStringLiteral("a")) {
                // Asked for from the events the reload's progress lets through: the last wins.
                reload(QStringLiteral("b"));
                reload(QStringLiteral("c"));
            }
            if (!succeeds) {
                gate.DropDeferred();
                return;
            }
        }
        if (const QString next = gate.TakeDeferred(); !next.isEmpty())
            reload(next);
    };
    gate.Request([&] { reload(QStringLiteral("a")); }, [] { QFAIL("no catch-up expected"); });
    QCOMPARE(read, log);
    QVERIFY(!gate.Busy() && !gate.Reading());
    QVERIFY(gate.TakeDeferred().isEmpty());
    // Outside a reload nothing is deferred.
    QVERIFY(!gate.Defer(QStringLiteral("d")));
}

QTEST_GUILESS_MAIN(TestReloadGate)
#include "tst_reloadgate.moc"
