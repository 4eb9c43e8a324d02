/*
 * Builds the History page's controls: a checkable action for the largest range, shown as a tool
 * button and in the chart's context menu beside the export action, and the record interval as a
 * count plus a unit. Both values live in TRegistryInteger settings that are read at construction
 * and saved together in the destructor. Each edit updates its setting and emits Changed.
 * setIntervalSeconds turns seconds into the widgets' count and unit, and intervalEdited turns them
 * back into seconds.
 */
#include "HistoryControls.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

#include <limits>

namespace {

// The interval's units, by item of its list, in seconds.
constexpr qint64 UnitSeconds[] = {1, 60, 3600};
// This is the spin box's top, and also the bound for a stored value when it is loaded.
constexpr int MostInterval = 9999;

} // namespace

THistoryControls::THistoryControls(QWidget *page, QWidget *chart, QObject *parent)
    : QObject(parent)
    , FLargest(QStringLiteral("HistoryLargest"), 0)
    , FIntervalSetting(QStringLiteral("HistoryInterval"), 0) {
    setObjectName(QStringLiteral("HistoryControls"));
    LargestAction = new QAction(tr("Show largest range"), this);
    LargestAction->setObjectName(QStringLiteral("ActionHistoryLargest"));
    LargestAction->setCheckable(true);
    LargestAction->setIconText(tr("Largest")); // the button's text
    // The action starts from the stored setting, and the tool button follows the action.
    LargestAction->setChecked(FLargest.Value != 0);
    ExportAction = new QAction(tr("Export numbers as CSV…"), this);
    ExportAction->setObjectName(QStringLiteral("ActionHistoryCsv"));

    auto *largest = new QToolButton(page);
    largest->setObjectName(QStringLiteral("ButtonHistoryLargest"));
    largest->setDefaultAction(LargestAction);
    largest->setAccessibleName(tr("Show largest range"));
    largest->setFocusPolicy(Qt::StrongFocus);
    auto *label = new QLabel(tr("One record &every"), page);
    FInterval = new QSpinBox(page);
    FInterval->setObjectName(QStringLiteral("SpinBoxHistoryInterval"));
    FInterval->setAccessibleName(tr("Record interval"));
    FInterval->setAccessibleDescription(tr("How often the writer appends a record; the times "
                                           "of the records are estimated from it"));
    FInterval->setRange(0, MostInterval);
    // An interval of 0 shows this text instead of a number.
    FInterval->setSpecialValueText(tr("(not known)"));
    label->setBuddy(FInterval);
    FIntervalUnit = new QComboBox(page);
    FIntervalUnit->setObjectName(QStringLiteral("ComboBoxHistoryIntervalUnit"));
    FIntervalUnit->setAccessibleName(tr("Record interval unit"));
    FIntervalUnit->addItems({tr("seconds"), tr("minutes"), tr("hours")});
    // Loads the stored interval into the two widgets before their signals are connected.
    setIntervalSeconds(FIntervalSetting.Value);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(FInterval);
    row->addWidget(FIntervalUnit);
    row->addStretch(1);
    row->addWidget(largest);
    // The row has no parent widget yet, and FRow hands it on.
    FRow = row;

    auto *separator = new QAction(this);
    separator->setSeparator(true);
    // Right-clicking the chart lists its actions as a menu.
    chart->setContextMenuPolicy(Qt::ActionsContextMenu);
    chart->addActions({LargestAction, separator, ExportAction});

    connect(LargestAction, &QAction::toggled, this, [this](bool on) {
        FLargest.Value = on ? 1 : 0;
        Q_EMIT Changed();
    });
    connect(FInterval, &QSpinBox::valueChanged, this, &THistoryControls::intervalEdited);
    connect(FIntervalUnit, &QComboBox::currentIndexChanged, this,
            &THistoryControls::intervalEdited);
}

THistoryControls::~THistoryControls() {
    // One write for the two.
    TRegistryInteger::SaveValues({&FLargest, &FIntervalSetting});
}

bool THistoryControls::showLargest() const {
    return LargestAction->isChecked();
}

qint64 THistoryControls::intervalSeconds() const {
    // The max guards against an index of -1, which the list has when no item is current.
    return qint64(FInterval->value()) * UnitSeconds[std::max(0, FIntervalUnit->currentIndex())];
}

void THistoryControls::setIntervalSeconds(qint64 seconds) {
    // In the largest unit that holds it whole; a stored value out of reach is not known.
    int unit = 0;
    // The loop tries hours, then minutes, and falls back to seconds. 7200 is a whole number of
    // hours, so it becomes 2 hours. 90 is neither whole hours nor whole minutes, so it stays 90
    // seconds. Zero and negative values stay in seconds.
    for (int u = int(std::size(UnitSeconds)) - 1; u > 0; --u) {
        if (seconds > 0 && seconds % UnitSeconds[u] == 0) {
            unit = u;
            break;
        }
    }
    const qint64 count = seconds / UnitSeconds[unit];
    // Signals are blocked so that setting the unit and the count does not call intervalEdited
    // twice with a half-set pair. It is called once, afterwards.
    const QSignalBlocker blockUnit(FIntervalUnit);
    const QSignalBlocker blockCount(FInterval);
    FIntervalUnit->setCurrentIndex(unit);
    // A count beyond 9999, such as 10001 seconds, or a negative one is shown as not known.
    FInterval->setValue(count >= 0 && count <= MostInterval ? int(count) : 0);
    intervalEdited();
}

void THistoryControls::intervalEdited() {
    const qint64 seconds = intervalSeconds();
    // The setting holds 32 bits, and a value beyond them is stored as 0.
    FIntervalSetting.Value = seconds <= std::numeric_limits<qint32>::max() ? qint32(seconds) : 0;
    Q_EMIT Changed();
}
