/*
 * Qt Test cases for what the main window offers to assistive technology: each control's role, name
 * and description; the legend and plot texts after a reload; the escaping of unreadable file
 * names; the raw-data text interface, served block by block; and how often the readout announcer
 * speaks. Each test builds its own shown window through TFormFixture and writes its input files
 * through TTestFiles. initTestCase must run before any window is made, so that settings are read
 * and written only under the temporary folder.
 */
#include "AccessibleRawData.h"
#include "FileList.h"
#include "FormFixture.h"
#include "RawDataView.h"
#include "ReadoutAnnouncer.h"
#include "RegistryVariables.h"
#include "TestFiles.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// This aborts the whole run when the interface is missing, so callers can dereference the result
// without a check.
QAccessibleInterface *Accessible(QWidget *widget) {
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(widget->objectName()));
    return iface;
}

// Joins the lines from first up to but not including end, with no trailing newline. For example,
// (400, 403) gives three lines separated by two newlines.
QString Joined(const TRawDataView &view, qsizetype first, qsizetype end) {
    QStringList lines;
    for (qsizetype line = first; line < end; ++line)
        lines.append(view.lineText(line));
    return lines.join(u'\n');
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controls_data();
    void controls();
    void legendAndPlotFollowTheReload();
    void plotDescriptionNamesEveryFileAtOnce();
    void controlAndBidiCharactersAreEscaped();
    void rawDataTextAtTheCursor();
    void readoutAnnouncedOnceAQuietTime();

private:
    // The temporary folder is removed together with the test object, and with it any settings
    // saved during the run.
    QTemporaryDir FSettings;
    TTestFiles FFiles;
};

void TestAccessibility::initTestCase() {
    // The per-user store is pointed at the temporary folder before InitRegistryVariables runs.
    // Because "tst_accessibility" is not the machine executable's name, the key is per-user, under
    // the default maker segment, with base name "tst_accessibility".
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_accessibility"));
}

void TestAccessibility::controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    // An empty word is contained in every string, so a row with an empty word leaves the
    // description unchecked.
    QTest::addColumn<QString>("described"); // a word the description holds; empty: none wanted

    // The window itself is found by its object name in controls(). findChild searches only
    // descendants, so it would not find the window.
    QTest::newRow("window") << "FormVireon" << QAccessible::Window
                            << "Vireon - from Kestova - V2021.5.5.6"
                            << "";
    QTest::newRow("plot") << "ImagePolarPlot" << QAccessible::Chart << "Polar plot"
                          << "No file is drawn";
    QTest::newRow("raw data") << "MemoRawData" << QAccessible::EditableText << "Raw Data"
                              << "bearing";
    QTest::newRow("units") << "CheckBoxUnits" << QAccessible::CheckBox
                           << "Units: ticked nm, unticked km"
                           << "unticked";
    QTest::newRow("legend") << "LabelOrange" << QAccessible::StaticText << "Orange:"
                            << "drawn in orange";
    QTest::newRow("readout") << "LabelMouse" << QAccessible::StaticText << "Mouse: "
                             << "mouse";
    QTest::newRow("pace") << "ComboBoxPace" << QAccessible::ComboBox << "Pace"
                          << "";
    QTest::newRow("envelope kind") << "ComboBoxEnvelope" << QAccessible::ComboBox << "Envelope"
                                   << "percentile";
    QTest::newRow("sector") << "EditSector" << QAccessible::EditableText << "Sector"
                            << "bearings";
    QTest::newRow("close") << "ButtonClose" << QAccessible::Button << "Close"
                           << "Ends";
}

void TestAccessibility::controls() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, described);
    // A fixture without arguments draws no file. That is why the plot's description is expected to
    // say that nothing is drawn.
    TFormFixture f;
    QWidget *widget =
        control == "FormVireon" ? f.Form.get() : f.child(control.toLatin1().constData());
    QAccessibleInterface *iface = Accessible(widget);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // On failure, the actual description is printed next to the check.
    QVERIFY2(iface->text(QAccessible::Description).contains(described),
             qPrintable(iface->text(QAccessible::Description)));
}

