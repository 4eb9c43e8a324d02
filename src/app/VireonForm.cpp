#include "VireonForm.h"

#include "Accessibility.h"
#include "AnchorLayout.h"
#include "DropFileTarget.h"
#include "ErrorHandler.h"
#include "FileList.h"
#include "FirstFileList.h"
#include "FollowReload.h"
#include "FormFeatures.h"
#include "HistoryChoice.h"
#include "HistoryView.h"
#include "Legend.h"
#include "LegendGround.h"
#include "LegendLabel.h"
#include "MouseReadout.h"
#include "OuterMinimum.h"
#include "PageTabOrder.h"
#include "PlotViewControl.h"
#include "PolarImage.h"
#include "PolarPlot.h"
#include "ProgramVersion.h"
#include "RangeExtent.h"
#include "RangeFileError.h"
#include "RawDataView.h"
#include "RegistryFormInfo.h"
#include "ScaleChoices.h"
#include "SessionEnd.h"
#include "SiteChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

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

    FFeatures = MakeFormFeatures(
        this, {this, ImagePolarPlot, MemoRawData, LabelMouse, CheckBoxUnits},
        {[this](const std::function<void()> &handler) { Gated(handler); },
         [this](const QString &text) { ProcessFileList(text); }, [this] { return FileListText(); },
         [this](int x, int y) { ImagePolarPlotMouseMove(x, y); },
         [this] { Guarded(&TFormVireon::RedrawPlot); }, [this] { return FGeometry; },
         [this] { return FUnits; }});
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
    // A session that ends may not wait for the window to close: the placement is kept now.
    KeepOnSessionEnd(this, [this] { FFormInfo->Save(); });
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
        ApplyWhenExposed(this, [this] { FormConstrainedResize(); });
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
    ApplyOuterMinimum(this, DesignMinOuterSize);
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
    LabelPosition->setText(MousePositionText(x, y, FGeometry, FUnits, FFeatures.SiteChoices->Site())
                               .value_or(QString()));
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
    FFeatures.FollowReload->Read(name, [&] {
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
    FFeatures.FollowReload->Reloading(FFileList);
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
    options.Marks = FFeatures.ScaleChoices->Marks(FUnits);
    options.View = FFeatures.PlotView->Drawing();
    FFeatures.SiteChoices->Apply(options, FUnits);

    // Another record or span than the latest is drawn from copies of the records read.
    std::vector<TPolarRecord> chosen;
    std::vector<TPolarRecord> &drawn =
        ChosenRecords(*FHistory, this, FPolarRecords, chosen, options, FUnits);

    TPlotGeometry geometry;
    QImage picture =
        RenderPolarPlot(ImagePolarPlot->width(), ImagePolarPlot->height(), drawn, overallMax,
                        options, geometry, ImagePolarPlot->devicePixelRatioF());
    ImagePolarPlot->setPicture(std::move(picture));
    FGeometry = geometry;
    // Member by member, so that the records are copied into the memory they had (many files
    // make megabytes of them).
    FShownPlot.Records = drawn;
    FShownPlot.OverallMax = overallMax;
    FShownPlot.Options = options;
    FShownPlot.Units = FUnits;
    FShownPlot.PlotSize = ImagePolarPlot->size();
    FShownPlot.ShowLegend = true;
    FShownPlot.Site = FFeatures.SiteChoices->Site();

    ShowLegend(FLegendLabels, FPolarRecords, FFileList, FUnits);
}

void TFormVireon::RedrawPlot() {
    if (!FPolarRecords.empty())
        DrawPolarPlot(SetMaxRange(FPolarRecords));
}
