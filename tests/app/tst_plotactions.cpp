// The window's actions: the picture copied and saved is the one on the Polar Plot page, the
// renderer makes the same one, and every action is reached by its standard shortcut and from the
// plot's context menu by keyboard.

#include "DesignFont.h"
#include "FocusRing.h"
#include "FormFixture.h"
#include "Legend.h"
#include "PictureFile.h"
#include "PlotActions.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RecentMenu.h"
#include "RegistryVariables.h"
#include "SiteChoices.h"
#include "TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>

#include <cmath>
#include <exception>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Range files with lobes, so that blocking and smoothing change the outlines.
TFileRecord Lobed(double base, double lobe, int lobes) {
    TFileRecord record;
    for (int b = 0; b < BearingCount; ++b)
        record.Ranges[std::size_t(b)] = base + lobe * std::sin(lobes * b * 0.017453292519943295);
    return record;
}

// Runs `action`, answering the first file dialog it opens with `answer` (which accepts or
// rejects it); returns whether a dialog came up.
bool WithFileDialog(const std::function<void()> &action,
                    const std::function<void(QFileDialog *)> &answer) {
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        watch.stop();
        seen = true;
        answer(dialog);
    });
    watch.start();
    action();
    return seen;
}

// Types `text` into the dialog's file name box and accepts it.
void TypeAndAccept(QFileDialog *dialog, const QString &text) {
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    edit->setText(text);
    static_cast<QDialog *>(dialog)->accept(); // as the Open or Save button does
}

// What the window shows where `widget` is, with whatever lies over it.
QImage OnScreen(const QWidget *widget) {
    const QRect area(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return widget->window()->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPlotActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void savedAndRenderedPicturesAreTheWindows_data();
    void savedAndRenderedPicturesAreTheWindows();
    void copyDependsOnThePage();
    void saveAsSuggestsAndReportsFailure();
    void saveAsGisOutlines();
    void openReplacesTheSetOrLeavesIt_data();
    void openReplacesTheSetOrLeavesIt();
    void contextMenuByKeyboard_data();
    void contextMenuByKeyboard();
    void plotTakesFocusAfterTheTabControl();
    void focusKeepsThePicture_data();
    void focusKeepsThePicture();
    void closeShortcuts_data();
    void closeShortcuts();
    void printDrawsThePicture();
    void printToAPdfThatCannotBeWrittenSaysSo_data();
    void printToAPdfThatCannotBeWrittenSaysSo();
    void recentFilesReopenSets();
    void recentEntriesShowEachName_data();
    void recentEntriesShowEachName();
    void dialogsStartWhereTheyWereLastUsed();

private:
    // The entries of the Recent files submenu as it opens now.
    static QStringList RecentEntries(TPlotActions *actions) {
        QMenu *menu = actions->Recent->MenuAction->menu();
        Q_EMIT menu->aboutToShow();
        QStringList entries;
        for (const QAction *action : menu->actions())
            entries.append(action->text());
        return entries;
    }

    TPlotActions *ActionsOf(TFormFixture &f) const { return f.Form->findChild<TPlotActions *>(); }
    void Activate(TFormFixture &f) const {
        f.Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.Form.get()));
    }

    QTemporaryDir FSettings;
    TTestFiles FFiles;
    QString FA, FB, FC;
};

void TestPlotActions::initTestCase() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, FSettings.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, FSettings.path());
    InitRegistryVariables(QStringLiteral("tst_plotactions"));
    // As the program and the renderer do at start, so that the window's picture is theirs.
    InstallDesignFont();
    FA = FFiles.write(QStringLiteral("a.bin"), {Lobed(150, 60, 3)});
    FB = FFiles.write(QStringLiteral("b.bin"), {Lobed(90, 20, 5), Lobed(120, 40, 2)});
    FC = FFiles.write(QStringLiteral("c.bin"), {Lobed(210, 15, 7)});
}

