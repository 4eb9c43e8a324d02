#include "PlotActions.h"

#include "DropFileTarget.h"
#include "ErrorHandler.h"
#include "FileList.h"
#include "FocusRing.h"
#include "GisExport.h"
#include "GisFile.h"
#include "PictureFile.h"
#include "PlotPicture.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "RecentMenu.h"
#include "VireonForm.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// SVG where this build writes it; the outlines on the ground for GIS.
const QString GisFilters = QStringLiteral(";;GeoJSON outlines (*.geojson);;KML outlines (*.kml)");
QString PictureFilters() {
    return (SvgAvailable() ? QStringLiteral("PNG image (*.png);;SVG image (*.svg)")
                           : QStringLiteral("PNG image (*.png)")) +
           GisFilters;
}

// The suffix of the type chosen in the Save dialog.
QString FilterSuffix(const QString &filter) {
    for (const char *suffix : {".svg", ".geojson", ".kml"}) {
        if (filter.contains(QLatin1Char('*') + QLatin1String(suffix)))
            return QString::fromLatin1(suffix);
    }
    return QStringLiteral(".png");
}
const QString RangeFileFilters = QStringLiteral("Range files (*.bin);;All files (*)");

// The keyboard's context-menu keys that no platform turns into a context-menu event itself.
bool IsMenuKey(const QKeyEvent &key) {
    return (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier) ||
           (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier);
}

} // namespace

TPlotActions::TPlotActions(TFormVireon *form, TPolarImage *plot)
    : QObject(form)
    , FForm(form)
    , FPlot(plot) {
    OpenAction = MakeAction(tr("&Open…"), QKeySequence::Open, &TPlotActions::Open);
    CopyAction = MakeAction(tr("&Copy plot"), QKeySequence::Copy, &TPlotActions::CopyPlot);
    SaveAction = MakeAction(tr("&Save plot as…"), QKeySequence::Save, &TPlotActions::SavePlotAs);
    PrintAction = MakeAction(tr("&Print…"), QKeySequence::Print, &TPlotActions::Print);
    QuitAction = new QAction(tr("&Quit"), this);
    QuitAction->setShortcuts(QKeySequence::Quit);
    if (QuitAction->shortcuts().isEmpty()) // desktops of the Windows kind name no quit key
        QuitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    CloseAction = new QAction(tr("C&lose"), this);
    CloseAction->setShortcuts(QKeySequence::Close);
    // Both end the program as the Close button does, placement saved.
    connect(QuitAction, &QAction::triggered, form, &QWidget::close);
    connect(CloseAction, &QAction::triggered, form, &QWidget::close);

    // Window-wide shortcuts. Copy plot belongs to the plot alone: its shortcut is live only while
    // the plot is visible, so on the Raw Data page Ctrl+C still copies the selected lines.
    form->addActions({OpenAction, SaveAction, PrintAction, QuitAction, CloseAction});
    plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    plot->addActions({CopyAction, SaveAction, PrintAction, OpenAction});
    Recent = new TRecentMenu(form, RecentFilesStore());
    plot->addAction(Recent->MenuAction);
    connect(form, &TFormVireon::FileSetOpened, Recent, &TRecentMenu::Opened);

    plot->setFocusPolicy(Qt::StrongFocus);
    plot->installEventFilter(this);
    new TFocusRing(plot);
    // A Raw Data view that gets Ctrl+C copies its lines itself.
    for (TRawDataView *view : form->findChildren<TRawDataView *>())
        view->installEventFilter(this);
}

QAction *TPlotActions::MakeAction(const QString &text, QKeySequence::StandardKey key,
                                  void (TPlotActions::*handler)()) {
    auto *action = new QAction(text, this);
    action->setShortcuts(key);
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
    return action;
}

void TPlotActions::Guarded(void (TPlotActions::*handler)()) {
    RunHandler(FForm, [this, handler] { (this->*handler)(); });
}

