// The window's controls as designed: names, kinds, texts, colours, positions and anchoring.

#include "AnchorLayout.h"
#include "DesignFont.h"
#include "DropFileTarget.h"
#include "LegendDesign.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "VireonForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The client size the design coordinates below refer to. The window starts at this size, and
// TAnchorLayout is given it together with each control's rectangle.
constexpr QSize DesignClientSize(527, 659);

// Sets the object name that other code finds controls by: the accessibility setup looks them up
// with findChild under these names. It hands the widget back, so creating and naming fit in one
// expression.
template <typename T> T *Named(T *widget, const char *name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QString &caption) {
    return Named(new QLabel(caption, parent), name);
}

} // namespace

void TFormVireon::CreateControls() {
    setObjectName(QStringLiteral("FormVireon"));
    setWindowTitle(QStringLiteral("Vireon - from Kestova"));
    setFont(DesignFont());
    // The window keeps Qt's Window background, the button-face colour of the desktop. (A Button
    // background role would pass ButtonText to every label as its text colour, legend included.)
    resize(DesignClientSize);

    using A = TAnchorLayout;
    FLayout = new TAnchorLayout(this, DesignClientSize);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // The rectangle reads as x, y, width and height in design coordinates. Here 8 + 511 = 519
    // leaves an 8-pixel margin to the 527-wide client edge, and 8 + 531 = 539 leaves room below
    // for the legend and the lists.
    FLayout->add(PageControl1, {8, 8, 511, 531}, A::Left | A::Top | A::Right | A::Bottom);

    // Pages are made inside the tab control, so that their controls have the window's font
    // from the start and are not measured in another one first.
    TabSheetRawData = Named(new QWidget(PageControl1), "TabSheetRawData");
    MemoRawData = Named(new TRawDataView(TabSheetRawData), "MemoRawData");
    MemoRawData->setPlaceholderLines({QStringLiteral("Drag and drop a file to process....")});
    auto *rawLayout = new QVBoxLayout(TabSheetRawData);
    rawLayout->setContentsMargins(0, 0, 0, 0);
    rawLayout->addWidget(MemoRawData);
    PageControl1->addTab(TabSheetRawData, QStringLiteral("Raw Data"));

    TabSheetPolarPlot = Named(new QWidget(PageControl1), "TabSheetPolarPlot");
    PageControl1->addTab(TabSheetPolarPlot, QStringLiteral("Polar Plot"));
    ImagePolarPlot = Named(new TPolarImage(TabSheetPolarPlot), "ImagePolarPlot");
    // A starting size only: the page's resize handler squares the image to the page's smaller side
    // before it reloads and draws.
    ImagePolarPlot->setGeometry(0, 0, 385, 305);
    LabelNote = MakeLabel(TabSheetPolarPlot, "LabelNote",
                          QStringLiteral("Drop a \"polardata.bin\" file for processing."));
    LabelNote->move(152, 208);
    LabelNote->adjustSize();
    PageControl1->setCurrentWidget(TabSheetPolarPlot);

    // Each legend label's WindowText palette colour is the colour of its slot. The reload and
    // DrawPolarPlot read their plot and history colours from these labels.
    FLegendLabels = CreateLegendLabels(this, FLayout);

    LabelSmoothing = MakeLabel(this, "LabelSmoothing", QStringLiteral("Smoothing options"));
    LabelSmoothing->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FLayout->add(LabelSmoothing, {8, 560, 88, 13}, A::Left | A::Bottom, true);

    ComboBoxBlocking = Named(new QComboBox(this), "ComboBoxBlocking");
    ComboBoxBlocking->addItems({QStringLiteral("Unblocked"), QString::fromUtf8("3° blocks"),
                                QString::fromUtf8("5° blocks"), QString::fromUtf8("10° blocks")});
    // Index 1, "3° blocks", is the starting choice. DrawPolarPlot passes the index, not the text,
    // as BlockingIndex, so the order of the items matters.
    ComboBoxBlocking->setCurrentIndex(1);
    FLayout->add(ComboBoxBlocking, {8, 581, 109, 21}, A::Left | A::Bottom);

    ComboBoxSmoothed = Named(new QComboBox(this), "ComboBoxSmoothed");
    ComboBoxSmoothed->addItems(
        {QStringLiteral("(none)"), QStringLiteral("Smoothed"), QStringLiteral("Smoothed more")});
    // The index, not the text, becomes SmoothingIndex, so "(none)" must stay first.
    ComboBoxSmoothed->setCurrentIndex(0);
    FLayout->add(ComboBoxSmoothed, {8, 612, 109, 21}, A::Left | A::Bottom);

    CheckBoxUnits = Named(new QCheckBox(QStringLiteral("nm"), this), "CheckBoxUnits");
    // Ticked means nm: the form's handlers map checked to "nm" and unchecked to "km". Starting
    // ticked matches the "nm" that FUnits starts with.
    CheckBoxUnits->setChecked(true);
    CheckBoxUnits->setToolTip(QStringLiteral("Select nm or km for mouse readout.\n"
                                             "I'cant tell from the file itself."));
    FLayout->add(CheckBoxUnits, {164, 634, 41, 17}, A::Left | A::Bottom);

    LabelMouse = MakeLabel(this, "LabelMouse", QStringLiteral("Mouse: "));
    FLayout->add(LabelMouse, {224, 638, 38, 13}, A::Left | A::Bottom, true);
    LabelPosition = MakeLabel(this, "LabelPosition", QString());
    // Zero width while it is empty; the mouse handler sizes it to its text with adjustSize. At y
    // 620 it sits just above the readout at 638.
    FLayout->add(LabelPosition, {224, 620, 0, 13}, A::Left | A::Bottom, true);

    ButtonClose = Named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    FLayout->add(ButtonClose, {454, 626, 65, 25}, A::Right | A::Bottom);

    // Not added to the layout. The constructor registers it on PageControl1, so drops anywhere on
    // the tabs reach it.
    DropFileTarget = Named(new TDropFileTarget(this), "DropFileTarget");

    // Focus cycles from Close to the tabs, then the smoothing list, the blocking list and the
    // units box. TPageTabOrder in the constructor then moves the lists and the box right after the
    // page tabs.
    setTabOrder(ButtonClose, PageControl1);
    setTabOrder(PageControl1, ComboBoxSmoothed);
    setTabOrder(ComboBoxSmoothed, ComboBoxBlocking);
    setTabOrder(ComboBoxBlocking, CheckBoxUnits);
    ButtonClose->setFocus();
}
