#include "RawDataView.h"

#include "ErrorHandler.h"
#include "PolarRecord.h"
#include "RawListing.h"
#include "ValueFormat.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace {

// Space between the viewport's left edge and the text, as a plain text control leaves.
constexpr int TextMargin = 2;
// Building more lines than this for the clipboard takes long enough to show a wait cursor.
constexpr qsizetype WaitCursorLines = 100000;
// The most lines one copy puts on the clipboard: about 40 MB of text, which every clipboard
// takes. Beyond it the user is told rather than made to wait for gigabytes.
constexpr qsizetype CopyLineLimit = 1000000;

constexpr qsizetype BarMaximum = std::numeric_limits<int>::max();
// The gutter's space either side of the record numbers, and the width of the chosen record's bar.
constexpr int GutterPadding = 4;
constexpr int MarkWidth = 3;

// The gutter beside the lines, painted by the view.
class TRawDataGutter : public QWidget {
public:
    TRawDataGutter(QWidget *parent, std::function<void(QPainter &)> paint)
        : QWidget(parent)
        , FPaint(std::move(paint)) {
        setObjectName(QStringLiteral("RawDataGutter"));
        setAccessibleName(QStringLiteral("Record numbers"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        FPaint(painter);
    }

private:
    std::function<void(QPainter &)> FPaint;
};

int ToScrollValue(qsizetype value) {
    return int(std::clamp<qsizetype>(value, 0, BarMaximum));
}

} // namespace

QString CopyLimitMessage(qsizetype lines, qsizetype limit) {
    const QLocale locale;
    return TRawDataView::tr("The selection holds %1 lines, too many to copy at once; select at "
                            "most %2 lines")
        .arg(locale.toString(lines), locale.toString(limit));
}

TRawDataView::TRawDataView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , FPlaceholder{QStringLiteral("Drag and drop a file to process....")}
    , FDecimalPoint(LocaleDecimalPoint()) {
    // Files dropped here must reach the tab control, which takes drops for the whole window.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(1);
    FLineHeight = std::max(1, fontMetrics().lineSpacing());
    FGutter = new TRawDataGutter(this, [this](QPainter &painter) { paintGutter(painter); });
    resetLayout();
}

int TRawDataView::gutterWidth() const {
    if (!FListing || FListing->recordCount() == 0)
        return 0;
    const QString widest = QLocale().toString(qlonglong(FListing->recordCount()));
    return fontMetrics().horizontalAdvance(widest) + 2 * GutterPadding + MarkWidth;
}

void TRawDataView::layoutGutter() {
    const int width = gutterWidth();
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
    const QRect port = viewport()->geometry();
    FGutter->setGeometry(port.left() - width, port.top(), width, port.height());
    FGutter->setVisible(width > 0);
    FGutter->update();
}

void TRawDataView::paintGutter(QPainter &painter) const {
    if (!FListing)
        return;
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const int width = FGutter->width();
    painter.fillRect(FGutter->rect(), palette().color(group, QPalette::Window));
    painter.setFont(font());
    const int ascent = fontMetrics().ascent();
    const qsizetype first = firstVisibleLine();
    const qsizetype onScreen = (FGutter->height() + lineHeight() - 1) / lineHeight();
    const qsizetype end = std::min(lineCount(), first + onScreen);
    const qsizetype marked = markedRecord();
    const QLocale locale;
    for (qsizetype line = first; line < end; ++line) {
        const int top = int(line - first) * lineHeight();
        const qsizetype record = line / BearingCount;
        if (record == marked)
            painter.fillRect(width - MarkWidth, top, MarkWidth, lineHeight(),
                             palette().color(group, QPalette::Highlight));
        if (line % BearingCount != 0)
            continue;
        // The record's first line: a rule above it and its number.
        painter.setPen(palette().color(group, QPalette::Mid));
        painter.drawLine(0, top, width - 1, top);
        painter.setPen(palette().color(group, QPalette::WindowText));
        const QString number = locale.toString(qlonglong(record + 1));
        painter.drawText(width - MarkWidth - GutterPadding -
                             fontMetrics().horizontalAdvance(number),
                         top + ascent, number);
    }
}

qsizetype TRawDataView::markedRecord() const {
    if (!FMarked || !FListing || FListing->recordCount() == 0)
        return -1;
    return std::clamp<qsizetype>(*FMarked, 0, FListing->recordCount() - 1);
}

void TRawDataView::showRecord(std::optional<qsizetype> record) {
    FMarked = record;
    const qsizetype marked = markedRecord();
    if (marked >= 0)
        setTopLine(marked * BearingCount);
    FGutter->update();
}

void TRawDataView::setPlaceholderLines(const QStringList &lines) {
    FPlaceholder = lines;
    if (!FListing)
        listingChanged();
}

void TRawDataView::setListing(const TRawListing *listing) {
    if (listing != FListing) {
        FListing = listing;
        clearSelection();
        FCurrent = 0;
        FTop = 0;
        setTopLine(0);
        horizontalScrollBar()->setValue(0);
    }
    listingChanged();
}

void TRawDataView::listingChanged() {
    FDecimalPoint = LocaleDecimalPoint();
    const qsizetype count = lineCount();
    if (count == 0) {
        clearSelection();
        FCurrent = 0;
    } else {
        FCurrent = std::min(FCurrent, count - 1);
        if (FAnchor >= 0)
            FAnchor = std::min(FAnchor, count - 1);
    }
    resetLayout();
    Q_EMIT linesChanged();
}

qsizetype TRawDataView::lineCount() const {
    // Asked of the listing each time, so a paint between a reload and listingChanged() never
    // reads past the values the listing holds now.
    return FListing ? FListing->lineCount() : FPlaceholder.size();
}

QString TRawDataView::lineText(qsizetype line) const {
    if (line < 0 || line >= lineCount())
        return {};
    return FListing ? FListing->lineText(line, FDecimalPoint) : FPlaceholder.at(line);
}

QString TRawDataView::text() const {
    return joinedLines(0, lineCount());
}

qsizetype TRawDataView::firstVisibleLine() const {
    return FTop;
}

qsizetype TRawDataView::lastTopLine() const {
    return std::max<qsizetype>(0, lineCount() - pageLineCount());
}

// The vertical bar counts lines while they fit in its int; a listing of more (a file of 34 GB
// and more) spreads its top lines over the bar's whole range, so every line can still be reached.
int TRawDataView::barValueOf(qsizetype top) const {
    const qsizetype last = lastTopLine();
    if (last <= BarMaximum)
        return ToScrollValue(top);
    return ToScrollValue(
        qsizetype(std::llround(static_cast<long double>(top) * BarMaximum / last)));
}

qsizetype TRawDataView::topOfBarValue(int value) const {
    const qsizetype last = lastTopLine();
    if (last <= BarMaximum)
        return value;
    return std::clamp<qsizetype>(
        qsizetype(std::llround(static_cast<long double>(value) * last / BarMaximum)), 0, last);
}

void TRawDataView::setTopLine(qsizetype line) {
    FTop = std::clamp<qsizetype>(line, 0, lastTopLine());
    FSettingBar = true;
    verticalScrollBar()->setValue(barValueOf(FTop));
    FSettingBar = false;
    widenToVisibleLines();
    viewport()->update();
    FGutter->update();
}

qsizetype TRawDataView::pageLineCount() const {
    return std::max(1, viewport()->height() / lineHeight());
}

QStringList TRawDataView::visibleLines() const {
    const qsizetype first = firstVisibleLine();
    const qsizetype onScreen = (viewport()->height() + lineHeight() - 1) / lineHeight();
    const qsizetype end = std::min(lineCount(), first + onScreen);
    if (FListing)
        FListing->refresh(); // a file cut short since shows its missing lines at once
    QStringList lines;
    lines.reserve(std::max<qsizetype>(0, end - first));
    for (qsizetype line = first; line < end; ++line)
        lines.append(lineText(line));
    return lines;
}

void TRawDataView::scrollToLine(qsizetype line) {
    const qsizetype first = firstVisibleLine();
    if (line < first)
        setTopLine(line);
    else if (line >= first + pageLineCount())
        setTopLine(line - pageLineCount() + 1);
}

qsizetype TRawDataView::selectionStart() const {
    return hasSelection() ? std::min(FAnchor, FCurrent) : 0;
}

qsizetype TRawDataView::selectionEnd() const {
    return hasSelection() ? std::max(FAnchor, FCurrent) + 1 : 0;
}

void TRawDataView::setSelection(qsizetype anchor, qsizetype current) {
    const qsizetype count = lineCount();
    if (count == 0) {
        clearSelection();
        return;
    }
    FAnchor = std::clamp<qsizetype>(anchor, 0, count - 1);
    FCurrent = std::clamp<qsizetype>(current, 0, count - 1);
    viewport()->update();
    Q_EMIT cursorChanged();
}

void TRawDataView::clearSelection() {
    FAnchor = -1;
    viewport()->update();
    Q_EMIT cursorChanged();
}

QString TRawDataView::selectedText() const {
    return joinedLines(selectionStart(), selectionEnd());
}

void TRawDataView::selectAll() {
    if (lineCount() > 0)
        setSelection(0, lineCount() - 1);
}

void TRawDataView::copy() const {
    if (!hasSelection())
        return;
    // The text of millions of lines may not fit in memory although their values did. Copying
    // runs from a key or a menu, so this is an event handler: the failure is shown, and the view
    // carries on, rather than an exception crossing the event loop.
    RunHandler(window(), [this] {
        const qsizetype lines = selectionEnd() - selectionStart();
        if (lines > CopyLineLimit)
            throw std::runtime_error(CopyLimitMessage(lines, CopyLineLimit).toStdString());
        QGuiApplication::clipboard()->setText(selectedText());
    });
}

QString TRawDataView::joinedLines(qsizetype first, qsizetype end) const {
    end = std::min(end, lineCount());
    if (first >= end)
        return {};
    const bool slow = end - first > WaitCursorLines;
    if (slow)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([slow] {
        if (slow)
            QGuiApplication::restoreOverrideCursor();
    });

    // Lines of one listing differ by a few characters at most, so the first one tells the size
    // well enough to build millions of lines without moving the text again and again.
    QString text;
    text.reserve((end - first) * (lineText(first).size() + 1));
    if (FListing)
        FListing->appendLines(text, first, end, FDecimalPoint);
    else
        text = FPlaceholder.mid(first, end - first).join(u'\n');
    return text;
}

qsizetype TRawDataView::lineAt(int y) const {
    // Rounds toward minus infinity, so a drag above the viewport reaches the line above.
    const int offset = y >= 0 ? y / lineHeight() : -((lineHeight() - 1 - y) / lineHeight());
    return firstVisibleLine() + offset;
}

void TRawDataView::moveCurrent(qsizetype line, bool extend) {
    const qsizetype count = lineCount();
    if (count == 0)
        return;
    line = std::clamp<qsizetype>(line, 0, count - 1);
    FAnchor = extend ? (hasSelection() ? FAnchor : FCurrent) : line;
    FCurrent = line;
    scrollToLine(line);
    viewport()->update();
    Q_EMIT cursorChanged();
}

void TRawDataView::updateScrollBars() {
    // The top line stays where it is while it is still a top line.
    FTop = std::clamp<qsizetype>(FTop, 0, lastTopLine());
    QScrollBar *vertical = verticalScrollBar();
    FSettingBar = true;
    vertical->setPageStep(std::max(1, barValueOf(pageLineCount())));
    vertical->setRange(0, barValueOf(lastTopLine()));
    vertical->setValue(barValueOf(FTop));
    FSettingBar = false;
    widenToVisibleLines();
}

void TRawDataView::widenToVisibleLines() {
    // Lines on a page that is not shown are measured once it is: nobody sees its bar before.
    if (!isVisible()) {
        FWidenWhenShown = true;
        return;
    }
    FWidenWhenShown = false;
    // Only ever widens while scrolling, so the horizontal bar does not jump from page to page.
    const QFontMetrics metrics = fontMetrics();
    for (const QString &line : visibleLines())
        FContentWidth = std::max(FContentWidth, metrics.horizontalAdvance(line) + 2 * TextMargin);
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(std::max(1, metrics.averageCharWidth()));
    horizontal->setRange(0, std::max(0, FContentWidth - viewport()->width()));
}

void TRawDataView::resetLayout() {
    FContentWidth = 0;
    layoutGutter();
    updateScrollBars();
    viewport()->update();
}

void TRawDataView::paintEvent(QPaintEvent *) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette::ColorGroup group = !isEnabled()       ? QPalette::Disabled
                                       : isActiveWindow() ? QPalette::Active
                                                          : QPalette::Inactive;
    const QColor textColour = palette().color(group, QPalette::Text);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightedText = palette().color(group, QPalette::HighlightedText);
    const int ascent = fontMetrics().ascent();
    const int x = TextMargin - horizontalScrollBar()->value();
    const int width = viewport()->width();

