#include "VireonForm.h"

#include "Accessibility.h"
#include "AnchorLayout.h"
#include "DropFileTarget.h"
#include "ErrorHandler.h"
#include "FileList.h"
#include "FirstFileList.h"
#include "FollowReload.h"
#include "Geodesy.h"
#include "HistoryView.h"
#include "Legend.h"
#include "LegendGround.h"
#include "MouseReadout.h"
#include "NameHint.h"
#include "PageTabOrder.h"
#include "PlotActions.h"
#include "PlotViewControl.h"
#include "PolarFileReader.h"
#include "PolarImage.h"
#include "PolarPlot.h"
#include "ProgramVersion.h"
#include "RangeExtent.h"
#include "RangeFileError.h"
#include "RawDataView.h"
#include "RegistryFormInfo.h"
#include "ReloadProgress.h"
#include "ScaleChoices.h"
#include "SiteChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

namespace {
constexpr int MinOuterWidth = 543;
constexpr int MinOuterHeight = 624;

qint64 TotalFileSize(const QStringList &names) {
    qint64 total = 0;
    for (const QString &name : names) {
        const QFileInfo info(name);
        if (!name.isEmpty() && info.isFile())
            total += info.size();
    }
    return total;
}
} // namespace

TFormVireon::TFormVireon(const QStringList &arguments, QWidget *parent)
    : QWidget(parent)
    , FArguments(arguments) {
    InstallAccessibleFactory();
    CreateControls();
    MemoRawData->setListing(nullptr);

    // FormCreate: the whole tab control takes drops, the caption gets the version, and the saved
    // placement is read with the design values as defaults.
    DropFileTarget->Register(PageControl1);
    setWindowTitle(windowTitle() + QStringLiteral(" - V") + ProgramFileVersion());
    FFormInfo = std::make_unique<TRegistryFormInfo>(this);

    TabSheetPolarPlot->installEventFilter(this);
    ConnectEvents();

    // The plot takes focus (after the tab control), so its context menu opens by keyboard too.
    FPlotActions = new TPlotActions(this, ImagePolarPlot);
    // The follower reloads through the same door as every other trigger.
    const auto door = [this](const QString &text, const std::function<bool()> &showError) {
        Gated([&] {
            try {
                ProcessFileList(text);
            } catch (...) {
                if (showError())
                    throw;
            }
        });
    };
    // After the plot's actions.
    FFollowReload = new TFollowReload(this, ImagePolarPlot, MemoRawData, door,
                                      {[this] { return FileListText(); },
                                       [this](int x, int y) { ImagePolarPlotMouseMove(x, y); }});
    // Redrawn as every other choice of the window redraws it: a reload of the set.
    FScaleChoices =
        new TScaleChoices(this, ImagePolarPlot, [this] { ProcessFileList(FileListText()); });
    FPlotView = new TPlotViewControl(ImagePolarPlot, LabelMouse,
                                     {[this] { return FGeometry; },
                                      [this] { Guarded(&TFormVireon::RedrawPlot); },
                                      [this] { return FUnits; }});
    FSiteChoices = new TSiteChoices(this, ImagePolarPlot, CheckBoxUnits,
                                    [this] { Guarded(&TFormVireon::RedrawPlot); });
    FPlotView->GroundLength = [this](QPointF from, QPointF to) -> std::optional<QString> {
        if (const auto site = FSiteChoices->Site())
            return PlotLineGroundText(*site, from.x(), from.y(), to.x(), to.y(), FUnits);
        return std::nullopt;
    };
    FHistory = new THistoryView(ImagePolarPlot, PageControl1, this);
    connect(FHistory, &THistoryView::ViewChanged, this,
            [this] { Guarded(&TFormVireon::RedrawPlot); });
    connect(FHistory, &THistoryView::ViewChanged, MemoRawData,
            [this] { MemoRawData->showRecord(FHistory->chosenRecord()); });
    // Another sector, or the chart wanted where it was not built: the files are read again.
    for (const auto signal : {&THistoryView::SectorChanged, &THistoryView::ChartNeeded})
        connect(FHistory, signal, this,
                [this] { Gated([this] { ProcessFileList(FileListText()); }); });
    new TLegendGround(this, {FLegendLabels.begin(), FLegendLabels.end()});
    // The pages' controls (the plot, the History page's) stand right after the page tabs.
    new TPageTabOrder(PageControl1, {ComboBoxSmoothed, ComboBoxBlocking, CheckBoxUnits});
    InstallAccessibility(this);
}

