// The scale's three choices in the plot's context menu: off at first, each redrawing the plot
// and the picture that is shared, and kept in the settings key across a restart.

#include "FormFixture.h"
#include "PolarImage.h"
#include "RegistryVariables.h"
#include "SettingsLocation.h"
#include "SettingsSandbox.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>

namespace {

const QStringList ChoiceNames{"ActionFitRings", "ActionRangeLabels", "ActionBearingMarks"};
const QStringList SettingNames{"FitRings", "RangeLabels", "BearingMarks"};

// The stored values of the three choices, -1 for one not stored.
QList<int> Stored() {
    const auto key = OpenSettingsKey(SettingsRoot, MakerSegment, ExecutableBaseName);
    QList<int> values;
    for (const QString &name : SettingNames)
        values.append(key->contains(name) ? key->value(name).toInt() : -1);
    return values;
}

} // namespace

class TestScaleChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void offAtFirstAndKeptAcrossARestart();

private:
    std::unique_ptr<TSettingsSandbox> FSandbox;
    TTestFiles FFiles;
};

void TestScaleChoices::initTestCase() {
    if (!TSettingsSandbox::Available())
        QSKIP("the native settings store here is not a file that can be moved aside");
    FSandbox = std::make_unique<TSettingsSandbox>();
    InitRegistryVariables(QStringLiteral("tst_scalechoices"));
}

void TestScaleChoices::cleanupTestCase() {
    FSandbox.reset();
}

void TestScaleChoices::offAtFirstAndKeptAcrossARestart() {
    // A short-range receiver: the designed 100 ring would lie outside the plot.
    const QString path = FFiles.write(QStringLiteral("short.bin"), {TTestFiles::uniform(54.0)});
    QImage marked;
    {
        TFormFixture f({path});
        const QImage designed = f.plotPicture();
        QVERIFY(!designed.isNull());
        QImage before = designed;
        for (const QString &name : ChoiceNames) {
            QAction *action = f.plotAction(name);
            QVERIFY(action->isCheckable());
            QVERIFY2(!action->isChecked(), qPrintable(name)); // off by default
            action->trigger();
            // Each redraws the plot at once.
            QVERIFY2(f.plotPicture() != before, qPrintable(name));
            before = f.plotPicture();
        }
        const TScaleMarks &marks = f.Form->ShownPlot().Options.Marks;
        QVERIFY(marks.FitRings && marks.RangeLabels && marks.BearingMarks);
        QCOMPARE(marks.Units, QStringLiteral("nm"));
        // The captions follow the units box.
        f.child<QCheckBox>("CheckBoxUnits")->setChecked(false);
        QCOMPARE(f.Form->ShownPlot().Options.Marks.Units, QStringLiteral("km"));
        QVERIFY(f.plotPicture() != before);
        f.child<QCheckBox>("CheckBoxUnits")->setChecked(true);
        QCOMPARE(f.plotPicture(), before);
        marked = before;
    }
    QCOMPARE(Stored(), (QList<int>{1, 1, 1}));
    {
        // Started again, the plot comes up with the choices as they were left.
        TFormFixture f({path});
        for (const QString &name : ChoiceNames)
            QVERIFY2(f.plotAction(name)->isChecked(), qPrintable(name));
        QCOMPARE(f.plotPicture(), marked);
        f.plotAction(QStringLiteral("ActionRangeLabels"))->trigger();
        QVERIFY(f.plotPicture() != marked);
        QVERIFY(!f.Form->ShownPlot().Options.Marks.RangeLabels);
    }
    QCOMPARE(Stored(), (QList<int>{1, 0, 1}));
    {
        TFormFixture f({path});
        QVERIFY(!f.plotAction(QStringLiteral("ActionRangeLabels"))->isChecked());
        QVERIFY(f.plotAction(QStringLiteral("ActionBearingMarks"))->isChecked());
    }
}

QTEST_MAIN(TestScaleChoices)
#include "tst_scalechoices.moc"
