#pragma once

#include <QLabel>
#include <QStringList>

#include <span>
#include <vector>

struct TPolarRecord;

// A legend label: sizes itself to its caption up to the width of a legend column, so it never
// reaches into the next column. A caption that is wider is shown cut short with an ellipsis;
// text() and the accessible name keep all of it, and the hint stays the file's name.
class TLegendLabel : public QLabel {
    Q_OBJECT

public:
    // The design's columns stand 172 pixels apart; a caption leaves at least this many pixels
    // blank before the next one.
    static constexpr int ColumnWidth = 172;
    static constexpr int ColumnGap = 1;

    explicit TLegendLabel(const QString &caption, QWidget *parent = nullptr);

    // The caption as it is painted: the whole of it, or its elided form when it is too wide.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Shows each file's extent in its legend slot and the file's name as the hint; the slots without a
// file say so. `records` are those read of `files`, in their order.
void ShowLegend(std::span<QLabel *const> labels, const std::vector<TPolarRecord> &records,
                const QStringList &files, const QString &units);