// One readable file, all of whose ranges are 20, goes to blue. A missing path goes to red and
// reads as ranges from 0.0 to 0.0. Grey gets no file at all.
void TestAccessibility::legendAndPlotFollowTheReload() {
    const QString a = FFiles.write("first.bin", {TTestFiles::uniform(20)});
    const QString gone = FFiles.path("gone.bin");
    TFormFixture f({a, gone});
    QCOMPARE(Accessible(f.child("LabelBlue"))->text(QAccessible::Name),
             QStringLiteral("Blue: Ranges from: 20.0 to 20.0 nm"));
    QCOMPARE(Accessible(f.child("LabelBlue"))->text(QAccessible::Description),
             a + QStringLiteral(", drawn in blue"));
    QCOMPARE(Accessible(f.child("LabelRed"))->text(QAccessible::Description),
             gone + QStringLiteral(" (not found), drawn in red"));
    QCOMPARE(Accessible(f.child("LabelGrey"))->text(QAccessible::Name),
             QStringLiteral("Grey: (no file)"));
    QCOMPARE(Accessible(f.child("LabelGrey"))->text(QAccessible::Description),
             QStringLiteral("No file is drawn in grey"));
    // The legend takes no focus; the plot, which does, reads it out.
    QCOMPARE(Accessible(f.child("ImagePolarPlot"))->text(QAccessible::Description),
             QStringLiteral("Range rings and the outlines of %1 in blue, %2 in red. Legend: "
                            "Blue: Ranges from: 20.0 to 20.0 nm, %1; "
                            "Red: Ranges from: 0.0 to 0.0 nm, %2 (not found)")
                 .arg(a, gone));

    // The lists say what they set; the visible label above them labels the first.
    auto *blocking = f.child<QComboBox>("ComboBoxBlocking");
    // The combo box's single accessible child is its popup view, checked on the next line.
    QAccessibleInterface *blockingAccess = Accessible(blocking);
    QCOMPARE(blockingAccess->role(), QAccessible::ComboBox);
    QCOMPARE(blockingAccess->text(QAccessible::Name), QStringLiteral("Blocking"));
    QCOMPARE(blockingAccess->text(QAccessible::Value), QString::fromUtf8("3° blocks"));
    QCOMPARE(blockingAccess->childCount(), 1);
    QCOMPARE(blockingAccess->child(0)->object(), blocking->view());
    QCOMPARE(Accessible(f.child("ComboBoxSmoothed"))->text(QAccessible::Name),
             QStringLiteral("Smoothing"));
    // The item is the list's text too, selected while the list has the focus.
    QAccessibleTextInterface *blockingText = blockingAccess->textInterface();
    QVERIFY(blockingText);
    QCOMPARE(blockingText->text(0, -1), QString::fromUtf8("3° blocks"));
    QCOMPARE(blockingText->selectionCount(), 0);
    // Focus arrives through events, so the check retries until it holds. Only then is the current
    // text expected to be selected.
    blocking->setFocus();
    QTRY_VERIFY(blocking->hasFocus());
    int start = -1;
    int end = -1;
    blockingText->selection(0, &start, &end);
    QCOMPARE(blockingText->text(start, end), QString::fromUtf8("3° blocks"));
    // Index 3 reads "10° blocks": ten characters, so the text from offset 4 is "blocks".
    blocking->setCurrentIndex(3);
    QCOMPARE(blockingAccess->text(QAccessible::Value), QString::fromUtf8("10° blocks"));
    QCOMPARE(blockingText->characterCount(), 10);
    QCOMPARE(blockingText->text(4, -1), QStringLiteral("blocks"));
    QCOMPARE(blockingAccess->text(QAccessible::Name), QStringLiteral("Blocking"));
    // The list's name stays "Blocking", while its Label relation points to the visible "Smoothing
    // options" label.
    const auto labelled = blockingAccess->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first->text(QAccessible::Name), QStringLiteral("Smoothing options"));

    // The next reload renames the labels.
    f.child<QCheckBox>("CheckBoxUnits")->setChecked(false);
    // This is checked right after setChecked with no wait, so the reload and the renaming must
    // happen during the toggle itself.
    QCOMPARE(Accessible(f.child("LabelBlue"))->text(QAccessible::Name),
             QStringLiteral("Blue: Ranges from: 20.0 to 20.0 km"));
}

