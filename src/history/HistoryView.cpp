/*
 * Builds the History page and keeps the view choice the plot draws: the latest record, one record,
 * or an envelope or change over a span. Choices come from clicks and drags on the chart, from keys
 * filtered from the plot and the chart, and from the player's timer. Each choice goes through
 * setChoice, which calls announce to update the statement label, the chart's marks and the
 * accessible texts, then emits ViewChanged so the window redraws. setHistories fills the chart
 * after a reload that built histories; until then recordCount falls back to the longest file's
 * size. The sector field and a Shift+drag on the plot change the bearings the histories cover and
 * ask for a reload through SectorChanged.
 */
#include "HistoryView.h"

#include "ErrorHandler.h"
#include "HistoryChart.h"
#include "HistoryControls.h"
#include "HistoryCsv.h"
#include "RecordAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString PageTitle = QStringLiteral("History");
const QString PlayText = QStringLiteral("Play");
const QString StopText = QStringLiteral("Stop");
const QString LatestText = QStringLiteral("latest record");
// Records per second of the player, by item of its pace list; then the items that play the whole
// span in a time, whatever its length.
constexpr int Paces[] = {2, 5, 10, 25, 50};
// An index into Paces, so the default is 10 records a second. It also sets the pace list's first
// selection and the timer's first interval.
constexpr int DefaultPace = 2;
struct TSpanPace {
    int Seconds;
    const char *Text;
};
// These items follow the Paces items in the pace list, so item 5 is the first of them.
constexpr TSpanPace SpanPaces[] = {{10, "the whole span in 10 s"},
                                   {30, "the whole span in 30 s"},
                                   {60, "the whole span in 1 min"}};
// The shortest step of a player that plays the whole span in a time: 25 pictures a second.
constexpr int ShortestSpanStep = 40;
// The order matters: envelopeKind reads item 1 as the percentile.
const QString EnvelopeTexts[] = {QStringLiteral("envelope: largest"),
                                 QStringLiteral("envelope: 95th percentile")};

// The seconds the whole span takes at pace item `index`; 0 for a pace in records a second.
int SpanSecondsOf(int index) {
    // For example, with five paces, item 6 gives span 1, which is 30 seconds. Items 0 to 4 give a
    // negative span and so 0.
    const int span = index - int(std::size(Paces));
    return span >= 0 && span < int(std::size(SpanPaces)) ? SpanPaces[span].Seconds : 0;
}

} // namespace

