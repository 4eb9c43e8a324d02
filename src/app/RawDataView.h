#pragma once

#include <QAbstractScrollArea>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class QPainter;
class TRawListing;

// The message when a selection of `lines` lines is more than the `limit` that one copy takes.
QString CopyLimitMessage(qsizetype lines, qsizetype limit);

// The read-only text view of the Raw Data page. A range file may list millions of lines, so the
// view keeps no text of its own: it formats only the lines on screen, from the values of the last
// file read (a TRawListing), or shows a few fixed placeholder lines when there is no listing.
// Selection is by whole lines, from the anchor line to the current line. A gutter beside the
// lines of a listing numbers each record at its first line and marks the record chosen on the
// History page; it is no part of the text.
class TRawDataView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit TRawDataView(QWidget *parent = nullptr);

    // Lines shown while there is no listing.
    void setPlaceholderLines(const QStringList &lines);
    QStringList placeholderLines() const { return FPlaceholder; }

    // The listing is not owned and must outlive the view or be replaced first; nullptr shows the
    // placeholder. Another listing starts at the top with nothing selected.
    void setListing(const TRawListing *listing);
    const TRawListing *listing() const { return FListing; }

    // Call after every reload: the listing's lines changed. The scroll position and the selection
    // are kept where they are still valid, so a reloaded file keeps its place.
    void listingChanged();

    qsizetype lineCount() const;
    QString lineText(qsizetype line) const; // empty outside 0..lineCount()-1
    QString text() const;                   // every line, joined with "\n"

    // The top line on screen (any line of any listing can be it, beyond the 2^31 a scroll bar
    // counts as well), the number of lines that fit wholly, and the text of every line at
    // least partly on screen.
    qsizetype firstVisibleLine() const;
    qsizetype pageLineCount() const;
    QStringList visibleLines() const;
    void scrollToLine(qsizetype line); // makes `line` visible, scrolling as little as possible

    // Selected lines are selectionStart() .. selectionEnd()-1; both are equal when none is.
    bool hasSelection() const { return FAnchor >= 0; }
    qsizetype selectionStart() const;
    qsizetype selectionEnd() const;
    qsizetype currentLine() const { return FCurrent; }
    void setSelection(qsizetype anchor, qsizetype current);
    void clearSelection();
    QString selectedText() const;

    // Marks record `record` (from 0; a listing of fewer records marks its last) in the gutter and
    // scrolls its first line to the top; nothing clears the mark and scrolls nowhere.
    void showRecord(std::optional<qsizetype> record);
    qsizetype markedRecord() const; // -1 for none
    // The gutter's width in pixels: 0 without a listing.
    int gutterWidth() const;

    // The most lines copy() puts on the clipboard; a larger selection gives an error box instead.
    static qsizetype copyLineLimit();

public Q_SLOTS:
    void selectAll();
    void copy() const;

Q_SIGNALS:
    // The current line or the selection moved; the lines themselves changed (after a reload).
    void cursorChanged();
    void linesChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int lineHeight() const { return FLineHeight; }
    qsizetype lineAt(int y) const;
    void moveCurrent(qsizetype line, bool extend);
    QString joinedLines(qsizetype first, qsizetype end) const;
    void updateScrollBars();
    qsizetype lastTopLine() const;
    int barValueOf(qsizetype top) const;
    qsizetype topOfBarValue(int value) const;
    void setTopLine(qsizetype line);
    void widenToVisibleLines();
    void resetLayout();
    void layoutGutter();
    void paintGutter(QPainter &painter) const;

    const TRawListing *FListing = nullptr;
    QStringList FPlaceholder;
    QChar FDecimalPoint;
    int FLineHeight = 1;
    int FContentWidth = 0;  // widest line seen since the last change, margins included
    qsizetype FAnchor = -1; // -1: nothing selected
    qsizetype FCurrent = 0;
    qsizetype FTop = 0;       // the first line on screen; the vertical bar follows it
    bool FSettingBar = false; // the view itself is moving the vertical bar
    bool FDragging = false;
    bool FWidenWhenShown = false; // the lines were measured for nothing while hidden
    QWidget *FGutter = nullptr;
    std::optional<qsizetype> FMarked; // the record chosen on the History page
};