TFormVireon::~TFormVireon() {
    // FormDestroy: withdraw the drop target, then save the placement.
    DropFileTarget->Unregister();
    FFormInfo.reset();
}

void TFormVireon::ConnectEvents() {
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    connect(CheckBoxUnits, &QCheckBox::toggled, this,
            [this] { Guarded(&TFormVireon::CheckBoxUnitsClick); });
    connect(ComboBoxSmoothed, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(&TFormVireon::ComboBoxSmoothedChange); });
    connect(ComboBoxBlocking, &QComboBox::currentIndexChanged, this,
            [this] { Guarded(&TFormVireon::ComboBoxSmoothedChange); });
    connect(DropFileTarget, &TDropFileTarget::Drop, this,
            [this](const QStringList &files) { Gated([&] { DropFileTargetDrop(files); }); });
    connect(ImagePolarPlot, &TPolarImage::MouseMove, this, &TFormVireon::ImagePolarPlotMouseMove);
    connect(ImagePolarPlot, &TPolarImage::MouseLeave, this, &TFormVireon::ImagePolarPlotMouseLeave);
#ifndef QT_NO_SESSIONMANAGER
    // A session that ends may not wait for the window to close: the placement is kept now.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { FFormInfo->Save(); });
    connect(qGuiApp, &QGuiApplication::saveStateRequest, this, [this] { FFormInfo->Save(); });
#endif
}

void TFormVireon::Guarded(void (TFormVireon::*handler)()) {
    Gated([this, handler] { (this->*handler)(); });
}

// Every handler that reloads goes through the gate: none runs inside the error box (or other
// event loop) of another, and what came in meanwhile is made up for by one reload afterwards.
void TFormVireon::Gated(const std::function<void()> &handler) {
    FReloadGate.Request([this, &handler] { RunHandler(this, handler); },
                        [this] { RunHandler(this, [this] { ReloadCurrentState(); }); });
}

void TFormVireon::ReloadCurrentState() {
    // Closed while the box was open (a signal, the session's end): nothing left to show.
    if (!isVisible())
        return;
    FUnits = CheckBoxUnits->isChecked() ? QStringLiteral("nm") : QStringLiteral("km");
    TabSheetPolarPlotResize();
}

void TFormVireon::setVisible(bool visible) {
    // FormShow's first step, taken before the window is created: moved then, it places the
    // outer frame. The minimum is applied first, so that no resize while the window is being
    // shown turns the position back into the client area's.
    if (visible && !FShown) {
        FormConstrainedResize();
        FFormInfo->RestorePosition();
    }
    QWidget::setVisible(visible);
}

void TFormVireon::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    FormConstrainedResize();
    if (!event->spontaneous() && !FShown) {
        FShown = true;
        Guarded(&TFormVireon::FormShow);
    }
}

void TFormVireon::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    FormConstrainedResize();
}

void TFormVireon::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // The window manager's frame becomes known when it places the window.
    FormConstrainedResize();
}

bool TFormVireon::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TabSheetPolarPlot && event->type() == QEvent::Resize)
        Guarded(&TFormVireon::TabSheetPolarPlotResize);
    return QWidget::eventFilter(watched, event);
}

void TFormVireon::FormConstrainedResize() {
    // The minimum is for the outer size; the frame is known only once the window is mapped. A
    // window held at the client minimum before then follows to the outer one.
    const QSize frame = frameGeometry().size() - size();
    const QSize before = minimumSize();
    const QSize minimum(MinOuterWidth - frame.width(), MinOuterHeight - frame.height());
    if (minimum != before) {
        setMinimumSize(minimum);
        if (isVisible() && !isMaximized() && !isFullScreen() &&
            minimum.boundedTo(before) == minimum)
            resize(width() == before.width() ? minimum.width() : width(),
                   height() == before.height() ? minimum.height() : height());
    }
    // Growing to the minimum while the window is being shown sends no resize event: place the
    // controls for the size it has now.
    FLayout->apply();
}