THistoryView::THistoryView(QWidget *plot, QTabWidget *pages, QObject *parent)
    : QObject(parent)
    , FPlot(plot)
    , FPages(pages) {
    setObjectName(QStringLiteral("HistoryView"));
    FPage = new QWidget;
    FPage->setObjectName(QStringLiteral("TabSheetHistory"));
    FChart = new THistoryChart(FPage);
    FChart->setAccessibleName(QStringLiteral("History chart"));
    FPlayButton = new QPushButton(PlayText, FPage);
    FPlayButton->setObjectName(QStringLiteral("ButtonPlay"));
    FPace = new QComboBox(FPage);
    FPace->setObjectName(QStringLiteral("ComboBoxPace"));
    FPace->setAccessibleName(QStringLiteral("Pace"));
    for (const int pace : Paces)
        FPace->addItem(QStringLiteral("%1 records a second").arg(pace));
    for (const TSpanPace &pace : SpanPaces)
        FPace->addItem(QString::fromLatin1(pace.Text));
    // This is set before currentIndexChanged is connected, so pace() does not run for it.
    FPace->setCurrentIndex(DefaultPace);
    FEnvelopeKind = new QComboBox(FPage);
    FEnvelopeKind->setObjectName(QStringLiteral("ComboBoxEnvelope"));
    FEnvelopeKind->setAccessibleName(QStringLiteral("Envelope"));
    FEnvelopeKind->setAccessibleDescription(
        QStringLiteral("per bearing the largest range over the span, or its 95th percentile"));
    for (const QString &text : EnvelopeTexts)
        FEnvelopeKind->addItem(text);
    FSectorField = new QLineEdit(FPage);
    FSectorField->setObjectName(QStringLiteral("EditSector"));
    FSectorField->setAccessibleName(QStringLiteral("Sector"));
    FSectorField->setAccessibleDescription(
        QStringLiteral("the chart's bearings, from–to in degrees such as 90–180; empty for all "
                       "bearings; Shift+drag across the plot sets it too"));
    FSectorField->setPlaceholderText(QStringLiteral("all bearings"));
    FSectorField->setToolTip(FSectorField->accessibleDescription());
    // The pattern lets through only digits, spaces and one dash of either kind, with up to three
    // digits on each side. Whether the text is a sector is decided by SectorOf when editing
    // finishes.
    FSectorField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*\\d{0,3}\\s*[-–]?\\s*\\d{0,3}\\s*")), FSectorField));
    // Wide enough for the placeholder, two spaces and 16 pixels more.
    FSectorField->setMaximumWidth(
        FSectorField->fontMetrics().horizontalAdvance(QStringLiteral("all bearings  ")) + 16);
    connect(FSectorField, &QLineEdit::editingFinished, this, &THistoryView::sectorEdited);
    FStatement = new QLabel(LatestText, FPage);
    FStatement->setObjectName(QStringLiteral("LabelHistoryStatement"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(FPlayButton);
    controls->addWidget(FPace);
    controls->addWidget(FEnvelopeKind);
    controls->addWidget(FSectorField);
    // A stretch of 1 gives the statement the row's spare width, as the chart below takes the
    // page's spare height.
    controls->addWidget(FStatement, 1);
    auto *layout = new QVBoxLayout(FPage);
    layout->addWidget(FChart, 1);
    layout->addLayout(controls);
    FControls = new THistoryControls(FPage, FChart, this);
    layout->addLayout(FControls->row());
    pages->addTab(FPage, PageTitle);
    // Copies the controls' two choices into the chart. It runs once now, so the chart starts with
    // the stored settings, and again on each Changed.
    const auto chosen = [this] {
        FChart->setShowLargest(FControls->showLargest());
        FChart->setInterval(FControls->intervalSeconds());
    };
    chosen();
    // A redraw is asked for only while a choice is drawn. The interval changes the time shown in
    // the plot's statement line, and the latest record shows no time there.
    connect(FControls, &THistoryControls::Changed, this, [this, chosen] {
        chosen();
        announce();
        if (choosing())
            Q_EMIT ViewChanged(); // the plot's statement line tells the time
    });
    connect(FControls->ExportAction, &QAction::triggered, this, &THistoryView::exportCsv);

    // 1000 / 10 = 100 ms, matching the default pace until pace() first runs.
    FPlayer.setInterval(1000 / Paces[DefaultPace]);
    connect(&FPlayer, &QTimer::timeout, this, &THistoryView::tick);
    // A new pace reruns pace(), which also restarts the span clock from the shown record, whether
    // or not the player runs.
    connect(FPace, &QComboBox::currentIndexChanged, this, [this] { pace(); });
    // The kind changes the choice only while an envelope is drawn. Otherwise it is just read the
    // next time an envelope is chosen.
    connect(FEnvelopeKind, &QComboBox::currentIndexChanged, this, [this] {
        if (FChoice.Kind != TViewKind::Envelope)
            return;
        TViewChoice choice = FChoice;
        choice.Envelope = envelopeKind();
        setChoice(choice);
    });
    connect(FPlayButton, &QPushButton::clicked, this, [this] { playing() ? stop() : play(); });
    connect(FChart, &THistoryChart::RecordClicked, this, [this](qint64 index) {
        setChoice({TViewKind::Record, index, index});
    });
    connect(FChart, &THistoryChart::SpanDragged, this, [this](qint64 first, qint64 last) {
        setChoice({TViewKind::Envelope, first, last, false, envelopeKind()});
    });
    // Fires after the switch, so chartWanted sees the new current page. Only a page change with
    // files and no built chart asks for a reload.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (FHaveFiles && !FBuilt && chartWanted())
            Q_EMIT ChartNeeded();
    });
    // FPlot may be null. As a QPointer it also reads null once the plot is deleted, which announce
    // and eventFilter rely on.
    if (FPlot)
        FPlot->installEventFilter(this);
    FChart->installEventFilter(this);
}