// More files than legend labels: the description names every one in its colour (blue from the
// ninth on), as soon as it is asked for after the reload, before the event loop has run.
void TestAccessibility::plotDescriptionNamesEveryFileAtOnce() {
    TFormFixture f;
    // There are eight colours for ten files, so the ninth and tenth are drawn in blue again. Only
    // the start of the description is compared, because the legend part that follows covers just
    // the labels.
    const QStringList colours{"blue",   "red",     "green", "black", "olive",
                              "orange", "magenta", "grey",  "blue",  "blue"};
    QStringList names;
    QStringList drawn;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        names.append(FFiles.write(QStringLiteral("site%1.bin").arg(i), {TTestFiles::uniform(5)}));
        drawn.append(names.back() + QStringLiteral(" in ") + colours[i]);
    }
    // The description is read straight after ProcessFileList, without running the event loop. This
    // checks that it is updated synchronously.
    f.Form->ProcessFileList(FileListText(names));
    QVERIFY(Accessible(f.child("ImagePolarPlot"))
                ->text(QAccessible::Description)
                .startsWith(QStringLiteral("Range rings and the outlines of ") +
                            drawn.join(QStringLiteral(", ")) + QStringLiteral(". Legend: ")));

    // A shorter list replaces it.
    f.Form->ProcessFileList(names.first());
    // With one file, only that file is named, and only the blue legend entry follows.
    QCOMPARE(Accessible(f.child("ImagePolarPlot"))->text(QAccessible::Description),
             QStringLiteral("Range rings and the outlines of %1. Legend: Blue: Ranges from: 5.0 "
                            "to 5.0 nm, %2")
                 .arg(drawn.first(), names.first()));
}

void TestAccessibility::controlAndBidiCharactersAreEscaped() {
    // A name that reorders what is read after it ("gone<RLO>nib.exe" reads "gone" + "exe.bin"),
    // or holds a tab and a control character, is read out escaped.
#ifdef Q_OS_WIN
    // There a control character is no part of any name: the open fails with an error box.
    const QString raw = FFiles.path(QString::fromUtf8("gone\u202Enib.exe"));
    const QString escaped = FFiles.path(QStringLiteral("gone\\u202enib.exe"));
#else
    const QString raw = FFiles.path(QString::fromUtf8("gone\t\x01\u202Enib.exe"));
    const QString escaped = FFiles.path(QStringLiteral("gone\\x09\\x01\\u202enib.exe"));
#endif
    TFormFixture f({raw});
    QCOMPARE(Accessible(f.child("LabelBlue"))->text(QAccessible::Description),
             escaped + QStringLiteral(" (not found), drawn in blue"));
    const QString plot = Accessible(f.child("ImagePolarPlot"))->text(QAccessible::Description);
    QCOMPARE(plot, QStringLiteral("Range rings and the outlines of %1 in blue. Legend: "
                                  "Blue: Ranges from: 0.0 to 0.0 nm, %1 (not found)")
                       .arg(escaped));
    // No character below 0x20 and no right-to-left override may be left anywhere in the plot
    // description.
    for (const QChar c : plot)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x202e, qPrintable(plot));
}

