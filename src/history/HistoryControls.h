#pragma once

#include "RegistryInteger.h"

#include <QObject>
#include <QtGlobal>

class QAction;
class QComboBox;
class QLayout;
class QSpinBox;
class QWidget;

// The History page's own choices, each kept in the program's settings key as an integer:
// "Show largest range" ("HistoryLargest", 1 on, 0 off by default), an action of the chart's
// context menu and a button on the page; and how often the writer appends a record ("One record
// every N seconds/minutes/hours", "HistoryInterval" in seconds, 0 for not known, the default),
// from which the records' times are estimated. "Export numbers as CSV…" is in the chart's menu
// too.
class THistoryControls : public QObject {
    Q_OBJECT

public:
    // Makes the controls on `page`; `chart` gets the context menu.
    THistoryControls(QWidget *page, QWidget *chart, QObject *parent);
    ~THistoryControls() override;
    Q_DISABLE_COPY_MOVE(THistoryControls)

    // The row of controls, for the page's layout.
    QLayout *row() const { return FRow; }
    bool showLargest() const;
    qint64 intervalSeconds() const;
    void setIntervalSeconds(qint64 seconds);

    QAction *LargestAction = nullptr;
    QAction *ExportAction = nullptr;

Q_SIGNALS:
    void Changed();

private:
    void intervalEdited();

    QLayout *FRow = nullptr;
    QSpinBox *FInterval = nullptr;
    QComboBox *FIntervalUnit = nullptr;
    TRegistryInteger FLargest;
    TRegistryInteger FIntervalSetting;
};