// With all bearings, the records go to the history as they are. Otherwise KeepSector fills a
// buffer shared by every copy of the sink and reused for each batch, and addRecords gets the same
// count of records from it. The history is captured by reference, so it must outlive the sink.
TRecordSink THistoryView::SinkFor(TFileHistory &history, const TBearingSector &sector) {
    if (sector.All)
        return [&history](const double *records, qsizetype count) {
            history.addRecords(records, count);
        };
    auto kept = std::make_shared<std::vector<double>>();
    return [&history, sector, kept](const double *records, qsizetype count) {
        KeepSector(records, count, sector, *kept);
        history.addRecords(kept->data(), count);
    };
}

void THistoryView::setSector(const TBearingSector &sector) {
    // The field is rewritten even when the sector is unchanged, so text that was no sector, or
    // named it another way, shows the one in use.
    FSectorField->setText(SectorFieldText(sector));
    if (sector == FSector)
        return;
    FSector = sector;
    FBuilt = false; // the chart of another sector is not this one's
    announce();
    // The window answers SectorChanged with a reload, which builds histories over the new
    // bearings.
    Q_EMIT SectorChanged();
}

void THistoryView::sectorEdited() {
    const auto sector = SectorOf(FSectorField->text());
    // What is not a sector shows the one in use again.
    setSector(sector ? *sector : FSector);
}

// Returns true only for the release that ends a Shift+drag across bearings, which is then eaten;
// presses always pass on to the plot. Only the left button counts.
bool THistoryView::sectorDrag(QEvent *event) {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const double bearing = PlotBearingAt(mouse->position().x(), mouse->position().y(),
                                         FPlot->width(), FPlot->height());
    if (event->type() == QEvent::MouseButtonPress) {
        // Shift must be the only modifier; any other press forgets a started drag.
        if (mouse->modifiers() != Qt::ShiftModifier) {
            FSectorStart.reset();
            return false;
        }
        FSectorStart = bearing;
        return false; // the press still gives the plot the keyboard
    }
    if (!FSectorStart)
        return false;
    const double start = *FSectorStart;
    FSectorStart.reset();
    // Ends in the same whole degree count as a click. For example, 90.2 and 90.8 both floor to 90,
    // so the sector stays.
    if (std::floor(start) == std::floor(bearing))
        return false; // a Shift+click, not a drag across bearings
    setSector(SectorBetween(start, bearing));
    return true;
}

bool THistoryView::chartWanted() const {
    return FPages->currentWidget() == FPage || choosing();
}

// One stamp per name in order, so a list compares element by element with FBuiltFrom.
std::vector<TFileStamp> THistoryView::StampsOf(const QStringList &names) {
    std::vector<TFileStamp> stamps;
    for (const QString &name : names)
        stamps.push_back(FileStampOf(name));
    return stamps;
}

void THistoryView::setHistories(std::vector<TFileHistory> histories, const QStringList &names,
                                const std::vector<QColor> &colours, const QString &units) {
    FHaveFiles = !names.isEmpty();
    std::vector<TFileStamp> stamps = StampsOf(names);
    FFileRecords = 0;
    for (const TFileStamp &stamp : stamps)
        FFileRecords = std::max(FFileRecords, std::max<qint64>(0, stamp.Size) / RecordBytes);
    if (histories.empty()) {
        // The chart is cleared only when it was not built, or when the files' names or stamps
        // differ from those it was built from; otherwise the last chart stays. The units are
        // updated either way.
        if (!FBuilt || names != FBuiltNames || stamps != FBuiltFrom) {
            FChart->setSeries({});
            FBuilt = false;
            FBuiltNames.clear();
            FBuiltFrom.clear();
        }
        FChart->setUnits(units);
        announce();
        return;
    }
    FBuilt = true;
    // Kept for the next reload that builds nothing, to tell whether this chart still fits the
    // files.
    FBuiltNames = names;
    FBuiltFrom = std::move(stamps);
    std::vector<THistorySeries> series;
    for (std::size_t i = 0; i < histories.size(); ++i) {
        // A missing name gives an empty name and a null time; a missing colour gives blue.
        series.push_back(
            {i < std::size_t(names.size()) ? names[qsizetype(i)] : QString(),
             i < colours.size() ? colours[i] : QColor(Qt::blue), std::move(histories[i]),
             i < std::size_t(names.size()) ? QFileInfo(names[qsizetype(i)]).lastModified()
                                           : QDateTime()});
    }
    FChart->setSeries(std::move(series));
    FChart->setUnits(units);
    // End, the envelope and the change of the whole file follow a file that grows; the reload
    // that brought the histories draws the choice next.
    FChoice = FollowedToEnd(FChoice, recordCount());
    announce();
}

