/*
 * Tests the scrolled view that shows a raw listing line by line: the placeholder, line text,
 * scrolling, keys, clicks and drags, copying, reloads, horizontal width, drops, a huge file, the
 * record gutter and the link from the history page. The helpers give each value a traceable
 * origin: Records builds records, Fill writes them to a file and reads it into a TRawListing, and
 * Line and Joined give the text a test expects in the locale's decimal point. TShownView shows a
 * view of fixed size and maps a listing line to the pixel at its middle, so clicks and drags hit
 * known lines. Each test builds its own listing and view, and init clears the clipboard first.
 */
#include "RawDataView.h"

#include "FileAccess.h"
#include "FormFixture.h"
#include "HistoryView.h"
#include "PolarFileReader.h"
#include "PolarImage.h"
#include "RawListing.h"
#include "TestFiles.h"
#include "ValueFormat.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>

namespace {

// A fixed size keeps page counts and geometry the same in every test that shows a view.
constexpr int ViewWidth = 300;
constexpr int ViewHeight = 200;
// The text a view shows with no listing; showsPlaceholderWithoutListing and the placeholder row of
// selectAllAndCopy compare against it.
const QString Placeholder = QStringLiteral("Drag and drop a file to process....");

// Every value tells where it came from: the range of bearing b in record r is r*1000 + b + 0.5,
// the second value is r.
std::vector<TFileRecord> Records(qsizetype count) {
    // Example: record 2, bearing 5 gets range 2 * 1000 + 5 + 0.5 = 2005.5 and second value 2.0,
    // which lists as "005°  2005.5  2.0".
    std::vector<TFileRecord> records(static_cast<size_t>(count));
    for (qsizetype record = 0; record < count; ++record) {
        for (int bearing = 0; bearing < BearingCount; ++bearing) {
            records[size_t(record)].Ranges[size_t(bearing)] =
                double(record) * 1000.0 + bearing + 0.5;
            records[size_t(record)].AuxValues[size_t(bearing)] = double(record);
        }
    }
    return records;
}

// Lists `records` as the reader does, each from a file of its own that stays as long as the
// test program runs (on Windows the listing reads the name again).
void Fill(TRawListing &listing, const std::vector<TFileRecord> &records) {
    // With no records the listing is cleared rather than read, which is how the empty reload row
    // and emptyListingHasNoLines get a listing of zero lines.
    if (records.empty()) {
        listing.clear();
        return;
    }
    // Static, so the files outlive every listing that reads them; the counter gives each call a
    // new name ("listed-1.bin", "listed-2.bin", …), so a later Fill never rewrites a file an
    // earlier listing still names.
    static const TTestFiles files;
    static int count = 0;
    // The reader fills this record as well, but only the listing is used here.
    TPolarRecord record;
    ReadPolarFile(files.write(QStringLiteral("listed-%1.bin").arg(++count), records), record,
                  listing);
}

void Fill(TRawListing &listing, qsizetype records) {
    Fill(listing, Records(records));
}

// The expected line, written with "." and shown with the locale's separator.
QString Line(const char *text) {
    // Every "." becomes the locale's separator, so with a comma "000°  0.5  0.0" becomes "000°
    // 0,5  0,0"; the expected texts use "." only as a decimal point.
    return QString::fromUtf8(text).replace(u'.', LocaleDecimalPoint());
}

QString Joined(const TRawListing &listing, qsizetype first, qsizetype end) {
    QStringList lines;
    for (qsizetype line = first; line < end; ++line)
        lines.append(listing.lineText(line, LocaleDecimalPoint()));
    return lines.join(u'\n');
}

// A shown view of fixed size over `listing`.
struct TShownView {
    // Waits for the window to be exposed, so font metrics, viewport size and page line count are
    // real before a test measures them.
    explicit TShownView(const TRawListing *listing) {
        View.resize(ViewWidth, ViewHeight);
        View.setListing(listing);
        View.show();
        QVERIFY(QTest::qWaitForWindowExposed(&View));
    }
    QPoint lineCentre(qsizetype line) const {
        const int height = View.fontMetrics().lineSpacing();
        const qsizetype row = line - View.firstVisibleLine();
        return {View.viewport()->width() / 2, int(row) * height + height / 2};
    }
    // Clicks go to the viewport, the widget that receives the view's mouse events.
    void click(qsizetype line, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(View.viewport(), Qt::LeftButton, modifiers, lineCentre(line));
    }
    TRawDataView View;
};

// Stands in for the tab control that takes the window's file drops.
class TDropSink : public QWidget {
public:
    // Accepting drops makes this widget the one a drag over its child view is delivered to.
    TDropSink() { setAcceptDrops(true); }
    // Counts of the events it took, read by dropsReachTheParent.
    int DragEnters = 0;
    int Drops = 0;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override {
        ++DragEnters;
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override {
        ++Drops;
        event->acceptProposedAction();
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows its namesake
// fetches with QFETCH.
class TestRawDataView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test, so a copy that puts nothing on the clipboard reads as empty text
    // rather than an earlier test's copy.
    void init() { QGuiApplication::clipboard()->clear(); }
    void showsPlaceholderWithoutListing();
    void listingLines_data();
    void listingLines();
    void emptyListingHasNoLines();
    void scrollingToTheEndShowsTheLastPage();
    void visibleLinesFollowTheScrollBar();
    void keysMoveAndExtend_data();
    void keysMoveAndExtend();
    void selectAllAndCopy_data();
    void selectAllAndCopy();
    void clickAndShiftClickSelectLines();
    void dragSelectsAndScrolls();
    void reloadClampsScrollAndSelection_data();
    void reloadClampsScrollAndSelection();
    void wideLinesScrollHorizontally_data();
    void wideLinesScrollHorizontally();
    void widthIsMeasuredOnceThePageIsShown();
    void copyTakesUpToTheLimit();
    void dropsReachTheParent();
    void everyLineOfAHugeFileIsReachable();
    void gutterMarksRecordStarts();
    void scrollsToTheRecordChosenOnTheHistoryPage();
};

void TestRawDataView::showsPlaceholderWithoutListing() {
    TRawDataView view;
    // With no listing the view holds one line, the default placeholder.
    QCOMPARE(view.lineCount(), 1);
    QCOMPARE(view.text(), Placeholder);
    QCOMPARE(view.lineText(0), Placeholder);

    // Set placeholder lines replace the default and are joined with "\n".
    view.setPlaceholderLines({QStringLiteral("a"), QStringLiteral("b")});
    QCOMPARE(view.text(), QStringLiteral("a\nb"));

    TRawListing listing;
    Fill(listing, 1);
    view.setListing(&listing);
    QCOMPARE(view.lineCount(), BearingCount);
    // Taking the listing away shows the placeholder lines set above again, not the default.
    view.setListing(nullptr);
    QCOMPARE(view.text(), QStringLiteral("a\nb"));
}

void TestRawDataView::listingLines_data() {
    QTest::addColumn<qsizetype>("records");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("text");

    // Rows give the record count, a line index and its text; the bearing is padded to three digits
    // and the second value is the record number.
    QTest::newRow("first") << qsizetype(1) << qsizetype(0) << Line("000°  0.5  0.0");
    QTest::newRow("padded bearing") << qsizetype(1) << qsizetype(7) << Line("007°  7.5  0.0");
    QTest::newRow("last of record 0") << qsizetype(3) << qsizetype(359) << Line("359°  359.5  0.0");
    QTest::newRow("first of record 1")
        << qsizetype(3) << qsizetype(360) << Line("000°  1000.5  1.0");
    QTest::newRow("last") << qsizetype(3) << qsizetype(1079) << Line("359°  2359.5  2.0");
    // An index past the end or below zero gives an empty string rather than failing.
    QTest::newRow("past the end") << qsizetype(3) << qsizetype(1080) << QString();
    QTest::newRow("negative") << qsizetype(3) << qsizetype(-1) << QString();
}

void TestRawDataView::listingLines() {
    QFETCH(qsizetype, records);
    QFETCH(qsizetype, line);
    QFETCH(QString, text);

    TRawListing listing;
    Fill(listing, records);
    TRawDataView view;
    view.setListing(&listing);
    QCOMPARE(view.lineCount(), records * BearingCount);
    QCOMPARE(view.lineText(line), text);
}

void TestRawDataView::emptyListingHasNoLines() {
    TRawListing listing;
    // A count of zero clears the listing.
    Fill(listing, 0);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    QCOMPARE(view.lineCount(), 0);
    QCOMPARE(view.text(), QString());
    QVERIFY(view.visibleLines().isEmpty());

    // Selecting, copying and clicking a line that does not exist must leave the empty view with no
    // selection and the clipboard empty.
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QTest::keySequence(&view, QKeySequence::SelectAll);
    QTest::keySequence(&view, QKeySequence::Copy);
    shown.click(3);
    QVERIFY(!view.hasSelection());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestRawDataView::scrollingToTheEndShowsTheLastPage() {
    TRawListing listing;
    Fill(listing, 10000);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;

    const int lineHeight = view.fontMetrics().lineSpacing();
    const qsizetype page = view.pageLineCount();
    // The page count is the number of whole lines the viewport holds: page lines fit, one more
    // does not.
    QVERIFY(page * lineHeight <= view.viewport()->height());
    QVERIFY((page + 1) * lineHeight > view.viewport()->height());

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    const qsizetype count = view.lineCount();
    // 10000 records of 360 lines each.
    QCOMPARE(count, 3600000);
    QCOMPARE(view.currentLine(), count - 1);
    // Ctrl+End puts the last line at the bottom of the last full page.
    QCOMPARE(view.firstVisibleLine(), count - page);

    const QStringList lines = view.visibleLines();
    QCOMPARE(lines.size(), page);
    QCOMPARE(lines.front(), view.lineText(count - page));
    // Record 9999, bearing 359: 9999 * 1000 + 359 + 0.5 = 9999359.5.
    QCOMPARE(lines.back(), Line("359°  9999359.5  9999.0"));

    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view.firstVisibleLine(), 0);
    QCOMPARE(view.visibleLines().front(), Line("000°  0.5  0.0"));
}

void TestRawDataView::visibleLinesFollowTheScrollBar() {
    TRawListing listing;
    Fill(listing, 10000);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;

    // A viewport of exactly ten lines, then one pixel more: the eleventh line shows in part.
    const int lineHeight = view.fontMetrics().lineSpacing();
    // The frame and margins the view keeps around its viewport, so the resize below yields a
    // viewport of exactly ten lines.
    const int around = view.height() - view.viewport()->height();
    view.resize(ViewWidth, around + 10 * lineHeight);
    QCOMPARE(view.viewport()->height(), 10 * lineHeight);

    const qsizetype top = 123456;
    // For this listing the scroll bar's value is the first visible line.
    view.verticalScrollBar()->setValue(int(top));
    QCOMPARE(view.firstVisibleLine(), top);
    QCOMPARE(view.pageLineCount(), 10);
    QStringList lines = view.visibleLines();
    QCOMPARE(lines.size(), 10);
    QCOMPARE(lines.front(), Line("336°  342336.5  342.0"));
    QCOMPARE(lines.back(), Line("345°  342345.5  342.0"));

    // One pixel more leaves the page count at ten whole lines, but an eleventh line shows in part
    // and is listed among the visible lines.
    view.resize(ViewWidth, around + 10 * lineHeight + 1);
    QCOMPARE(view.pageLineCount(), 10);
    lines = view.visibleLines();
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines.back(), Line("346°  342346.5  342.0"));

    // Three lines a wheel step, as in every scrolled view.
    QWheelEvent wheel(shown.lineCentre(top), view.viewport()->mapToGlobal(shown.lineCentre(top)),
                      {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &wheel);
    // A delta of -120 is one notch towards the end, which scrolls by the application's wheel
    // scroll lines.
    QCOMPARE(view.firstVisibleLine(), top + QApplication::wheelScrollLines());
}

void TestRawDataView::keysMoveAndExtend_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<qsizetype>("current");
    QTest::addColumn<qsizetype>("selectionStart");
    QTest::addColumn<qsizetype>("selectionEnd");

    // A modifier alone, so "shift | key" builds a QKeyCombination for the rows.
    const Qt::KeyboardModifier shift = Qt::ShiftModifier;
    using Keys = QList<QKeyCombination>;
    QTest::newRow("down moves the current line") << Keys{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}
                                                 << qsizetype(3) << qsizetype(3) << qsizetype(4);
    QTest::newRow("shift+down extends from the current line")
        << Keys{Qt::Key_Down, shift | Qt::Key_Down, shift | Qt::Key_Down} << qsizetype(3)
        << qsizetype(1) << qsizetype(4);
    QTest::newRow("shift+up extends upwards")
        << Keys{Qt::Key_Down, Qt::Key_Down, shift | Qt::Key_Up, shift | Qt::Key_Up} << qsizetype(0)
        << qsizetype(0) << qsizetype(3);
    QTest::newRow("up stops at the first line")
        << Keys{Qt::Key_Up, Qt::Key_Up} << qsizetype(0) << qsizetype(0) << qsizetype(1);
    // Two records give 720 lines, so the last is 719.
    QTest::newRow("shift+end selects to the last line")
        << Keys{Qt::Key_Down, shift | Qt::Key_End} << qsizetype(719) << qsizetype(1)
        << qsizetype(720);
    QTest::newRow("down stops at the last line")
        << Keys{Qt::Key_End, Qt::Key_Down} << qsizetype(719) << qsizetype(719) << qsizetype(720);
    // An unshifted key collapses the selection to the new current line.
    QTest::newRow("plain key drops the selection")
        << Keys{shift | Qt::Key_End, Qt::Key_Home} << qsizetype(0) << qsizetype(0) << qsizetype(1);
}

void TestRawDataView::keysMoveAndExtend() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(qsizetype, current);
    QFETCH(qsizetype, selectionStart);
    QFETCH(qsizetype, selectionEnd);