void TestPlotActions::savedAndRenderedPicturesAreTheWindows_data() {
    QTest::addColumn<int>("blocking");
    QTest::addColumn<int>("smoothing");
    QTest::addColumn<bool>("nm");
    QTest::addColumn<bool>("scale");          // rings that fit, range labels and bearing marks
    QTest::addColumn<QStringList>("options"); // the same choices for vireon-render
    QTest::newRow("as the window starts") << 1 << 0 << true << false << QStringList{};
    QTest::newRow("unblocked, smoothed more, km")
        << 0 << 2 << false << false
        << QStringList{"--blocking", "1", "--smoothing", "more", "--units", "km"};
    QTest::newRow("10 degree blocks, smoothed")
        << 3 << 1 << true << false << QStringList{"--blocking", "10", "--smoothing", "smoothed"};
    QTest::newRow("the readable scale, km")
        << 1 << 0 << false << true
        << QStringList{"--units", "km", "--rings", "fit", "--labels", "--bearings"};
}

void TestPlotActions::savedAndRenderedPicturesAreTheWindows() {
    QFETCH(int, blocking);
    QFETCH(int, smoothing);
    QFETCH(bool, nm);
    QFETCH(bool, scale);
    QFETCH(QStringList, options);
    const QStringList files{FA, FB, FC};
    TFormFixture f(files);
    QList<QAction *> scaleChoices;
    for (QAction *action : f.child("ImagePolarPlot")->actions())
        if (QStringList{"ActionFitRings", "ActionRangeLabels", "ActionBearingMarks"}.contains(
                action->objectName()))
            scaleChoices.append(action);
    QCOMPARE(scaleChoices.size(), 3);
    // Off again when the window goes, so that the stored choices stay off for the other rows.
    const auto off = qScopeGuard([&] {
        for (QAction *action : scaleChoices)
            action->setChecked(false);
    });
    for (QAction *action : scaleChoices)
        action->setChecked(scale);
    f.child<QComboBox>("ComboBoxBlocking")->setCurrentIndex(blocking);
    f.child<QComboBox>("ComboBoxSmoothed")->setCurrentIndex(smoothing);
    f.child<QCheckBox>("CheckBoxUnits")->setChecked(nm);
    TPlotActions *actions = ActionsOf(f);
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");

    // The picture is the plot as shown, pixel for pixel, with three captions below it.
    const QImage picture = actions->Picture();
    QCOMPARE(picture.copy(plot->picture().rect()), plot->picture());
    QVERIFY(picture.height() > plot->height());
    QVERIFY(picture.copy(0, plot->height(), picture.width(), picture.height() - plot->height()) !=
            QImage(picture.width(), picture.height() - plot->height(), QImage::Format_RGB32));

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("window.png"));
    actions->SavePlot(saved);
    QCOMPARE(QImage(saved).convertToFormat(QImage::Format_RGB32), picture);

    // The renderer, offscreen, given the window's files and choices and the plot's size.
    const QString rendered = dir.filePath(QStringLiteral("rendered.png"));
    QProcess render;
    render.start(QStringLiteral(VIREON_RENDER),
                 QStringList{"-o", rendered, "--size", QString::number(plot->width())} + options +
                     files);
    QVERIFY(render.waitForFinished(60000));
    QCOMPARE(render.exitCode(), 0);
    QCOMPARE(QImage(rendered).convertToFormat(QImage::Format_RGB32), picture);
}

void TestPlotActions::copyDependsOnThePage() {
    TFormFixture f({FA, FB});
    Activate(f);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // On the Polar Plot page, wherever the focus is: the picture.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), ActionsOf(f)->Picture());

    // On the Raw Data page: the selected lines, as before.
    auto *pages = f.child<QTabWidget>("PageControl1");
    pages->setCurrentIndex(0);
    auto *memo = f.child<TRawDataView>("MemoRawData");
    memo->setFocus();
    memo->setSelection(0, 2);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), memo->selectedText());
    QVERIFY(clipboard->image().isNull());
}