TEnvelopeKind THistoryView::envelopeKind() const {
    // Item 1 is the percentile; any other item is the largest.
    return FEnvelopeKind->currentIndex() == 1 ? TEnvelopeKind::Percentile : TEnvelopeKind::Largest;
}

qint64 THistoryView::recordCount() const {
    // Without a built chart, the count comes from the longest file's size, so stepping and playing
    // work before the chart exists.
    return FBuilt ? FChart->recordCount() : FFileRecords;
}

// Each file maps the choice's ends into its own record count with IndexInFile; the span's records
// times RecordBytes are added up. For example, ends mapped to 10 and 19 give 10 records. Files
// with no records add nothing, and any other kind of choice reads none.
qint64 THistoryView::envelopeBytes(const std::vector<TPolarRecord> &records) const {
    if (FChoice.Kind != TViewKind::Envelope)
        return 0;
    qint64 bytes = 0;
    for (const TPolarRecord &record : records) {
        const qint64 count = RecordCountOf(record.FileName);
        if (count > 0)
            bytes += (IndexInFile(FChoice.Last, count) - IndexInFile(FChoice.First, count) + 1) *
                     RecordBytes;
    }
    return bytes;
}

void THistoryView::setChoice(const TViewChoice &choice) {
    // An equal choice, such as a repeated click on the same record, gives no redraw.
    if (choice == FChoice)
        return;
    FChoice = choice;
    announce();
    Q_EMIT ViewChanged();
}

std::optional<qint64> THistoryView::chosenRecord() const {
    if (FChoice.Kind == TViewKind::Latest)
        return std::nullopt;
    // A drag may go either way, so a span starts at the smaller end.
    return std::min(FChoice.First, FChoice.Last);
}

void THistoryView::reset() {
    // announce still runs, so the label and the chart's marks go back to the latest record.
    FChoice = {};
    announce();
}

void THistoryView::apply(std::vector<TPolarRecord> &records, TPlotOptions &options,
                         const QString &units, const TReadProgress &progress) {
    // FEnvelopes is kept between calls for ApplyView. Only the first statement line gets the
    // estimated time.
    ApplyView(FChoice, records, options, units, &FEnvelopes, progress);
    if (!options.StatementLines.isEmpty())
        options.StatementLines.first() = timed(options.StatementLines.first());
}

QString THistoryView::timed(const QString &statement) const {
    // The time comes from the chart's axis clock over the choice's ends. An empty statement or an
    // empty time leaves the statement as it is.
    const QString time = SpanTimeText(FChart->scene().axisClock(), FChoice.First, FChoice.Last);
    return statement.isEmpty() || time.isEmpty() ? statement
                                                 : statement + QStringLiteral(", ") + time;
}

