/*
 * Offers the Raw Data view's listing to screen readers as a window of at most WindowLines lines,
 * and announces its changes. Most text queries build a fresh TTextWindow from the view: the block
 * holding the current line, where each line starts, and the total length with one newline between
 * lines. Offsets map to listing lines through lineAt() and back through offsetOf(); selection and
 * cursor changes act on the view by whole lines. TRawDataAnnouncer re-reads text, cursor and
 * selection through the accessible interface and sends an event for each that changed.
 */
#include "AccessibleRawData.h"

#include "RawDataView.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace {

// Space between the viewport's left edge and the text, as the view paints it.
constexpr int TextMargin = 2;

// The lines of the window and where each starts; the text is the lines joined with "\n".
struct TTextWindow {
    qsizetype First = 0;
    QStringList Lines;
    std::vector<int> Starts;
    int Length = 0;

    explicit TTextWindow(const TRawDataView &view) {
        const qsizetype count = view.lineCount();
        First = TAccessibleRawDataView::WindowStart(view.currentLine());
        const qsizetype end = std::min(count, First + TAccessibleRawDataView::WindowLines);
        for (qsizetype line = First; line < end; ++line) {
            // A newline is counted before every line but the first: lines "ab" and "cde" give
            // Starts {0, 3} and Length 6.
            if (!Lines.isEmpty())
                ++Length;
            Starts.push_back(Length);
            Lines.append(view.lineText(line));
            Length += int(Lines.back().size());
        }
    }

    qsizetype end() const { return First + Lines.size(); }

    // The window's line (0-based) that holds `offset`; a newline belongs to the line it ends.
    int lineAt(int offset) const {
        const auto after = std::upper_bound(Starts.begin(), Starts.end(), offset);
        return std::max(0, int(after - Starts.begin()) - 1);
    }
    // The offset where the listing's line `line` starts, clamped to the window.
    int offsetOf(qsizetype line) const {
        // Lines before the window give 0 and lines past it Length, so a selection reaching outside
        // is cut to the window.
        if (line <= First)
            return 0;
        if (line >= end())
            return Length;
        return Starts[size_t(line - First)];
    }
    QString text() const { return Lines.join(u'\n'); }
};

} // namespace

TAccessibleRawDataView::TAccessibleRawDataView(QWidget *view)
    : QAccessibleWidget(view, QAccessible::EditableText) {
    Q_ASSERT(qobject_cast<TRawDataView *>(view));
}

TRawDataView *TAccessibleRawDataView::view() const {
    return static_cast<TRawDataView *>(widget());
}

qsizetype TAccessibleRawDataView::WindowStart(qsizetype current) {
    return std::max<qsizetype>(0, current) / WindowLines * WindowLines;
}

void *TAccessibleRawDataView::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TAccessibleRawDataView::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.editable = false;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void TAccessibleRawDataView::selection(int selectionIndex, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    // Both ends are listing lines, reported as the offsets where those lines start in the window.
    const TTextWindow window(*view());
    *startOffset = window.offsetOf(view()->selectionStart());
    *endOffset = window.offsetOf(view()->selectionEnd());
}

int TAccessibleRawDataView::selectionCount() const {
    const TRawDataView *v = view();
    if (!v->hasSelection())
        return 0;
    const qsizetype first = WindowStart(v->currentLine());
    return v->selectionEnd() > first && v->selectionStart() < first + WindowLines ? 1 : 0;
}

void TAccessibleRawDataView::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TAccessibleRawDataView::removeSelection(int selectionIndex) {
    if (selectionIndex == 0)
        view()->clearSelection();
}

void TAccessibleRawDataView::setSelection(int, int startOffset, int endOffset) {
    // Selection is by whole lines: every line the range touches.
    const TTextWindow window(*view());
    if (window.Lines.isEmpty())
        return;
    // The ends may come in either order and are clamped into the window.
    const int from = std::clamp(std::min(startOffset, endOffset), 0, window.Length);
    const int to = std::clamp(std::max(startOffset, endOffset), 0, window.Length);
    const qsizetype last = window.First + window.lineAt(std::max(from, to - 1));
    view()->setSelection(window.First + window.lineAt(from), last);
    view()->scrollToLine(last);
}

int TAccessibleRawDataView::cursorPosition() const {
    const TTextWindow window(*view());
    return window.offsetOf(view()->currentLine());
}