    TRawListing listing;
    Fill(listing, 2);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    // Each combination is split into key and modifiers for keyClick.
    for (QKeyCombination key : keys)
        QTest::keyClick(&view, key.key(), key.keyboardModifiers());
    QCOMPARE(view.currentLine(), current);
    QCOMPARE(view.selectionStart(), selectionStart);
    QCOMPARE(view.selectionEnd(), selectionEnd);
    // The current line is always on screen.
    QVERIFY(view.firstVisibleLine() <= current);
    // The current line lies within the page that starts at the first visible line.
    QVERIFY(current < view.firstVisibleLine() + view.pageLineCount());
}

void TestRawDataView::selectAllAndCopy_data() {
    QTest::addColumn<qsizetype>("records"); // -1: no listing, the placeholder

    QTest::newRow("placeholder") << qsizetype(-1);
    QTest::newRow("one record") << qsizetype(1);
    QTest::newRow("three records") << qsizetype(3);
}

void TestRawDataView::selectAllAndCopy() {
    QFETCH(qsizetype, records);

    TRawListing listing;
    // A negative count is Fill'd as zero, and the view is given no listing at all, so it shows the
    // placeholder.
    Fill(listing, std::max<qsizetype>(records, 0));
    TShownView shown(records < 0 ? nullptr : &listing);
    TRawDataView &view = shown.View;
    // Select all on a listing copies every line, records * BearingCount of them.
    const QString expected = records < 0 ? Placeholder : Joined(listing, 0, records * BearingCount);

    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString()); // nothing selected yet