    const qsizetype first = firstVisibleLine();
    const QStringList lines = visibleLines();
    const qsizetype selStart = selectionStart();
    const qsizetype selEnd = selectionEnd();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype line = first + i;
        const int top = int(i) * lineHeight();
        const bool selected = line >= selStart && line < selEnd;
        if (selected)
            painter.fillRect(0, top, width, lineHeight(), highlight);
        painter.setPen(selected ? highlightedText : textColour);
        painter.drawText(x, top + ascent, lines.at(i));
    }
}

void TRawDataView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutGutter();
    updateScrollBars();
}

void TRawDataView::showEvent(QShowEvent *event) {
    QAbstractScrollArea::showEvent(event);
    if (FWidenWhenShown)
        widenToVisibleLines();
}

void TRawDataView::changeEvent(QEvent *event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        FLineHeight = std::max(1, fontMetrics().lineSpacing());
        resetLayout();
    }
}

void TRawDataView::scrollContentsBy(int, int dy) {
    // The vertical bar counts lines, not pixels, so the viewport is repainted rather than moved.
    // A value set by the user (or anyone but the view) moves the top line to it.
    if (dy != 0 && !FSettingBar)
        FTop = topOfBarValue(verticalScrollBar()->value());
    if (dy != 0)
        widenToVisibleLines();
    viewport()->update();
    FGutter->update();
}

