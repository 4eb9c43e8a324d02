#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <QString>

class TRawDataView;

// The Raw Data view's text as a screen reader sees it. The view may list tens of millions of
// lines, so the text offered is a window of them: the block of WindowLines lines (one range
// record) that holds the current line, joined with "\n". Offsets count within that window;
// moving the current line into another block moves the window, and the reader is told the text
// changed. Every answer is formatted from the lines it concerns; no copy of the listing is kept.
class TAccessibleRawDataView : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    static constexpr qsizetype WindowLines = 360;

    explicit TAccessibleRawDataView(QWidget *view);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // The window's first line for a view whose current line is `current`.
    static qsizetype WindowStart(qsizetype current);

private:
    TRawDataView *view() const;
};

// Tells a screen reader what changed in the Raw Data view: its text (the window), the cursor and
// the selection. Does nothing while no assistive technology listens.
class TRawDataAnnouncer : public QObject {
    Q_OBJECT

public:
    explicit TRawDataAnnouncer(TRawDataView *view);

private:
    void update();

    TRawDataView *FView;
    QString FText;
    int FCursor = -1;
    int FSelectionStart = -1;
    int FSelectionEnd = -1;
};
