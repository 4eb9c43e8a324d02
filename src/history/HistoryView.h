#pragma once

#include "BearingSector.h"
#include "FileHistory.h"
#include "FileStamp.h"
#include "PolarFileReader.h"
#include "PolarPlot.h"
#include "ViewChoice.h"
#include "ViewScene.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class THistoryChart;
class THistoryControls;

// What the plot draws of the files' records, and the History page that charts them. Chosen with
// the mouse on the chart (a click a record, a drag a span) and with the keyboard on the plot and
// the chart: Left/Right one record, Page Up/Page Down a tenth of the file, Home/End the first and
// the last, E the envelope of the whole file, C the change from the first record to the last,
// Escape the latest record again. End, E and C follow a file that grows. Play steps through the
// records at the chosen pace (records a second, or the whole span in a time); an envelope takes
// the largest range per bearing or its 95th percentile, as chosen on the page. Any key or
// click stops the player. Every choice is said in the plot's and the chart's accessible
// description.
//
// The window redraws the plot when ViewChanged is emitted, through its reload's door.
class THistoryView : public QObject {
    Q_OBJECT

public:
    // Adds the History page to `pages` (after the pages it has) and takes the keys of `plot`.
    THistoryView(QWidget *plot, QTabWidget *pages, QObject *parent);

    // Hooks of the reload: the histories are built while each file is read (over the bearings of
    // `sector` only, when it is one), and kept once the reload has read them all. The chart costs
    // more than the read itself, so a reload builds it only when it is wanted: while the History
    // page is shown or a choice is drawn. A reload that builds none gives no histories; the chart
    // it had stays while the files are the same (by name, size and modification time), and goes
    // when they change. Showing the History page without its chart asks for a reload
    // (ChartNeeded), which builds it.
    bool chartWanted() const;
    bool chartBuilt() const { return FBuilt; }
    static TRecordSink SinkFor(TFileHistory &history, const TBearingSector &sector = {});
    void setHistories(std::vector<TFileHistory> histories, const QStringList &names,
                      const std::vector<QColor> &colours, const QString &units);

    const TViewChoice &choice() const { return FChoice; }
    bool choosing() const { return FChoice.Kind != TViewKind::Latest; }
    // The record the choice starts at (from 0): a record's own, a span's first; none for the
    // latest.
    std::optional<qint64> chosenRecord() const;
    void setChoice(const TViewChoice &choice);
    qint64 recordCount() const;
    // The bytes an envelope of the choice reads, for the progress of a long one.
    qint64 envelopeBytes(const std::vector<TPolarRecord> &records) const;

    // Makes the records and options draw the choice (see ApplyView).
    void apply(std::vector<TPolarRecord> &records, TPlotOptions &options, const QString &units,
               const TReadProgress &progress);
    // Goes back to the latest record without asking for a redraw: a cancelled envelope.
    void reset();

    // The bearings the chart's statistics are taken over, chosen in the page's Sector field or by
    // a Shift+drag across bearings on the plot. The histories are built anew by a reload.
    const TBearingSector &sector() const { return FSector; }
    void setSector(const TBearingSector &sector);

    THistoryChart *chart() const { return FChart; }
    QWidget *page() const { return FPage; }
    bool playing() const { return FPlayer.isActive(); }
    void play();
    void stop();

Q_SIGNALS:
    void ViewChanged();
    // The histories must be built again for another sector: the window reloads the files.
    void SectorChanged();
    void ChartNeeded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stepKey(int key);
    bool sectorDrag(QEvent *event);
    void sectorEdited();
    void pace(); // the player's step for the chosen pace, from where it is now
    TEnvelopeKind envelopeKind() const;
    void step(qint64 delta);
    void announce();
    void tick();
    // The statement with the estimated time of the choice, when the interval is known.
    QString timed(const QString &statement) const;
    void exportCsv();

    // What the files were when their histories were read.
    static std::vector<TFileStamp> StampsOf(const QStringList &names);

    QPointer<QWidget> FPlot;
    QTabWidget *FPages = nullptr;
    QWidget *FPage = nullptr;
    bool FBuilt = false;
    bool FHaveFiles = false;
    QStringList FBuiltNames; // the files the chart was built from, and what they were
    std::vector<TFileStamp> FBuiltFrom;
    qint64 FFileRecords = 0; // of the longest file, from its size, while there is no chart
    THistoryChart *FChart = nullptr;
    QPushButton *FPlayButton = nullptr;
    QComboBox *FPace = nullptr;
    QComboBox *FEnvelopeKind = nullptr;
    QLineEdit *FSectorField = nullptr;
    TBearingSector FSector;
    std::optional<double> FSectorStart; // the bearing a Shift+drag on the plot started at
    QLabel *FStatement = nullptr;
    THistoryControls *FControls = nullptr;
    TViewChoice FChoice;
    TEnvelopeCache FEnvelopes;
    QTimer FPlayer;
    // A pace that plays the whole span in a time: its seconds (0 for records a second), and the
    // record and time it counts from.
    int FSpanSeconds = 0;
    qint64 FPlayFrom = 0;
    QElapsedTimer FPlayClock;
};

// The record (from 0) a player that plays all `count` records in `spanMs` shows `elapsedMs` after
// it set off from record `from`: at that pace, whatever the file's length, and never past the last.
qint64 PlayedRecord(qint64 from, qint64 elapsedMs, qint64 count, qint64 spanMs);