void TestPlotActions::saveAsSuggestsAndReportsFailure() {
    TFormFixture f({FA, FB});
    Activate(f);
    TPlotActions *actions = ActionsOf(f);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);

    // The dialog suggests the first file's name as PNG; a name without a suffix takes the chosen
    // type's.
    QString suggested;
    QVERIFY(WithFileDialog([&] { QTest::keyClick(f.Form.get(), Qt::Key_S, Qt::ControlModifier); },
                           [&](QFileDialog *dialog) {
                               suggested = dialog->selectedFiles().value(0);
                               dialog->selectNameFilter(QStringLiteral("SVG image (*.svg)"));
                               TypeAndAccept(dialog, dir.filePath(QStringLiteral("picture")));
                           }));
    QCOMPARE(suggested, FFiles.path(QStringLiteral("a.png")));
    QFile svg(dir.filePath(QStringLiteral("picture.svg")));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QCOMPARE(svg.readAll(), PictureSvg(f.Form->ShownPlot()));

    // A place that cannot hold a file: the error box gives the system's reason.
    const QString bad = plain + QStringLiteral("/plot.png");
    const QString text = ErrorBoxOf([&] {
        WithFileDialog([&] { actions->SaveAction->trigger(); },
                       [&](QFileDialog *dialog) { TypeAndAccept(dialog, bad); });
    });
    QVERIFY2(text.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(bad)), qPrintable(text));
    QVERIFY(text.endsWith(u'.'));
}

void TestPlotActions::saveAsGisOutlines() {
    TFormFixture f({FA, FB});
    Activate(f);
    TPlotActions *actions = ActionsOf(f);
    auto *site = f.Form->findChild<TSiteChoices *>();
    site->SetSite(std::nullopt);
    QTemporaryDir dir;
    const QString kml = QStringLiteral("KML outlines (*.kml)");
    const auto saveAs = [&](const QString &filter, const QString &name) {
        QStringList filters;
        WithFileDialog([&] { actions->SaveAction->trigger(); },
                       [&](QFileDialog *dialog) {
                           filters = dialog->nameFilters();
                           dialog->selectNameFilter(filter);
                           TypeAndAccept(dialog, dir.filePath(name));
                       });
        return filters;
    };
    // Without a site the save points to "Site…" and writes nothing.
    QStringList offered;
    const QString text = ErrorBoxOf([&] { offered = saveAs(kml, QStringLiteral("outlines")); });
    QVERIFY(offered.contains(QStringLiteral("GeoJSON outlines (*.geojson)")));
    QVERIFY(offered.contains(kml));
    QVERIFY2(text.contains(QStringLiteral("\"Site…\" in the plot's menu")), qPrintable(text));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("outlines.kml"))));
    // With one, a name without a suffix takes the chosen type's.
    site->SetSite(TGeoSite{52.37, 4.90});
    saveAs(kml, QStringLiteral("outlines"));
    QFile file(dir.filePath(QStringLiteral("outlines.kml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    QCOMPARE(document.count("<Placemark>"), 2);
    QVERIFY(document.contains("<name>a.bin</name>") && document.contains("<name>b.bin</name>"));
    saveAs(QStringLiteral("GeoJSON outlines (*.geojson)"), QStringLiteral("outlines"));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("outlines.geojson"))));
    site->SetSite(std::nullopt);
}

void TestPlotActions::openReplacesTheSetOrLeavesIt_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("Escape leaves the set") << false;
    QTest::newRow("two files replace it") << true;
}