void TAccessibleRawDataView::setCursorPosition(int position) {
    const TTextWindow window(*view());
    if (window.Lines.isEmpty())
        return;
    const qsizetype line = window.First + window.lineAt(std::clamp(position, 0, window.Length));
    // The one-line selection puts the current line there; clearing it leaves only the cursor,
    // which cursorPosition() reports at that line's start.
    view()->setSelection(line, line);
    view()->clearSelection();
    view()->scrollToLine(line);
}

QString TAccessibleRawDataView::text(int startOffset, int endOffset) const {
    const QString all = TTextWindow(*view()).text();
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset =
        endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int TAccessibleRawDataView::characterCount() const {
    return TTextWindow(*view()).Length;
}

QRect TAccessibleRawDataView::characterRect(int offset) const {
    const TRawDataView *v = view();
    const TTextWindow window(*v);
    if (window.Lines.isEmpty() || offset < 0 || offset > window.Length)
        return {};
    const int index = window.lineAt(offset);
    const QString &line = window.Lines.at(index);
    // A newline's offset maps to the column past its line's end, whose box gets the average
    // character width.
    const int column = std::min(int(line.size()), offset - window.Starts[size_t(index)]);
    const QFontMetrics metrics = v->fontMetrics();
    const int height = std::max(1, metrics.lineSpacing());
    const qsizetype row = window.First + index - v->firstVisibleLine();
    const int x = TextMargin - v->horizontalScrollBar()->value() +
                  metrics.horizontalAdvance(line.left(column));
    const int width = column < line.size() ? metrics.horizontalAdvance(line.at(column))
                                           : metrics.averageCharWidth();
    const QPoint topLeft = v->viewport()->mapToGlobal(QPoint(x, int(row) * height));
    return QRect(topLeft, QSize(width, height));
}

int TAccessibleRawDataView::offsetAtPoint(const QPoint &point) const {
    const TRawDataView *v = view();
    const TTextWindow window(*v);
    const QPoint local = v->viewport()->mapFromGlobal(point);
    if (window.Lines.isEmpty() || !v->viewport()->rect().contains(local))
        return -1;
    const QFontMetrics metrics = v->fontMetrics();
    const qsizetype line = v->firstVisibleLine() + local.y() / std::max(1, metrics.lineSpacing());
    if (line < window.First || line >= window.end())
        return -1;
    const QString &text = window.Lines.at(line - window.First);
    const int x = local.x() - TextMargin + v->horizontalScrollBar()->value();
    int column = 0;
    // Counts the characters whose right edge lies at or left of x: a point inside character k
    // gives k, one past the line's end gives its end.
    while (column < text.size() && metrics.horizontalAdvance(text.left(column + 1)) <= x)
        ++column;
    return window.Starts[size_t(line - window.First)] + column;
}

void TAccessibleRawDataView::scrollToSubstring(int startIndex, int) {
    const TTextWindow window(*view());
    if (!window.Lines.isEmpty())
        view()->scrollToLine(window.First +
                             window.lineAt(std::clamp(startIndex, 0, window.Length)));
}

QString TAccessibleRawDataView::attributes(int offset, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

// Both signals may move the window or change its text, so either one runs update().
TRawDataAnnouncer::TRawDataAnnouncer(TRawDataView *view)
    : QObject(view)
    , FView(view) {
    connect(view, &TRawDataView::cursorChanged, this, &TRawDataAnnouncer::update);
    connect(view, &TRawDataView::linesChanged, this, &TRawDataAnnouncer::update);
}

void TRawDataAnnouncer::update() {
    if (!QAccessible::isActive()) {
        // Resetting the memory makes the first update after a reader starts listening send the
        // cursor and selection again, and the text unless it is empty.
        FText.clear();
        FCursor = FSelectionStart = FSelectionEnd = -1;
        return;
    }
    // Reads through the interface Qt hands out for the view, as a reader would; without a text
    // interface nothing is sent.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(FView);
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    if (!text)
        return;
    const QString now = text->text(0, text->characterCount());
    if (now != FText) {
        QAccessibleTextUpdateEvent event(FView, 0, FText, now);
        QAccessible::updateAccessibility(&event);
        FText = now;
    }
    const int cursor = text->cursorPosition();
    if (cursor != FCursor) {
        QAccessibleTextCursorEvent event(FView, cursor);
        QAccessible::updateAccessibility(&event);
        FCursor = cursor;
    }
    int start = 0;
    int end = 0;
    if (text->selectionCount() > 0)
        text->selection(0, &start, &end);
    if (start != FSelectionStart || end != FSelectionEnd) {
        QAccessibleTextSelectionEvent event(FView, start, end);
        QAccessible::updateAccessibility(&event);
        FSelectionStart = start;
        FSelectionEnd = end;
    }
}