void THistoryView::exportCsv() {
    QStringList files;
    QStringList names;
    for (const THistorySeries &one : FChart->series()) {
        files.append(one.Name);
        names.append(QFileInfo(one.Name).fileName());
    }
    if (files.isEmpty())
        return;
    const QFileInfo first(files.first());
    QString name = QFileDialog::getSaveFileName(
        FPage, tr("Export numbers as CSV"),
        first.dir().filePath(first.completeBaseName() + QStringLiteral(".csv")),
        tr("CSV files (*.csv)"));
    if (name.isEmpty())
        return;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    // The sum of the inputs' sizes, the same measure as the bytes WriteHistoryCsv reports. The
    // dialog then counts in thousandths: 250 of 1000 bytes shows 250. The max with 1 keeps empty
    // files from dividing by zero.
    qint64 total = 0;
    for (const QString &file : files)
        total += QFileInfo(file).size();
    QProgressDialog progress(tr("Exporting the numbers…"), tr("Cancel"), 0, 1000, FPage);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only if the export runs past half a second.
    progress.setMinimumDuration(500);
    RunHandler(FPage->window(), [&] {
        // A cancel is caught here, so it ends the export quietly; any other exception leaves the
        // lambda for RunHandler.
        try {
            WriteHistoryCsv(name, files, names, FControls->intervalSeconds(), [&](qint64 done) {
                progress.setValue(int(1000 * done / std::max<qint64>(1, total)));
                // The write runs on this thread, so events are processed here to keep the dialog
                // and its Cancel button responsive.
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            });
        } catch (const TReadCancelled &) {
        }
    });
}

void THistoryView::announce() {
    // An empty statement stands for the latest record, and the label then says so.
    const QString statement = timed(ViewStatement(FChoice, recordCount()));
    const QString said = statement.isEmpty() ? LatestText : statement;
    FStatement->setText(said);
    // No mark for the latest; a single record for a record; the ordered ends for an envelope or a
    // change.
    if (FChoice.Kind == TViewKind::Latest)
        FChart->setMarked(std::nullopt, std::nullopt);
    else if (FChoice.Kind == TViewKind::Record)
        FChart->setMarked(FChoice.First, FChoice.First);
    else
        FChart->setMarked(std::min(FChoice.First, FChoice.Last),
                          std::max(FChoice.First, FChoice.Last));
    // The accessible name changes with it, which a screen reader announces.
    FChart->setAccessibleDescription(
        FSector.All
            ? said
            : said + QStringLiteral("; chart of bearings %1").arg(SectorFieldText(FSector)));
    // The plot's accessible name carries the statement only when there is one, and is left alone
    // once the plot is gone.
    if (FPlot) {
        const QString name = QStringLiteral("Polar plot");
        FPlot->setAccessibleName(statement.isEmpty() ? name
                                                     : name + QStringLiteral(": ") + statement);
    }
}

void THistoryView::step(qint64 delta) {
    const qint64 count = recordCount();
    if (count == 0)
        return;
    // Starts from the last record for the latest, from the record itself for a record, and from a
    // span's Last otherwise. The result is always a single record.
    const qint64 from = FChoice.Kind == TViewKind::Latest   ? count - 1
                        : FChoice.Kind == TViewKind::Record ? FChoice.First
                                                            : FChoice.Last;
    // With 100 records, step(10) from record 95 gives 99. No records means no step at all.
    const qint64 to = std::clamp<qint64>(from + delta, 0, count - 1);
    setChoice({TViewKind::Record, to, to});
}

bool THistoryView::stepKey(int key) {
    const qint64 count = recordCount();
    // At least 1: 25 records give 2, and 5 records give 1.
    const qint64 tenth = std::max<qint64>(1, count / 10);
    switch (key) {
    case Qt::Key_Left:
        step(-1);
        return true;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_PageUp:
        step(-tenth);
        return true;
    case Qt::Key_PageDown:
        step(tenth);
        return true;
    case Qt::Key_Home:
        if (count > 0)
            setChoice({TViewKind::Record, 0, 0});
        return true;
    case Qt::Key_End:
        // End, E and C set the fourth field to true, which setHistories' FollowedToEnd uses to
        // follow a file that grows.
        if (count > 0)
            setChoice({TViewKind::Record, count - 1, count - 1, true});
        return true;
    case Qt::Key_E:
        if (count > 0)
            setChoice({TViewKind::Envelope, 0, count - 1, true, envelopeKind()});
        return true;
    case Qt::Key_C:
        if (count > 0)
            setChoice({TViewKind::Change, 0, count - 1, true});
        return true;
    case Qt::Key_P:
        play();
        return true;
    case Qt::Key_Escape:
        // Escape passes on when nothing is chosen. Every other key handled here is eaten even when
        // it changes nothing.
        if (!choosing())
            return false;
        setChoice({});
        return true;
    default:
        return false;
    }
}