void TestPlotActions::openReplacesTheSetOrLeavesIt() {
    QFETCH(bool, choose);
    TFormFixture f({FC});
    Activate(f);
    const QImage before = f.child<TPolarImage>("ImagePolarPlot")->picture();
    QString folder;
    QVERIFY(WithFileDialog([&] { QTest::keyClick(f.Form.get(), Qt::Key_O, Qt::ControlModifier); },
                           [&](QFileDialog *dialog) {
                               folder = dialog->directory().path();
                               QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
                               if (choose)
                                   TypeAndAccept(dialog, QStringLiteral("\"b.bin\" \"a.bin\""));
                               else
                                   QTest::keyClick(dialog, Qt::Key_Escape);
                           }));
    QCOMPARE(folder, FFiles.dir());
    if (!choose) {
        QCOMPARE(f.Form->FileListText(), FC);
        QCOMPARE(f.child<TPolarImage>("ImagePolarPlot")->picture(), before);
        return;
    }
    // As a drop: the set is the chosen files in the order given, read and drawn.
    QCOMPARE(f.Form->FileListText(), FB + u'|' + FA);
    QCOMPARE(f.Form->PolarRecords().size(), std::size_t(2));
    QCOMPARE(f.Form->PolarRecords()[1].FileName, FA);
    QCOMPARE(f.text("LabelRed").left(13), QStringLiteral("Ranges from: "));
}

void TestPlotActions::contextMenuByKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestPlotActions::contextMenuByKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TFormFixture f({FA});
    Activate(f);
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    QCOMPARE(plot->contextMenuPolicy(), Qt::ActionsContextMenu);
    plot->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), plot);

    QStringList items;
    QPoint at;
    QTimer::singleShot(50, [&] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions())
                items.append(action->text());
            at = menu->pos();
            menu->close();
        }
    });
    QTest::keyClick(plot, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(items, (QStringList{"&Copy plot", "&Save plot as…", "&Print…", "&Open…",
                                 "&Recent files", "Follow file changes", "", "Rings that fit",
                                 "Range labels", "Bearing marks", "", "Zoom in", "Zoom out",
                                 "Reset view", "", "Si&te…", "&Map"}));
    // The menu opens over the plot, at its centre.
    QCOMPARE(at, plot->mapToGlobal(plot->rect().center()));
}

void TestPlotActions::plotTakesFocusAfterTheTabControl() {
    TFormFixture f({FA});
    Activate(f);
    auto *pages = f.child<QTabWidget>("PageControl1");
    pages->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.child("ImagePolarPlot"));
    // The plot draws no focus itself: the style's focus frame lies over it while it has the focus.
    auto *ring = f.Form->findChild<TFocusRing *>();
    QVERIFY(ring && ring->isVisible());
    QCOMPARE(ring->geometry(), f.child("ImagePolarPlot")->geometry());
    QVERIFY(ring->testAttribute(Qt::WA_TransparentForMouseEvents));
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    const QImage framed = OnScreen(plot);
    QVERIFY(framed != plot->picture()); // the frame is drawn over the plot's edge
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.child("ComboBoxSmoothed"));
    QVERIFY(!ring->isVisible());
    const QImage plain = OnScreen(plot);
    QCOMPARE(plain, plot->picture()); // and gone with the focus
    // On the Raw Data page the hidden plot is passed over.
    pages->setCurrentIndex(0);
    pages->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f.child("ImagePolarPlot"));
}

void TestPlotActions::focusKeepsThePicture_data() {
    QTest::addColumn<bool>("byTab");
    QTest::newRow("Tab") << true;
    QTest::newRow("click") << false;
}

void TestPlotActions::focusKeepsThePicture() {
    // The plot is a white picture with fixed colours: with the focus it shows at most a frame on
    // its edge, and every pixel inside that stays as it was.
    QFETCH(bool, byTab);
    TFormFixture f({FA, FB, FC});
    Activate(f);
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    f.child("ComboBoxSmoothed")->setFocus(Qt::OtherFocusReason);
    const QImage before = OnScreen(plot);
    if (byTab) {
        f.child("PageControl1")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        QTest::mouseClick(plot, Qt::LeftButton, {}, plot->rect().center());
    }
    QCOMPARE(QApplication::focusWidget(), plot);
    QCoreApplication::processEvents();
    const QImage focused = OnScreen(plot);
    constexpr int Edge = 3;
    const QRect inside = before.rect().adjusted(Edge, Edge, -Edge, -Edge);
    QCOMPARE(focused.copy(inside), before.copy(inside));
    QCOMPARE(before.copy(inside),
             plot->picture().copy(inside).convertToFormat(QImage::Format_RGB32));
}

