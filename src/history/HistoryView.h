#pragma once

#include "FileHistory.h"
#include "PolarFileReader.h"
#include "PolarPlot.h"
#include "ViewChoice.h"
#include "ViewScene.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class THistoryChart;
class THistoryControls;

// What the plot draws of the files' records, and the History page that charts them. Chosen with
// the mouse on the chart (a click a record, a drag a span) and with the keyboard on the plot and
// the chart: Left/Right one record, Page Up/Page Down a tenth of the file, Home/End the first and
// the last, E the envelope of the whole file, C the change from the first record to the last,
// Escape the latest record again. Play steps through the records at the chosen pace; any key or
// click stops it. Every choice is said in the plot's and the chart's accessible description.
//
// The window redraws the plot when ViewChanged is emitted, through its reload's door.
class THistoryView : public QObject {
    Q_OBJECT

public:
    // Adds the History page to `pages` (after the pages it has) and takes the keys of `plot`.
    THistoryView(QWidget *plot, QTabWidget *pages, QObject *parent);

    // Hooks of the reload: the histories are built while each file is read, and kept once the
    // reload has read them all.
    static TRecordSink SinkFor(TFileHistory &history);
    void setHistories(std::vector<TFileHistory> histories, const QStringList &names,
                      const std::vector<QColor> &colours, const QString &units);

    const TViewChoice &choice() const { return FChoice; }
    bool choosing() const { return FChoice.Kind != TViewKind::Latest; }
    void setChoice(const TViewChoice &choice);
    qint64 recordCount() const;
    // The bytes an envelope of the choice reads, for the progress of a long one.
    qint64 envelopeBytes(const std::vector<TPolarRecord> &records) const;

    // Makes the records and options draw the choice (see ApplyView).
    void apply(std::vector<TPolarRecord> &records, TPlotOptions &options, const QString &units,
               const TReadProgress &progress);
    // Goes back to the latest record without asking for a redraw: a cancelled envelope.
    void reset();

    THistoryChart *chart() const { return FChart; }
    QWidget *page() const { return FPage; }
    bool playing() const { return FPlayer.isActive(); }
    void play();
    void stop();

Q_SIGNALS:
    void ViewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stepKey(int key);
    void step(qint64 delta);
    void announce();
    void tick();
    // The statement with the estimated time of the choice, when the interval is known.
    QString timed(const QString &statement) const;
    void exportCsv();

    QPointer<QWidget> FPlot;
    QWidget *FPage = nullptr;
    THistoryChart *FChart = nullptr;
    QPushButton *FPlayButton = nullptr;
    QComboBox *FPace = nullptr;
    QLabel *FStatement = nullptr;
    THistoryControls *FControls = nullptr;
    TViewChoice FChoice;
    TEnvelopeCache FEnvelopes;
    QTimer FPlayer;
};
