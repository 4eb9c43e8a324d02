#include "HistoryView.h"

#include "HistoryChart.h"
#include "RecordAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString PageTitle = QStringLiteral("History");
const QString PlayText = QStringLiteral("Play");
const QString StopText = QStringLiteral("Stop");
const QString LatestText = QStringLiteral("latest record");
// Records per second of the player, by item of its pace list.
constexpr int Paces[] = {2, 5, 10, 25, 50};
constexpr int DefaultPace = 2;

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
    FPace->setCurrentIndex(DefaultPace);
    FStatement = new QLabel(LatestText, FPage);
    FStatement->setObjectName(QStringLiteral("LabelHistoryStatement"));

    auto *controls = new QHBoxLayout;
    controls->addWidget(FPlayButton);
    controls->addWidget(FPace);
    controls->addWidget(FStatement, 1);
    auto *layout = new QVBoxLayout(FPage);
    layout->addWidget(FChart, 1);
    layout->addLayout(controls);
    pages->addTab(FPage, PageTitle);

    FPlayer.setInterval(1000 / Paces[DefaultPace]);
    connect(&FPlayer, &QTimer::timeout, this, &THistoryView::tick);
    connect(FPace, &QComboBox::currentIndexChanged, this, [this](int index) {
        FPlayer.setInterval(1000 / Paces[std::clamp(index, 0, int(std::size(Paces)) - 1)]);
    });
    connect(FPlayButton, &QPushButton::clicked, this, [this] { playing() ? stop() : play(); });
    connect(FChart, &THistoryChart::RecordClicked, this, [this](qint64 index) {
        setChoice({TViewKind::Record, index, index});
    });
    connect(FChart, &THistoryChart::SpanDragged, this, [this](qint64 first, qint64 last) {
        setChoice({TViewKind::Envelope, first, last});
    });
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (FHaveFiles && !FBuilt && chartWanted())
            Q_EMIT ChartNeeded();
    });
    if (FPlot)
        FPlot->installEventFilter(this);
    FChart->installEventFilter(this);
}

bool THistoryView::chartWanted() const {
    return FPages->currentWidget() == FPage || choosing();
}

std::vector<THistoryView::TFileStamp> THistoryView::StampsOf(const QStringList &names) {
    std::vector<TFileStamp> stamps;
    for (const QString &name : names) {
        const QFileInfo info(name);
        stamps.push_back(
            {name, info.isFile() ? info.size() : -1, info.lastModified().toMSecsSinceEpoch()});
    }
    return stamps;
}

TRecordSink THistoryView::SinkFor(TFileHistory &history) {
    return
        [&history](const double *records, qsizetype count) { history.addRecords(records, count); };
}

void THistoryView::setHistories(std::vector<TFileHistory> histories, const QStringList &names,
                                const std::vector<QColor> &colours, const QString &units) {
    FHaveFiles = !names.isEmpty();
    std::vector<TFileStamp> stamps = StampsOf(names);
    FFileRecords = 0;
    for (const TFileStamp &stamp : stamps)
        FFileRecords = std::max(FFileRecords, std::max<qint64>(0, stamp.Size) / RecordBytes);
    if (histories.empty()) {
        if (!FBuilt || stamps != FBuiltFrom) {
            FChart->setSeries({});
            FBuilt = false;
            FBuiltFrom.clear();
        }
        FChart->setUnits(units);
        announce();
        return;
    }
    FBuilt = true;
    FBuiltFrom = std::move(stamps);
    std::vector<THistorySeries> series;
    for (std::size_t i = 0; i < histories.size(); ++i) {
        series.push_back({i < std::size_t(names.size()) ? names[qsizetype(i)] : QString(),
                          i < colours.size() ? colours[i] : QColor(Qt::blue),
                          std::move(histories[i])});
    }
    FChart->setSeries(std::move(series));
    FChart->setUnits(units);
    announce();
}

qint64 THistoryView::recordCount() const {
    return FBuilt ? FChart->recordCount() : FFileRecords;
}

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
    if (choice == FChoice)
        return;
    FChoice = choice;
    announce();
    Q_EMIT ViewChanged();
}

void THistoryView::reset() {
    FChoice = {};
    announce();
}

void THistoryView::apply(std::vector<TPolarRecord> &records, TPlotOptions &options,
                         const QString &units, const TReadProgress &progress) {
    ApplyView(FChoice, records, options, units, &FEnvelopes, progress);
}

void THistoryView::announce() {
    const QString statement = ViewStatement(FChoice, recordCount());
    const QString said = statement.isEmpty() ? LatestText : statement;
    FStatement->setText(said);
    if (FChoice.Kind == TViewKind::Latest)
        FChart->setMarked(std::nullopt, std::nullopt);
    else if (FChoice.Kind == TViewKind::Record)
        FChart->setMarked(FChoice.First, FChoice.First);
    else
        FChart->setMarked(std::min(FChoice.First, FChoice.Last),
                          std::max(FChoice.First, FChoice.Last));
    // The accessible name changes with it, which a screen reader announces.
    FChart->setAccessibleDescription(said);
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
    const qint64 from = FChoice.Kind == TViewKind::Latest   ? count - 1
                        : FChoice.Kind == TViewKind::Record ? FChoice.First
                                                            : FChoice.Last;
    const qint64 to = std::clamp<qint64>(from + delta, 0, count - 1);
    setChoice({TViewKind::Record, to, to});
}

bool THistoryView::stepKey(int key) {
    const qint64 count = recordCount();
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
        if (count > 0)
            setChoice({TViewKind::Record, count - 1, count - 1});
        return true;
    case Qt::Key_E:
        if (count > 0)
            setChoice({TViewKind::Envelope, 0, count - 1});
        return true;
    case Qt::Key_C:
        if (count > 0)
            setChoice({TViewKind::Change, 0, count - 1});
        return true;
    case Qt::Key_P:
        play();
        return true;
    case Qt::Key_Escape:
        if (!choosing())
            return false;
        setChoice({});
        return true;
    default:
        return false;
    }
}

bool THistoryView::eventFilter(QObject *watched, QEvent *event) {
    if (playing()) {
        // Any key or click stops the player, and does nothing else.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
            stop();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && (watched == FPlot || watched == FChart)) {
        const auto *key = static_cast<QKeyEvent *>(event);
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
    qApp->installEventFilter(this);
    FPlayer.start();
}

void THistoryView::stop() {
    FPlayer.stop();
    qApp->removeEventFilter(this);
    FPlayButton->setText(PlayText);
}

void THistoryView::tick() {
    const qint64 count = recordCount();
    if (FChoice.Kind != TViewKind::Record || FChoice.First + 1 >= count) {
        stop();
        return;
    }
    step(1);
    if (FChoice.First + 1 >= count)
        stop(); // stops at the end
}