bool THistoryView::eventFilter(QObject *watched, QEvent *event) {
    // While playing, play has installed this filter on the whole application, so any key press or
    // mouse press anywhere only stops the player.
    if (playing()) {
        // Any key or click stops the player, and does nothing else.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            stop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    // A sector drag comes first, so a Shift+release that sets a sector is not also taken as a key
    // or click.
    if (watched == FPlot && sectorDrag(event))
        return true;
    if (event->type() == QEvent::KeyPress && (watched == FPlot || watched == FChart)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad arrows carry KeypadModifier and step like the main arrows. Any other modifier, as
        // in Shift+Left, passes the key on.
        if (key->modifiers() & ~(Qt::KeypadModifier))
            return QObject::eventFilter(watched, event);
        if (stepKey(key->key()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

void THistoryView::play() {
    const qint64 count = recordCount();
    if (count == 0)
        return;
    // From the start unless a record before the last is shown.
    if (FChoice.Kind != TViewKind::Record || FChoice.First >= count - 1)
        setChoice({TViewKind::Record, 0, 0});
    FPlayButton->setText(StopText);
    // The application-wide filter is what lets any key or click anywhere stop the player; stop
    // removes it.
    qApp->installEventFilter(this);
    pace();
    FPlayer.start();
}

void THistoryView::pace() {
    // An item's span seconds decide the mode: 0 steps one record per tick at the item's records a
    // second.
    const int index = FPace->currentIndex();
    const int seconds = SpanSecondsOf(index);
    FSpanSeconds = seconds;
    // The span's clock starts again from where the player is.
    FPlayFrom = FChoice.Kind == TViewKind::Record ? FChoice.First : 0;
    FPlayClock.start();
    if (seconds == 0) {
        // Items 0 to 4 give 500, 200, 100, 40 and 20 ms. The clamp keeps the index within Paces.
        FPlayer.setInterval(1000 / Paces[std::clamp(index, 0, int(std::size(Paces)) - 1)]);
        return;
    }
    // At least 1, so a single record does not divide by zero.
    const qint64 steps = std::max<qint64>(1, recordCount() - 1);
    // 30 s over 301 records gives 30000 / 300 = 100 ms. With 10001 records it would be 3 ms,
    // raised to 40, and tick then skips records to keep to the time.
    FPlayer.setInterval(int(std::clamp<qint64>(seconds * 1000 / steps, ShortestSpanStep, 1000)));
}

void THistoryView::stop() {
    FPlayer.stop();
    qApp->removeEventFilter(this);
    FPlayButton->setText(PlayText);
}

void THistoryView::tick() {
    const qint64 count = recordCount();
    // Stops when the choice has left a record, for example after a click on the chart, or has
    // reached the last record.
    if (FChoice.Kind != TViewKind::Record || FChoice.First + 1 >= count) {
        stop();
        return;
    }
    if (FSpanSeconds > 0) {
        // The clock decides the record, and the step is at least 1. From record 0 with a 30 s span
        // and 301 records, 15000 ms gives due 150.
        const qint64 due =
            PlayedRecord(FPlayFrom, FPlayClock.elapsed(), count, FSpanSeconds * 1000);
        step(std::max<qint64>(1, due - FChoice.First));
    } else {
        step(1);
    }
    if (FChoice.First + 1 >= count)
        stop(); // stops at the end
}

// No records give 0, and a zero span jumps to the last record. The result stays between from and
// the last record: from 10 with 101 records, 5000 of 10000 ms gives 10 + 50 = 60.
qint64 PlayedRecord(qint64 from, qint64 elapsedMs, qint64 count, qint64 spanMs) {
    if (count <= 0)
        return 0;
    if (spanMs <= 0)
        return count - 1;
    // In long double: a year of records times an hour's milliseconds passes 2^63.
    const long double due = from + (long double)(count - 1) * elapsedMs / spanMs;
    // The conversion drops the fraction, so a record is shown only once it is fully due.
    return std::clamp<qint64>(qint64(due), from, count - 1);
}