void TRawDataView::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(FCurrent - 1, extend);
        break;
    case Qt::Key_Down:
        moveCurrent(FCurrent + 1, extend);
        break;
    case Qt::Key_PageUp:
        moveCurrent(FCurrent - pageLineCount(), extend);
        break;
    case Qt::Key_PageDown:
        moveCurrent(FCurrent + pageLineCount(), extend);
        break;
    case Qt::Key_Home:
        // Selection is by whole lines, so Home and End go to the first and last line, with or
        // without Ctrl.
        moveCurrent(0, extend);
        break;
    case Qt::Key_End:
        moveCurrent(lineCount() - 1, extend);
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TRawDataView::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    moveCurrent(lineAt(int(event->position().y())), extend);
    FDragging = true;
    event->accept();
}

void TRawDataView::mouseMoveEvent(QMouseEvent *event) {
    if (!FDragging || !event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    moveCurrent(lineAt(int(event->position().y())), true);
    event->accept();
}

void TRawDataView::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    FDragging = false;
    event->accept();
}

void TRawDataView::contextMenuEvent(QContextMenuEvent *event) {
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"));
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(hasSelection());
    connect(copyAction, &QAction::triggered, this, &TRawDataView::copy);
    menu.addSeparator();
    QAction *selectAllAction = menu.addAction(tr("Select &All"));
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(lineCount() > 0);
    connect(selectAllAction, &QAction::triggered, this, &TRawDataView::selectAll);
    menu.exec(event->globalPos());
}

qsizetype TRawDataView::copyLineLimit() {
    return CopyLineLimit;
}
