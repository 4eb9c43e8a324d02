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
    // reload has read them all. The chart costs more than the read itself, so a reload builds it
    // only when it is wanted: while the History page is shown or a choice is drawn. A reload
    // that builds none gives no histories; the chart it had stays while the files are the same
    // (by name, size and modification time), and goes when they change. Showing the History
    // page without its chart asks for a reload (ChartNeeded), which builds it.
    bool chartWanted() const;
    bool chartBuilt() const { return FBuilt; }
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
    void ChartNeeded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stepKey(int key);
    void step(qint64 delta);
    void announce();
    void tick();

    // What a file was when its history was read.
    struct TFileStamp {
        QString Name;
        qint64 Size = -1;
        qint64 Modified = 0; // ms since the epoch
        bool operator==(const TFileStamp &) const = default;
    };
    static std::vector<TFileStamp> StampsOf(const QStringList &names);

    QPointer<QWidget> FPlot;
    QTabWidget *FPages = nullptr;
    QWidget *FPage = nullptr;
    bool FBuilt = false;
    bool FHaveFiles = false;
    std::vector<TFileStamp> FBuiltFrom;
    qint64 FFileRecords = 0; // of the longest file, from its size, while there is no chart
    THistoryChart *FChart = nullptr;
    QPushButton *FPlayButton = nullptr;
    QComboBox *FPace = nullptr;
    QLabel *FStatement = nullptr;
    TViewChoice FChoice;
    TEnvelopeCache FEnvelopes;
    QTimer FPlayer;
};