    QTest::keySequence(&view, QKeySequence::SelectAll);
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    // text() is the whole content, the same as a copy of everything.
    QCOMPARE(view.text(), expected);
    QCOMPARE(view.selectionStart(), 0);
    QCOMPARE(view.selectionEnd(), view.lineCount());
}

void TestRawDataView::clickAndShiftClickSelectLines() {
    TRawListing listing;
    Fill(listing, 3);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;

    // A plain click makes the line current and selects it alone, so the copy is that one line.
    shown.click(2);
    QCOMPARE(view.currentLine(), 2);
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), Line("002°  2.5  0.0"));

    shown.click(5, Qt::ShiftModifier);
    QCOMPARE(view.selectedText(), Joined(listing, 2, 6));

    // Extending backwards past the anchor, from a scrolled view.
    shown.click(4);
    view.verticalScrollBar()->setValue(358);
    shown.click(361, Qt::ShiftModifier);
    // The shift-click itself does not scroll the view.
    QCOMPARE(view.firstVisibleLine(), 358);
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), Joined(listing, 4, 362));
    // The copy crosses from record 0 into record 1: bearing 359 of record 0 is followed by
    // bearings 0 and 1 of record 1.
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(Line("359°  359.5  0.0\n"
                                                               "000°  1000.5  1.0\n"
                                                               "001°  1001.5  1.0")));
}