void TestAccessibility::rawDataTextAtTheCursor() {
    // Three records: 1080 lines, offered by blocks of 360.
    const QString file =
        FFiles.write("three.bin", {TTestFiles::uniform(1, 2), TTestFiles::uniform(3, 4),
                                   TTestFiles::uniform(5, 6)});
    TFormFixture f({file});
    auto *view = f.child<TRawDataView>("MemoRawData");
    QAccessibleTextInterface *text = Accessible(view)->textInterface();
    QVERIFY(text);
    QVERIFY(Accessible(view)->state().readOnly);
    QVERIFY(Accessible(view)->state().multiLine);

    view->setSelection(500, 500);
    view->clearSelection();
    const QString block = Joined(*view, 360, 720);
    QCOMPARE(text->characterCount(), int(block.size()));
    QCOMPARE(text->text(0, text->characterCount()), block);
    int start = 0;
    int end = 0;
    // The line is returned with its newline, which chopped(1) removes before the comparison.
    QCOMPARE(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
                 .chopped(1),
             view->lineText(500));
    QCOMPARE(view->lineText(500), QString::fromUtf8("140°  3.0  4.0"));
    QCOMPARE(text->selectionCount(), 0);

    // The selection, in whole lines, as far as it lies in the block.
    view->setSelection(400, 402);
    QCOMPARE(text->selectionCount(), 1);
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), Joined(*view, 400, 403) + u'\n');
    view->setSelection(100, 400);
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(text->text(start, end), Joined(*view, 360, 401) + u'\n');

    // A reader moves the cursor and selects.
    const int line410 = int(Joined(*view, 360, 410).size()) + 1;
    text->setCursorPosition(line410 + 3);
    QCOMPARE(view->currentLine(), qsizetype(410));
    QVERIFY(!view->hasSelection());
    // Offsets within the block are mapped back to whole lines of the view, and the expected end
    // line is 412.
    text->setSelection(0, line410, line410 + 20);
    QCOMPARE(view->selectionStart(), qsizetype(410));
    QCOMPARE(view->selectionEnd(), qsizetype(412));

    // The last block is short; the placeholder is a block of its own.
    view->setSelection(1079, 1079);
    QCOMPARE(text->text(0, -1), Joined(*view, 720, 1080));
    // With no listing, the placeholder sentence is the whole text and the cursor is at offset 0.
    view->setListing(nullptr);
    QCOMPARE(text->text(0, -1), QStringLiteral("Drag and drop a file to process...."));
    QCOMPARE(text->cursorPosition(), 0);
}

// The readout is announced as a notification when it changes, but not again before the quiet
// time is over; then the readout as it stands is. The mouse off the plot is not announced.
void TestAccessibility::readoutAnnouncedOnceAQuietTime() {
    // Every range in the file is 100, so a point near the centre of the plot gives a range
    // readout.
    TFormFixture f({FFiles.write("ring.bin", {TTestFiles::uniform(100)})});
    auto *readout = f.child<QLabel>("LabelMouse");
    auto *announcer = f.Form->findChild<TReadoutAnnouncer *>();
    QVERIFY(announcer);
    QAccessibleInterface *notification = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(notification);
    QCOMPARE(notification->role(), QAccessible::Notification);
    QAccessibleInterface *window = Accessible(f.Form.get());
    // The announcer is exposed as the window's last accessible child, and its parent must find it
    // at that index.
    QCOMPARE(notification->parent(), window);
    QCOMPARE(window->child(window->indexOfChild(notification)), notification);
    QCOMPARE(window->indexOfChild(notification), window->childCount() - 1);

    QWidget *plot = f.child("ImagePolarPlot");
    const QPoint centre = plot->rect().center();
    // The first change is announced at once, so the notification's name already matches the
    // readout.
    QTest::mouseMove(plot, centre + QPoint(30, 0));
    const QString first = readout->text();
    QVERIFY2(first.startsWith(QStringLiteral("Range: ")), qPrintable(first));
    QCOMPARE(notification->text(QAccessible::Name), first);

    // These two moves come within the quiet time. The notification keeps the first text, and once
    // the quiet time ends it takes the readout as it stands then, not the one in between.
    QTest::mouseMove(plot, centre + QPoint(0, 60));
    QTest::mouseMove(plot, centre + QPoint(0, 50));
    const QString resting = readout->text();
    QVERIFY(resting != first);
    QCOMPARE(notification->text(QAccessible::Name), first);
    // The check retries for up to three quiet times before it fails.
    QTRY_COMPARE_WITH_TIMEOUT(notification->text(QAccessible::Name), resting,
                              TReadoutAnnouncer::QuietMs * 3);

    // The mouse leaves the plot for a corner of the window. After waiting one and a half quiet
    // times, the announced text is still the resting readout.
    QTest::mouseMove(f.Form.get(), QPoint(2, 2));
    QTest::qWait(TReadoutAnnouncer::QuietMs * 3 / 2);
    QCOMPARE(notification->text(QAccessible::Name), resting);
}

// QTEST_MAIN provides main with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