bool TPlotActions::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<TRawDataView *>(watched) &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        event->accept(); // the key goes to the view, not to Copy plot
        return true;
    }
    if (watched == FPlot && event->type() == QEvent::KeyPress &&
        IsMenuKey(*static_cast<QKeyEvent *>(event))) {
        const QPoint centre = FPlot->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, FPlot->mapToGlobal(centre));
        QCoreApplication::sendEvent(FPlot, &menu);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QImage TPlotActions::Picture() const {
    return PictureImage(FPlot->picture(), FForm->ShownPlot());
}

QString TPlotActions::OpenFolder() const {
    const QString last = Recent->OpenFolder(QString());
    if (!last.isEmpty())
        return last;
    const QStringList files = SplitFileList(FForm->FileListText());
    if (!files.isEmpty() && !files.first().isEmpty()) {
        const QDir folder = QFileInfo(files.first()).absoluteDir();
        if (folder.exists())
            return folder.path();
    }
    return QDir::currentPath();
}

void TPlotActions::Open() {
    const QStringList files = NativeFileNames(QFileDialog::getOpenFileNames(
        FForm, tr("Open range files"), OpenFolder(), RangeFileFilters));
    if (!files.isEmpty())
        Recent->OpenedFrom(QFileInfo(files.first()).absolutePath());
    // Exactly as a drop: the chosen set replaces the current one; none chosen changes nothing.
    FForm->DropFileTargetDrop(files);
}

void TPlotActions::CopyPlot() {
    const QImage picture = Picture();
    if (picture.isNull())
        return;
    // The PNG other programs ask for is encoded once, here, rather than on every request.
    auto *data = new QMimeData;
    data->setImageData(picture);
    data->setData(QStringLiteral("image/png"), EncodePng(picture));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TPlotActions::SavePlot(const QString &fileName) const {
    CheckNotAnInput(fileName, SplitFileList(FForm->FileListText()));
    if (GisFormatOf(fileName))
        SaveGisFile(fileName, FForm->ShownPlot());
    else
        SavePicture(fileName, Picture(), FForm->ShownPlot());
}

void TPlotActions::SavePlotAs() {
    if (FPlot->picture().isNull())
        return;
    const QStringList files = SplitFileList(FForm->FileListText());
    // In the folder last saved to, so that a read-only data folder is not offered again.
    const QString suggested = Recent->SaveName(
        SuggestedPictureName(files.isEmpty() ? QString() : files.first(), QDir::currentPath()));
    QString filter;
    QString name = QFileDialog::getSaveFileName(FForm, tr("Save plot as"), suggested,
                                                PictureFilters(), &filter);
    if (name.isEmpty())
        return;
    // A name without a suffix takes the chosen type's.
    if (QFileInfo(name).suffix().isEmpty())
        name += FilterSuffix(filter);
    SavePlot(name);
    Recent->SavedIn(QFileInfo(name).absolutePath());
}

void TPlotActions::PrintPlot(QPrinter &printer) const {
    // Printed to a PDF file, the document is made in memory and written whole, as the pictures
    // are: a full disk is an error shown to the user, and no empty file is left. (The preview's
    // pages are drawn on the same printer, through an engine of its own.)
    QPaintEngine *engine = printer.paintEngine();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        engine && engine->type() == QPaintEngine::Pdf) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setPdfVersion(printer.pdfVersion());
            writer.setResolution(printer.resolution());
            writer.setPageLayout(printer.pageLayout());
            writer.setTitle(printer.docName());
            writer.setCreator(printer.creator());
            QPainter painter(&writer);
            const QRectF page(QPointF(0, 0),
                              writer.pageLayout().paintRectPixels(writer.resolution()).size());
            PaintPictureFitted(painter, page, FForm->ShownPlot());
        }
        WriteWholeFile(printer.outputFileName(), bytes);
        return;
    }
    QPainter painter(&printer);
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    PaintPictureFitted(painter, page, FForm->ShownPlot());
}

void TPlotActions::Print() {
    if (FPlot->picture().isNull())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, FForm);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        RunHandler(FForm, [this, target] { PrintPlot(*target); });
    });
    preview.exec();
}