void TestRawDataView::dragSelectsAndScrolls() {
    TRawListing listing;
    Fill(listing, 3);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    view.verticalScrollBar()->setValue(100);

    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, shown.lineCentre(103));
    // Pressing on 103 and moving to 106 selects 103 through 106, end 107.
    QTest::mouseMove(view.viewport(), shown.lineCentre(106));
    QCOMPARE(view.selectionStart(), 103);
    QCOMPARE(view.selectionEnd(), 107);

    // Dragging above the top brings the line above into view.
    QTest::mouseMove(view.viewport(), {10, -2});
    QCOMPARE(view.firstVisibleLine(), 99);
    QCOMPARE(view.selectionStart(), 99);
    QCOMPARE(view.selectionEnd(), 104);
    // The release ends the drag outside the viewport.
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, {10, -2});
}

void TestRawDataView::reloadClampsScrollAndSelection_data() {
    QTest::addColumn<qsizetype>("records");

    QTest::newRow("same file again") << qsizetype(1000);
    QTest::newRow("still past the position") << qsizetype(20);
    QTest::newRow("shorter than the position") << qsizetype(2);
    QTest::newRow("empty") << qsizetype(0);
}

void TestRawDataView::reloadClampsScrollAndSelection() {
    QFETCH(qsizetype, records);

    TRawListing listing;
    Fill(listing, 1000);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    const qsizetype top = 5000;
    view.verticalScrollBar()->setValue(int(top));
    // setSelection takes the first and last line, both included, so selectionEnd reads top + 4.
    view.setSelection(top + 1, top + 3);

    // The same listing object is refilled, and listingChanged tells the view its lines changed.
    Fill(listing, records);
    view.listingChanged();

    const qsizetype count = records * BearingCount;
    const qsizetype page = view.pageLineCount();
    QCOMPARE(view.lineCount(), count);
    // The top line is kept when it still fits, else the last page is shown: 7200 lines keep 5000,
    // 720 lines show 720 - page, no lines show 0.
    QCOMPARE(view.firstVisibleLine(), std::clamp(count - page, qsizetype(0), top));
    if (count > top + 3) {
        // The position is still valid: nothing moves.
        QCOMPARE(view.selectionStart(), top + 1);
        QCOMPARE(view.selectionEnd(), top + 4);
    } else if (count > 0) {
        QCOMPARE(view.selectionStart(), count - 1);
        QCOMPARE(view.selectionEnd(), count);
        QCOMPARE(view.visibleLines().back(), listing.lineText(count - 1, LocaleDecimalPoint()));
    } else {
        QVERIFY(!view.hasSelection());
        QVERIFY(view.visibleLines().isEmpty());
    }
    // A copy takes whatever selection survived the reload.
    QTest::keySequence(&view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             Joined(listing, view.selectionStart(), view.selectionEnd()));
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    // Extending after the reload keeps the current line within the new lines, or at 0 when there
    // are none.
    QVERIFY(view.currentLine() <= std::max<qsizetype>(0, count - 1));
}