void TFormVireon::FormShow() {
    // The saved position is already applied: see setVisible.
    FGeometry.CentreX = 0;
    FGeometry.CentreY = 0;
    FUnits = QStringLiteral("nm");
    // The first reload waits until the window is on screen, so that an error box about a bad
    // file stands over the window rather than before it.
    const QString text = FirstFileListText(FArguments, QDir::currentPath());
    if (!FArguments.isEmpty() && text == ::FileListText(FArguments)) // not the developer's list
        Q_EMIT FileSetOpened(FArguments);
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            Gated([&] { FStartupBox.RunShowing([&] { ProcessFileList(text); }, FFileList); });
        },
        Qt::QueuedConnection);
}

void TFormVireon::DropFileTargetDrop(const QStringList &files) {
    if (files.isEmpty())
        return;
    Q_EMIT FileSetOpened(files);
    // The reload replaces the list with these names, unless it is cancelled.
    ProcessFileList(::FileListText(files));
}

void TFormVireon::ComboBoxSmoothedChange() {
    ProcessFileList(FileListText());
}

void TFormVireon::CheckBoxUnitsClick() {
    FUnits = CheckBoxUnits->isChecked() ? QStringLiteral("nm") : QStringLiteral("km");
    ProcessFileList(FileListText());
}

void TFormVireon::TabSheetPolarPlotResize() {
    const QSize page = TabSheetPolarPlot->size();
    const int side = std::min(page.width(), page.height());
    ImagePolarPlot->resize(side, side);
    FStartupBox.RunResize([this] { ProcessFileList(FileListText()); }, FFileList);
}

void TFormVireon::ImagePolarPlotMouseMove(int x, int y) {
    if (const auto text = MouseReadoutText(x, y, FGeometry, FUnits)) {
        LabelMouse->setText(*text);
        LabelMouse->adjustSize();
    }
    LabelPosition->setText(
        MousePositionText(x, y, FGeometry, FUnits, FSiteChoices->Site()).value_or(QString()));
    LabelPosition->adjustSize();
}

void TFormVireon::ImagePolarPlotMouseLeave() {
    LabelMouse->setText(QString(MouseLeftText));
    LabelMouse->adjustSize();
    LabelPosition->clear();
}

QString TFormVireon::FileListText() const {
    return ::FileListText(FFileList);
}

void TFormVireon::ReadPolarFile(const QString &name, TPolarRecord &record) {
    ReadListedFile(name, record, FRawListing, {});
}

void TFormVireon::ReadListedFile(const QString &name, TPolarRecord &record, TRawListing &listing,
                                 const TReadProgress &progress, const TRecordSink &sink) {
    FFollowReload->Read(name, [&] {
        try {
            ::ReadPolarFile(name, record, listing, progress, sink);
        } catch (TRangeFileError &error) {
            error.setFileName(name); // so the box tells which of the files failed
            throw;
        }
    });
}

void TFormVireon::ProcessFileList(const QString &text) {
    if (FReloadGate.Defer(text))
        return;
    {
        const TReloadGate::TReading reading(FReloadGate);
        if (!ReloadFiles(text)) {
            FReloadGate.DropDeferred();
            return;
        }
    }
    if (const QString next = FReloadGate.TakeDeferred(); !next.isEmpty())
        ProcessFileList(next);
}

