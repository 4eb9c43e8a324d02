#include "VireonForm.h"

#include "Accessibility.h"
#include "AnchorLayout.h"
#include "DropFileTarget.h"
#include "ErrorHandler.h"
#include "FileList.h"
#include "FirstFileList.h"
#include "Legend.h"
#include "LegendGround.h"
#include "MouseReadout.h"
#include "PolarFileReader.h"
#include "PolarImage.h"
#include "PolarPlot.h"
#include "RangeFileError.h"
#include "RawDataView.h"
#include "RegistryFormInfo.h"
#include "Version.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QTabWidget>

namespace {
constexpr int MinOuterWidth = 543;
constexpr int MinOuterHeight = 624;
constexpr double OverallMaxStart = -1000000000.0;
// A reload that reads more than this shows the wait cursor.
constexpr qint64 WaitCursorBytes = 32 * 1024 * 1024;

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
    setWindowTitle(windowTitle() + QStringLiteral(" - V") +
                   QString::fromLatin1(vireon::FileVersion));
    FFormInfo = std::make_unique<TRegistryFormInfo>(this);

    TabSheetPolarPlot->installEventFilter(this);
    ConnectEvents();
    new TLegendGround(this, {FLegendLabels.begin(), FLegendLabels.end()});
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
    connect(DropFileTarget, &TDropFileTarget::Drop, this, [this](const QStringList &files) {
        RunHandler(this, [&] { DropFileTargetDrop(files); });
    });
    connect(ImagePolarPlot, &TPolarImage::MouseMove, this, &TFormVireon::ImagePolarPlotMouseMove);
    connect(ImagePolarPlot, &TPolarImage::MouseLeave, this, &TFormVireon::ImagePolarPlotMouseLeave);
}

void TFormVireon::Guarded(void (TFormVireon::*handler)()) {
    RunHandler(this, [this, handler] { (this->*handler)(); });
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

bool TFormVireon::eventFilter(QObject *watched, QEvent *event) {
    if (watched == TabSheetPolarPlot && event->type() == QEvent::Resize)
        Guarded(&TFormVireon::TabSheetPolarPlotResize);
    return QWidget::eventFilter(watched, event);
}

void TFormVireon::FormConstrainedResize() {
    // The minimum is for the outer size; the frame is known only once the window is mapped.
    const QSize frame = frameGeometry().size() - size();
    setMinimumSize(MinOuterWidth - frame.width(), MinOuterHeight - frame.height());
    // Growing to the minimum while the window is being shown sends no resize event: place the
    // controls for the size it has now.
    FLayout->apply();
}

void TFormVireon::FormShow() {
    FFormInfo->RestorePosition();
    FGeometry.CentreX = 0;
    FGeometry.CentreY = 0;
    FUnits = QStringLiteral("nm");
    // The first reload waits until the window is on screen, so that an error box about a bad
    // file stands over the window rather than before it.
    const QString text = FirstFileListText(FArguments, QDir::currentPath());
    QMetaObject::invokeMethod(
        this, [this, text] { RunHandler(this, [&] { ProcessFileList(text); }); },
        Qt::QueuedConnection);
}

void TFormVireon::DropFileTargetDrop(const QStringList &files) {
    if (files.isEmpty())
        return;
    FFileList = files;
    ProcessFileList(FileListText());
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
    ProcessFileList(FileListText());
}

void TFormVireon::ImagePolarPlotMouseMove(int x, int y) {
    if (const auto text = MouseReadoutText(x, y, FGeometry, FUnits)) {
        LabelMouse->setText(*text);
        LabelMouse->adjustSize();
    }
}

void TFormVireon::ImagePolarPlotMouseLeave() {
    LabelMouse->setText(QString(MouseLeftText));
    LabelMouse->adjustSize();
}

QString TFormVireon::FileListText() const {
    return ::FileListText(FFileList);
}

void TFormVireon::ReadPolarFile(const QString &name, TPolarRecord &record) {
    try {
        ::ReadPolarFile(name, record, FRawListing);
    } catch (TRangeFileError &error) {
        error.setFileName(name); // so the box tells which of the files failed
        throw;
    }
}

void TFormVireon::ProcessFileList(const QString &text) {
    if (text.isEmpty())
        return;
    FFileList = SplitFileList(text);
    if (FFileList.isEmpty())
        return;
    LabelNote->hide();

    const bool slow = TotalFileSize(FFileList) > WaitCursorBytes;
    if (slow)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([slow] {
        if (slow)
            QGuiApplication::restoreOverrideCursor();
    });

    // The Raw Data view is laid out once, after the last file, even when a read fails part-way.
    const quint64 listed = FRawListing.generation();
    const auto showListing = qScopeGuard([this, listed] {
        if (FRawListing.generation() != listed)
            MemoRawData->setListing(&FRawListing);
    });

    FPolarRecords.resize(size_t(FFileList.size()));
    double overallMax = OverallMaxStart;
    for (qsizetype i = 0; i < FFileList.size(); ++i) {
        TPolarRecord &record = FPolarRecords[size_t(i)];
        ReadPolarFile(FFileList[i], record);
        if (overallMax <= record.MaxRange)
            overallMax = record.MaxRange;
    }
    DrawPolarPlot(overallMax);
}

void TFormVireon::DrawPolarPlot(double overallMax) {
    TPlotOptions options;
    for (size_t slot = 0; slot < FLegendLabels.size(); ++slot)
        options.SlotColours[slot] = FLegendLabels[slot]->palette().color(QPalette::WindowText);
    options.BlockingIndex = ComboBoxBlocking->currentIndex();
    options.SmoothingIndex = ComboBoxSmoothed->currentIndex();

    TPlotGeometry geometry;
    QImage picture = RenderPolarPlot(ImagePolarPlot->width(), ImagePolarPlot->height(),
                                     FPolarRecords, overallMax, options, geometry);
    ImagePolarPlot->setPicture(std::move(picture));
    FGeometry = geometry;

    ResetLegend();
    for (size_t i = 0; i < FPolarRecords.size(); ++i) {
        const TPolarRecord &record = FPolarRecords[i];
        QLabel *label = FLegendLabels[size_t(LegendSlotFor(qsizetype(i)))];
        label->setText(LegendCaption(record.MinRange, record.MaxRange, FUnits));
        label->setToolTip(LegendHint(FFileList[qsizetype(i)], record.NameState));
        label->adjustSize();
    }
}

void TFormVireon::ResetLegend() {
    for (QLabel *label : FLegendLabels) {
        label->setText(QString(LegendNoFileCaption));
        label->setToolTip(QString(LegendNoFileHint));
        label->adjustSize();
    }
}