void TestRawDataView::wideLinesScrollHorizontally_data() {
    QTest::addColumn<double>("range");
    QTest::addColumn<bool>("scrolls");

    // Rows give a range placed at bearing 5 and whether the widest line exceeds the 300-pixel
    // view, so the horizontal bar gets a range.
    QTest::newRow("usual ranges fit") << 123.4 << false;
    QTest::newRow("1e300 is printed in full") << 1e300 << true;
}

void TestRawDataView::wideLinesScrollHorizontally() {
    QFETCH(double, range);
    QFETCH(bool, scrolls);

    std::vector<TFileRecord> records = Records(1);
    records[0].Ranges[5] = range;
    TRawListing listing;
    Fill(listing, records);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    QScrollBar *bar = view.horizontalScrollBar();
    QCOMPARE(bar->maximum() > 0, scrolls);
    // Right scrolls sideways only when there is width to scroll; Left goes back to 0.
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(bar->value() > 0, scrolls);
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(bar->value(), 0);
}

// On a page that is not shown the lines are measured once it is: a page of a tab control that
// is shown again keeps its size, with no resize to measure them then.
void TestRawDataView::widthIsMeasuredOnceThePageIsShown() {
    std::vector<TFileRecord> records = Records(1);
    records[0].Ranges[5] = 1e300;
    TRawListing listing;
    Fill(listing, records);
    // A stacked widget plays the tab control: the view is a page that is hidden while the listing
    // arrives.
    QStackedWidget pages;
    pages.resize(ViewWidth, ViewHeight);
    auto *shown = new QWidget;
    auto *view = new TRawDataView;
    pages.addWidget(shown);
    pages.addWidget(view);
    pages.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pages));
    // Shown once already, so that showing it again sends no resize.
    pages.setCurrentWidget(view);
    pages.setCurrentWidget(shown);
    // The listing is set while the view's page is hidden.
    view->setListing(&listing);
    pages.setCurrentWidget(view);
    // The wide line is measured once the page shows, without a resize.
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
}