void TestPlotActions::closeShortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Q quits") << int(Qt::Key_Q);
    QTest::newRow("Ctrl+W closes") << int(Qt::Key_W);
}

void TestPlotActions::closeShortcuts() {
    QFETCH(int, key);
    TFormFixture f({FA});
    Activate(f);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!f.Form->isVisible());
}

void TestPlotActions::printDrawsThePicture() {
    // The printer gets the picture drawn for it, not a screen bitmap: here a PDF printer, whose
    // output holds no image.
    TFormFixture f({FA});
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("plot.pdf")));
    ActionsOf(f)->PrintPlot(printer);
    QFile pdf(printer.outputFileName());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    QVERIFY(!bytes.contains("/Subtype /Image"));
    QVERIFY(bytes.size() > 2000);
}

void TestPlotActions::printToAPdfThatCannotBeWrittenSaysSo_data() {
    QTest::addColumn<bool>("limited"); // a file-size limit (as a full disk), else no folder
    QTest::newRow("a full disk") << true;
    QTest::newRow("no such folder") << false;
}

void TestPlotActions::printToAPdfThatCannotBeWrittenSaysSo() {
    // A failed print to a file is an error with the reason, and leaves no empty or partial PDF:
    // an earlier one stays whole.
    QFETCH(bool, limited);
    TFormFixture f({FA});
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile(plain).open(QIODevice::WriteOnly);
    const QString fileName =
        limited ? dir.filePath(QStringLiteral("plot.pdf")) : plain + QStringLiteral("/plot.pdf");
    const QByteArray old("an earlier PDF");
    if (limited) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    QString message;
    {
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        if (limited)
            limit.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limit);
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &before); });
        try {
            ActionsOf(f)->PrintPlot(printer);
        } catch (const std::exception &error) {
            message = QString::fromUtf8(error.what());
        }
    }
    QVERIFY2(message.startsWith(QStringLiteral("Cannot save \"%1\": ").arg(fileName)),
             qPrintable(message));
    if (limited) {
        QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), limited ? 2 : 1);
}

void TestPlotActions::recentFilesReopenSets() {
    QFile::remove(RecentFilesStore());
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("gone.bin"));
    QVERIFY(QFile::copy(FC, gone));
    {
        // Opened from the command line, then by two drops: newest first.
        TFormFixture f({FA});
        TPlotActions *actions = ActionsOf(f);
        auto *plot = f.child<TPolarImage>("ImagePolarPlot");
        QVERIFY(DropOn(plot, {FB, FC}));
        QVERIFY(DropOn(plot, {gone}));
        QVERIFY(QFile::remove(gone));
        QCOMPARE(RecentEntries(actions),
                 (QStringList{"&1 " + gone + " (not found)", "&2 " + FB + ", " + FC, "&3 " + FA}));
        QVERIFY(actions->Recent->MenuAction->isEnabled());

        // Choosing one replaces the set as a drop does, and it moves to the top.
        QMenu *menu = actions->Recent->MenuAction->menu();
        menu->actions().at(1)->trigger();
        QTRY_COMPARE(f.Form->FileListText(), FB + u'|' + FC);
        QCOMPARE(f.Form->PolarRecords().size(), std::size_t(2));
        QCOMPARE(RecentEntries(actions).first(), "&1 " + FB + ", " + FC);
        // A name that is gone opens as a missing name does: drawn empty, no error.
        QCOMPARE(ErrorBoxOf([&] {
                     menu->actions().at(1)->trigger();
                     QTRY_COMPARE(f.Form->FileListText(), gone);
                 }),
                 QString());
    }
    // Kept for the next start, which adds its command line on top.
    TFormFixture again({FA});
    QCOMPARE(RecentEntries(ActionsOf(again)),
             (QStringList{"&1 " + FA, "&2 " + gone + " (not found)", "&3 " + FB + ", " + FC}));
    QFile::remove(RecentFilesStore());
}

