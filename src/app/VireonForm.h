#pragma once

// The main window. How data flows from a file to the screen: every trigger (the first showing, a
// drop, either drop-down list, the units box, a resize of the plot page) calls ProcessFileList with
// the file set's text form. The reload re-reads every file from disk into FPolarRecords (the last
// file read also fills FRawListing, which MemoRawData lists from), takes the set's largest range,
// then renders a fresh bitmap into ImagePolarPlot and refills the legend. The mouse readout uses
// the scale and centre the last drawn plot left in FGeometry.

#include "FormFeatures.h"
#include "PlotGeometry.h"
#include "PlotPicture.h"
#include "PolarFileReader.h"
#include "PolarRecord.h"
#include "RawListing.h"
#include "ReloadGate.h"
#include "ReloadProgress.h"
#include "StartupBox.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TAnchorLayout;
class TDropFileTarget;
class TFileHistory;
class THistoryView;
class TPolarImage;
class TRawDataView;
class TRegistryFormInfo;

class TFormVireon : public QWidget {
    Q_OBJECT

public:
    // `arguments` are the command-line arguments after the program path.
    explicit TFormVireon(const QStringList &arguments, QWidget *parent = nullptr);
    ~TFormVireon() override;

    // The reload; errors propagate as exceptions. An empty text does nothing.
    void ProcessFileList(const QString &text);
    void ReadPolarFile(const QString &name, TPolarRecord &record);

    QString FileListText() const;
    const std::vector<TPolarRecord> &PolarRecords() const { return FPolarRecords; }
    const TPlotGeometry &PlotGeometry() const { return FGeometry; }
    QString Units() const { return FUnits; }
    // What the plot on screen was drawn from, for the picture that is copied, saved and printed.
    const TPlotScene &ShownPlot() const { return FShownPlot; }
    THistoryView *History() const { return FHistory; }

    // The first showing applies the saved position first, before the window exists on screen.
    void setVisible(bool visible) override;

    // Event handlers, run through the error handler by the connections.
    void FormShow();
    void DropFileTargetDrop(const QStringList &files);
    void ComboBoxSmoothedChange();
    void CheckBoxUnitsClick();
    void TabSheetPolarPlotResize();
    void ImagePolarPlotMouseMove(int x, int y);
    void ImagePolarPlotMouseLeave();

Q_SIGNALS:
    // A file set was opened by a drop, the Open dialog, a recent entry or the command line.
    void FileSetOpened(const QStringList &files);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void ConnectEvents();
    void FormConstrainedResize();
    bool ReloadFiles(const QString &text); // false when cancelled
    // Reads one listed file; a failure names the file for the error box.
    void ReadListedFile(const QString &name, TPolarRecord &record, TRawListing &listing,
                        const TReadProgress &progress, const TRecordSink &sink = {});
    void DrawPolarPlot(double overallMax);
    void RedrawPlot(); // the plot of the records read, for another choice of the history
    void Guarded(void (TFormVireon::*handler)());
    void Gated(const std::function<void()> &handler);
    void ReloadCurrentState();

    // Controls.
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheetRawData = nullptr;
    TRawDataView *MemoRawData = nullptr;
    QWidget *TabSheetPolarPlot = nullptr;
    TPolarImage *ImagePolarPlot = nullptr;
    QLabel *LabelNote = nullptr;
    std::array<QLabel *, 8> FLegendLabels{}; // LabelBlue .. LabelGrey, by legend slot
    QLabel *LabelSmoothing = nullptr;
    QComboBox *ComboBoxBlocking = nullptr;
    QComboBox *ComboBoxSmoothed = nullptr;
    QCheckBox *CheckBoxUnits = nullptr;
    QLabel *LabelMouse = nullptr;
    QLabel *LabelPosition = nullptr; // above the readout: the ground under the mouse, with a site
    QPushButton *ButtonClose = nullptr;
    TDropFileTarget *DropFileTarget = nullptr;
    TAnchorLayout *FLayout = nullptr;
    TFormFeatures FFeatures; // the plot's actions, the follower, scale, view and site choices
    THistoryView *FHistory = nullptr; // what the plot draws of the records; the History page

    // State.
    QStringList FArguments;
    QStringList FFileList;
    std::vector<TPolarRecord> FPolarRecords;
    TRawListing FRawListing;
    std::unique_ptr<TRegistryFormInfo> FFormInfo;
    QString FUnits = QStringLiteral("nm");
    TPlotGeometry FGeometry;
    TPlotScene FShownPlot;
    bool FShown = false;
    TReloadGate FReloadGate;
    TStartupBox FStartupBox; // one box for a failure of both reloads of the start
};