bool TFormVireon::ReloadFiles(const QString &text) {
    if (text.isEmpty())
        return true;
    const QStringList earlierList = FFileList;
    FFileList = SplitFileList(text);
    if (FFileList.isEmpty())
        return true;
    FFollowReload->Reloading(FFileList);
    FStartupBox.Reloading();
    const bool noteShown = !LabelNote->isHidden();
    LabelNote->hide();

    // Read into new records and a new listing; what is shown changes only once they are read.
    // A cancelled reload leaves everything as it was; a failed one keeps what it read.
    const QStringList names = FFileList;
    std::vector<TPolarRecord> records = FPolarRecords;
    records.resize(size_t(names.size()));
    TRawListing listing;
    std::vector<TFileHistory> histories(FHistory->chartWanted() ? std::size_t(names.size()) : 0);
    const auto keep = [&] {
        FPolarRecords = std::move(records);
        std::vector<QColor> colours;
        for (qsizetype i = 0; i < names.size(); ++i)
            colours.push_back(FLegendLabels[std::size_t(LegendSlotFor(i))]->palette().color(
                QPalette::WindowText));
        FHistory->setHistories(std::move(histories), names, colours, FUnits);
        if (listing.generation() != 0) {
            FRawListing = std::move(listing);
            MemoRawData->setListing(&FRawListing);
        }
    };
    try {
        TReloadProgress progress(this, TotalFileSize(names));
        for (qsizetype i = 0; i < names.size(); ++i) {
            TPolarRecord &record = records[size_t(i)];
            ReadListedFile(names[i], record, listing, progress.fileProgress(),
                           histories.empty() ? TRecordSink()
                                             : THistoryView::SinkFor(histories[std::size_t(i)],
                                                                     FHistory->sector()));
            progress.fileDone(QFileInfo(names[i]).size());
        }
    } catch (const TReadCancelled &) {
        FFileList = earlierList;
        LabelNote->setVisible(noteShown);
        return false;
    } catch (...) {
        keep();
        throw;
    }
    keep();
    DrawPolarPlot(SetMaxRange(FPolarRecords));
    return true;
}

void TFormVireon::DrawPolarPlot(double overallMax) {
    TPlotOptions options;
    for (size_t slot = 0; slot < FLegendLabels.size(); ++slot)
        options.SlotColours[slot] = FLegendLabels[slot]->palette().color(QPalette::WindowText);
    options.BlockingIndex = ComboBoxBlocking->currentIndex();
    options.SmoothingIndex = ComboBoxSmoothed->currentIndex();
    options.NameFont = font();
    options.Marks = FScaleChoices->Marks(FUnits);
    options.View = FPlotView->Drawing();
    FSiteChoices->Apply(options, FUnits);

    // Another record or span than the latest is drawn from copies of the records read.
    std::vector<TPolarRecord> chosen;
    std::vector<TPolarRecord> *drawn = &FPolarRecords;
    if (FHistory->choosing()) {
        chosen = FPolarRecords;
        try {
            TReloadProgress progress(this, FHistory->envelopeBytes(chosen));
            FHistory->apply(chosen, options, FUnits, progress.fileProgress());
            drawn = &chosen;
        } catch (const TReadCancelled &) {
            FHistory->reset();
            options.StatementLines.clear();
            options.Underlay = {};
            options.FrameUnderlay = {};
        }
    }

    TPlotGeometry geometry;
    QImage picture =
        RenderPolarPlot(ImagePolarPlot->width(), ImagePolarPlot->height(), *drawn, overallMax,
                        options, geometry, ImagePolarPlot->devicePixelRatioF());
    ImagePolarPlot->setPicture(std::move(picture));
    FGeometry = geometry;
    // Member by member, so that the records are copied into the memory they had (many files
    // make megabytes of them).
    FShownPlot.Records = *drawn;
    FShownPlot.OverallMax = overallMax;
    FShownPlot.Options = options;
    FShownPlot.Units = FUnits;
    FShownPlot.PlotSize = ImagePolarPlot->size();
    FShownPlot.ShowLegend = true;
    FShownPlot.Site = FSiteChoices->Site();

    ResetLegend();
    // From the ninth on every file takes the first slot, which shows the last of them: the
    // ones in between are passed over.
    const size_t count = FPolarRecords.size();
    for (size_t i = 0; i < count; ++i) {
        if (i >= FLegendLabels.size() && i + 1 < count)
            i = count - 1;
        const TPolarRecord &record = FPolarRecords[i];
        QLabel *label = FLegendLabels[size_t(LegendSlotFor(qsizetype(i)))];
        label->setText(LegendCaption(record.MinRange, record.MaxRange, FUnits));
        label->setToolTip(NameHint(FFileList[qsizetype(i)], record.NameState));
        label->adjustSize();
    }
}

void TFormVireon::RedrawPlot() {
    if (!FPolarRecords.empty())
        DrawPolarPlot(SetMaxRange(FPolarRecords));
}

void TFormVireon::ResetLegend() {
    for (QLabel *label : FLegendLabels) {
        label->setText(QString(LegendNoFileCaption));
        label->setToolTip(QString(LegendNoFileHint));
        label->adjustSize();
    }
}