void TestPlotActions::recentEntriesShowEachName_data() {
    QTest::addColumn<QString>("name");  // in the test's folder
    QTest::addColumn<QString>("make");  // what is made there: "file", "fifo", "folder", ""
    QTest::addColumn<QString>("shown"); // after the folder and the slash
    QTest::newRow("a FIFO") << "pipe.bin"
                            << "fifo"
                            << "pipe.bin (not a file)";
    QTest::newRow("a folder") << "sub"
                              << "folder"
                              << "sub (not a file)";
    QTest::newRow("gone") << "gone.bin"
                          << ""
                          << "gone.bin (not found)";
    // A tab would start the entry's shortcut text: the rest of the set would not show.
    QTest::newRow("a tab") << "a\tb.bin"
                           << "file"
                           << "a\\x09b.bin";
    QTest::newRow("a line end") << "a\nb.bin"
                                << "file"
                                << "a\\x0ab.bin";
    QTest::newRow("a right-to-left override") << QString::fromUtf8("evil\u202Enib.exe") << "file"
                                              << "evil\\u202enib.exe";
}

void TestPlotActions::recentEntriesShowEachName() {
    QFETCH(QString, name);
    QFETCH(QString, make);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (make == QStringLiteral("file"))
        QVERIFY(QFile::copy(FA, path));
    else if (make == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (make == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(path));
    const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
    QCOMPARE(TRecentMenu::EntryText(0, {path, FA}), "&1 " + folder + shown + ", " + FA);
    // The device every system has is no file either.
    QCOMPARE(TRecentMenu::EntryText(9, {QStringLiteral("/dev/null")}),
             QStringLiteral("10 /dev/null (not a file)"));
}

void TestPlotActions::dialogsStartWhereTheyWereLastUsed() {
    QFile::remove(RecentFilesStore());
    QTemporaryDir plots;
    QTemporaryDir other;
    const QString elsewhere = other.filePath(QStringLiteral("elsewhere.bin"));
    QVERIFY(QFile::copy(FA, elsewhere));
    {
        TFormFixture f({FA});
        Activate(f);
        // A save goes elsewhere than the data folder; an open from another folder.
        QVERIFY(WithFileDialog(
            [&] { QTest::keyClick(f.Form.get(), Qt::Key_S, Qt::ControlModifier); },
            [&](QFileDialog *dialog) { TypeAndAccept(dialog, plots.filePath("one.png")); }));
        QVERIFY(WithFileDialog([&] { ActionsOf(f)->OpenAction->trigger(); },
                               [&](QFileDialog *dialog) { TypeAndAccept(dialog, elsewhere); }));
        QCOMPARE(f.Form->FileListText(), elsewhere);
    }
    // The next window starts its dialogs there, whatever its files are.
    TFormFixture f({FB});
    Activate(f);
    QString saveSuggested;
    QVERIFY(WithFileDialog([&] { QTest::keyClick(f.Form.get(), Qt::Key_S, Qt::ControlModifier); },
                           [&](QFileDialog *dialog) {
                               saveSuggested = dialog->selectedFiles().value(0);
                               dialog->reject();
                           }));
    QCOMPARE(saveSuggested, QDir(plots.path()).filePath(QStringLiteral("b.png")));
    QString openFolder;
    QVERIFY(WithFileDialog([&] { ActionsOf(f)->OpenAction->trigger(); },
                           [&](QFileDialog *dialog) {
                               openFolder = dialog->directory().path();
                               dialog->reject();
                           }));
    QCOMPARE(openFolder, other.path());
    QFile::remove(RecentFilesStore());
}

QTEST_MAIN(TestPlotActions)
#include "tst_plotactions.moc"