void TestRawDataView::copyTakesUpToTheLimit() {
    // The most lines one copy takes.
    const qsizetype limit = TRawDataView::copyLineLimit();
    QVERIFY(limit >= 300000); // a few hundred thousand lines copy as they always did
    TRawListing listing;
    // Two records beyond limit / BearingCount give more than limit + 1 lines; with a limit of
    // 300000 that is 837 records, 301320 lines.
    Fill(listing, limit / BearingCount + 2);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;

    view.setSelection(1, limit);
    QCOMPARE(ErrorBoxOf([&] { QTest::keySequence(&view, QKeySequence::Copy); }), QString());
    const QString text = QGuiApplication::clipboard()->text();
    // limit lines are joined by limit - 1 newlines.
    QCOMPARE(text.count(u'\n') + 1, limit);
    QVERIFY(text.startsWith(Line("001°  1.5  0.0\n")));
    QVERIFY(text.endsWith(u'\n' + listing.lineText(limit, LocaleDecimalPoint())));

    // A known text on the clipboard shows that a refused copy leaves it untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    view.setSelection(0, limit);
    QCOMPARE(ErrorBoxOf([&] { QTest::keySequence(&view, QKeySequence::Copy); }),
             CopyLimitMessage(limit + 1, limit) + u'.');
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestRawDataView::dropsReachTheParent() {
    // The window delivers a drag to the widget under the cursor that accepts drops, so the view
    // must not be one.
    TDropSink sink;
    // The layout makes the view fill the sink, so the drag point lies over the view.
    auto *layout = new QVBoxLayout(&sink);
    auto *view = new TRawDataView(&sink);
    layout->addWidget(view);
    sink.resize(ViewWidth, ViewHeight);
    sink.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sink));

    QMimeData data;
    data.setText(QStringLiteral("polardata.bin"));
    // The middle of the view's viewport in the sink's coordinates; the events go to the window, so
    // Qt picks the receiving widget itself.
    const QPoint overView = view->viewport()->mapTo(&sink, view->viewport()->rect().center());
    QDragEnterEvent enter(overView, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(sink.windowHandle(), &enter);
    QCOMPARE(sink.DragEnters, 1);
    // The sink, not the view, accepted the drag.
    QVERIFY(enter.isAccepted());

    QDropEvent drop(overView, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(sink.windowHandle(), &drop);
    QCOMPARE(sink.Drops, 1);
}

void TestRawDataView::everyLineOfAHugeFileIsReachable() {
    // 36 GiB of zeros, sparse: 2,415,918,960 lines, more than a scroll bar's int counts.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("huge.bin"));
    // 36 << 30 bytes; the record count below is this size divided by RecordBytes, rounded down,
    // each record giving BearingCount lines.
    constexpr qint64 Size = qint64(36) << 30;
    {
        QFile file(name);
        // Growing an empty file by resize leaves it sparse where the file system allows; without
        // room the test is skipped.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(Size))
            QSKIP("no room for a sparse file of 36 GiB here");
    }
    TRawListing listing;
    // The listing is opened on the file directly and given its record count by hand rather than by
    // reading the records.
    listing.list(OpenRangeFile(name).File, name);
    QVERIFY(listing.isOpen());
    listing.setRecordCount(Size / RecordBytes);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    const qsizetype count = view.lineCount();
    QCOMPARE(count, qsizetype(2415918960));
    const qsizetype page = view.pageLineCount();

    // Ctrl+End reaches the last line, and the bar stands at its end.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.currentLine(), count - 1);
    QCOMPARE(view.firstVisibleLine(), count - page);
    // The zero bytes read as 0.0.
    QCOMPARE(view.visibleLines().back(), Line("359°  0.0  0.0"));
    QScrollBar *bar = view.verticalScrollBar();
    // With more lines than an int holds, the bar still stands at its maximum on the last page.
    QCOMPARE(bar->value(), bar->maximum());
    // Line by line below 2^31 - 1, back and forth.
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(view.currentLine(), count - 2);
    QTest::keyClick(&view, Qt::Key_PageUp);
    // PageUp moves the current line up a page and scrolls so it shows at the top.
    QCOMPARE(view.currentLine(), count - 2 - page);
    QCOMPARE(view.firstVisibleLine(), count - 2 - page);
    QTest::keyClick(&view, Qt::Key_Down);
    // Down within the page moves the current line but does not scroll.
    QCOMPARE(view.firstVisibleLine(), count - 2 - page);
    // The bar reaches all of it: its end is the last page, its middle the middle.
    bar->setValue(bar->maximum() / 2);
    // The bar maps onto the lines in proportion, so its middle lands within two lines of the
    // middle page.
    QVERIFY(std::abs(view.firstVisibleLine() - (count - page) / 2) <= 2);
    bar->setValue(bar->maximum());
    QCOMPARE(view.firstVisibleLine(), count - page);
    bar->setValue(0);
    QCOMPARE(view.firstVisibleLine(), 0);
    // A line picked beyond 2^31 is shown there.
    const qsizetype beyond = qsizetype(2300000000);
    // Scrolling down from the top to a far line brings it in at the bottom of the page.
    view.scrollToLine(beyond);
    QCOMPARE(view.firstVisibleLine() + page - 1, beyond);
}

void TestRawDataView::gutterMarksRecordStarts() {
    TRawListing listing;
    Fill(listing, 3);
    TShownView shown(&listing);
    TRawDataView &view = shown.View;
    // With a listing the gutter has width and sits left of the viewport.
    QVERIFY(view.gutterWidth() > 0);
    auto *gutter = view.findChild<QWidget *>(QStringLiteral("RawDataGutter"));
    QVERIFY(gutter && gutter->isVisible());
    QCOMPARE(gutter->width(), view.gutterWidth());
    QVERIFY(gutter->geometry().right() < view.viewport()->geometry().left());
    QCOMPARE(gutter->accessibleName(), QStringLiteral("Record numbers"));
    // The lines and what a copy takes stay the listing's own.
    QCOMPARE(view.lineText(360), Line("000°  1000.5  1.0"));
    view.setSelection(358, 362);
    QCOMPARE(view.selectedText(), Joined(listing, 358, 363));

    // A record's first line has its number in the gutter; the lines inside it have none.
    const int height = view.fontMetrics().lineSpacing();
    const QColor ground = view.palette().color(QPalette::Window);
    // Counts the gutter's pixels that differ from the window colour in a line's row, leaving out
    // the row's top pixel and the gutter's four rightmost columns.
    const auto inkInRow = [&](qsizetype line) {
        const QImage image = gutter->grab().toImage();
        const qsizetype row = line - view.firstVisibleLine();
        int ink = 0;
        for (int y = int(row) * height + 1; y < int(row + 1) * height; ++y) {
            for (int x = 0; x < image.width() - 4; ++x)
                ink += image.pixelColor(x, y) != ground ? 1 : 0;
        }
        return ink;
    };
    view.scrollToLine(0);
    QVERIFY(inkInRow(0) > 0);
    QCOMPARE(inkInRow(1), 0);
    // Showing record 1 puts its first line, 360, at the top and marks it.
    view.showRecord(1);
    QCOMPARE(view.firstVisibleLine(), qsizetype(360));
    QVERIFY(inkInRow(360) > 0);
    QCOMPARE(inkInRow(361), 0);
    QCOMPARE(view.markedRecord(), qsizetype(1));
    // A record past the listing's end marks its last; none leaves the lines where they are.
    view.showRecord(7);
    QCOMPARE(view.markedRecord(), qsizetype(2));
    QCOMPARE(view.firstVisibleLine(), qsizetype(720));
    view.scrollToLine(0);
    // No record clears the mark to -1 and leaves the view where it was.
    view.showRecord(std::nullopt);
    QCOMPARE(view.markedRecord(), qsizetype(-1));
    QCOMPARE(view.firstVisibleLine(), qsizetype(0));

    // No listing, no gutter: the placeholder is as designed.
    view.setListing(nullptr);
    QCOMPARE(view.gutterWidth(), 0);
    QVERIFY(!gutter->isVisible());
    // With no gutter the viewport starts right after the frame.
    QCOMPARE(view.viewport()->geometry().left(), view.frameWidth());
}

void TestRawDataView::scrollsToTheRecordChosenOnTheHistoryPage() {
    const TTestFiles files;
    // A form over a file of six records, whose raw lines fill the MemoRawData view.
    TFormFixture f({files.write(QStringLiteral("chosen.bin"), Records(6))});
    auto *memo = f.child<TRawDataView>("MemoRawData");
    auto *plot = f.child<TPolarImage>("ImagePolarPlot");
    plot->setFocus();
    // Home then two Rights on the plot leave record 2 chosen on the history page.
    QTest::keyClick(plot, Qt::Key_Home);
    QTest::keyClick(plot, Qt::Key_Right);
    QTest::keyClick(plot, Qt::Key_Right);
    QCOMPARE(f.Form->History()->chosenRecord(), std::optional<qint64>(2));
    QCOMPARE(memo->markedRecord(), qsizetype(2));
    // The raw view follows the choice: record 2 starts at 2 * 360 and is marked.
    QCOMPARE(memo->firstVisibleLine(), qsizetype(2 * 360));
    QCOMPARE(memo->visibleLines().first(), Line("000°  2000.5  2.0"));
    // The latest again: no mark, and the lines stay where they are.
    QTest::keyClick(plot, Qt::Key_Escape);
    QCOMPARE(memo->markedRecord(), qsizetype(-1));
    QCOMPARE(memo->firstVisibleLine(), qsizetype(2 * 360));
}

QTEST_MAIN(TestRawDataView)
#include "tst_rawdataview.moc"
