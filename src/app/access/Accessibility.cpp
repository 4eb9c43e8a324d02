/*
 * Gives the window's controls accessible names and descriptions and keeps them current while the
 * program runs. A factory installed once gives the window, the raw-data view, the plot, the combo
 * boxes and the readout announcer their own interfaces by class name. A watcher, a child of the
 * window found by its object name, describes a legend label again whenever its hint changes. It
 * rebuilds the plot's description lazily: on one queued call after a reload, or earlier when a
 * screen reader asks for it. The mouse readout is announced only when its text really differs.
 */
#include "Accessibility.h"

#include "AccessibleComboBox.h"
#include "AccessibleLegend.h"
#include "AccessibleRawData.h"
#include "FileList.h"
#include "PolarImage.h"
#include "RawDataView.h"
#include "ReadoutAnnouncer.h"
#include "VireonForm.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <vector>

namespace {

// The watcher's object name; the plot's interface searches the window's direct children for it.
const QString WatcherName = QStringLiteral("AccessibilityWatcher");

// The plot's description names every file drawn. A reload changes it once per legend label, so
// it is brought up to date once the reload is over, or as soon as it is asked for.
class TAccessiblePlot : public QAccessibleWidget {
public:
    explicit TAccessiblePlot(QWidget *plot)
        : QAccessibleWidget(plot, QAccessible::Chart) {}

    QString text(QAccessible::Text kind) const override;
};

// Returning null leaves the class to Qt's own interface. The names must match exactly, so a
// subclass of these classes gets no special interface.
QAccessibleInterface *VireonAccessibleFactory(const QString &className, QObject *object) {
    if (!object)
        return nullptr;
    // This is matched before the widget test, so the announcer gets its interface whether or not
    // it is a widget.
    if (className == QLatin1StringView("TReadoutAnnouncer"))
        return new TAccessibleAnnouncement(object);
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1StringView("TFormVireon"))
        return new TAccessibleWindow(widget);
    if (className == QLatin1StringView("TRawDataView"))
        return new TAccessibleRawDataView(widget);
    if (className == QLatin1StringView("TPolarImage"))
        return new TAccessiblePlot(widget);
    // The window's lists are selection-only.
    if (className == QLatin1StringView("QComboBox"))
        return new TAccessibleComboBox(widget);
    return nullptr;
}

// Looks up a control by the name CreateControls gave it. Debug builds assert that it exists;
// release builds hand back null when it is missing.
template <typename T = QWidget> T *Control(TFormVireon *window, const char *name) {
    T *control = window->findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT(control);
    return control;
}

// An empty name keeps the control's current accessible name, but the description is set every
// time, even to empty.
void Describe(QWidget *control, const QString &name, const QString &description) {
    if (!name.isEmpty())
        control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

void Announce(QObject *object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

// A reload refills every legend label, caption first and hint last: once a hint is set, the
// label is described anew (which tells a screen reader) and the plot's description follows the
// files it now draws, once for the whole reload. The mouse readout is told whenever it shows
// something else.
class TAccessibilityWatcher : public QObject {
public:
    // Only labels that have a legend colour count as legend labels. Each is described now and
    // filtered for hint changes. FReadout starts from the readout's current text, so a first move
    // that leaves it unchanged is not announced.
    explicit TAccessibilityWatcher(TFormVireon *window)
        : QObject(window)
        , FWindow(window)
        , FPlot(Control<TPolarImage>(window, "ImagePolarPlot"))
        , FMouse(Control<QLabel>(window, "LabelMouse"))
        , FReadoutAnnouncer(new TReadoutAnnouncer(FMouse)) {
        setObjectName(WatcherName);
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (!LegendColourOf(label).isEmpty()) {
                FLegend.push_back(label);
                DescribeLegendLabel(label);
                label->installEventFilter(this);
            }
        }
        connect(FPlot, &TPolarImage::MouseMove, this, &TAccessibilityWatcher::mouseReadout);
        connect(FPlot, &TPolarImage::MouseLeave, this, &TAccessibilityWatcher::mouseReadout);
        FReadout = FMouse->text();
    }

    // Brings the plot's description up to date with the files drawn, if a reload changed them.
    void describePlot() {
        if (!FPlotStale)
            return;
        FPlotStale = false;
        // Built from the window's current file list and from what the legend labels now read, so
        // it describes the files drawn last.
        QString plot = PlotDescription(SplitFileList(FWindow->FileListText()));
        if (const QString legend = LegendReading(FLegend); !legend.isEmpty())
            plot += QLatin1StringView(". ") + legend;
        // Set only when it differs, so a reload of the same files leaves the description
        // untouched.
        if (FPlot->accessibleDescription() != plot)
            FPlot->setAccessibleDescription(plot);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A hint change describes its own label at once, but only the first change since the last
        // update queues describePlot; later changes find FPlotStale already set. Example: a reload
        // that refills 3 labels queues one call, which runs once control is back in the event
        // loop.
        if (event->type() == QEvent::ToolTipChange) {
            DescribeLegendLabel(static_cast<QLabel *>(watched));
            if (!FPlotStale) {
                FPlotStale = true;
                QMetaObject::invokeMethod(this, &TAccessibilityWatcher::describePlot,
                                          Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void mouseReadout() {
        // Both mouse moves and leaving land here. A move that leaves the readout's text as it was
        // announces nothing.
        if (FMouse->text() == FReadout)
            return;
        FReadout = FMouse->text();
        Announce(FMouse, QAccessible::NameChanged);
        FReadoutAnnouncer->changed();
    }

    TFormVireon *FWindow;
    TPolarImage *FPlot;
    QLabel *FMouse;
    TReadoutAnnouncer *FReadoutAnnouncer;
    QString FReadout;
    std::vector<QLabel *> FLegend;
    bool FPlotStale = false;
};

QString TAccessiblePlot::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Description) {
        // Asking for the description brings it up to date first, so a reader that asks before the
        // queued call has run still hears the current files. The interface holds no pointer to the
        // watcher, so it finds it by name.
        if (QObject *watcher =
                widget()->window()->findChild<QObject *>(WatcherName, Qt::FindDirectChildrenOnly))
            static_cast<TAccessibilityWatcher *>(watcher)->describePlot();
    }
    return QAccessibleWidget::text(kind);
}

} // namespace

void InstallAccessibleFactory() {
    // A function-local static runs the lambda only once. The constructor and InstallAccessibility
    // both call this, and the factory is still installed just once.
    static const bool installed = [] {
        QAccessible::installFactory(VireonAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void InstallAccessibility(TFormVireon *window) {
    InstallAccessibleFactory();

    // The pages are named after their tabs.
    Describe(Control(window, "TabSheetRawData"), QStringLiteral("Raw Data"), {});
    Describe(Control(window, "TabSheetPolarPlot"), QStringLiteral("Polar Plot"), {});
    Describe(Control(window, "MemoRawData"), QStringLiteral("Raw Data"),
             QStringLiteral("Every value of the last file read, one line per bearing: the "
                            "bearing, its range and its second value"));
    // An empty list describes the plot before any file is read; the watcher replaces this after
    // reloads.
    Describe(Control(window, "ImagePolarPlot"), QStringLiteral("Polar plot"), PlotDescription({}));

    // The one visible label above both lists names what they are for.
    auto *blocking = Control<QComboBox>(window, "ComboBoxBlocking");
    // Only the blocking list is the buddy of the shared label, so the smoothing list's description
    // repeats the label's text, "Smoothing options".
    Control<QLabel>(window, "LabelSmoothing")->setBuddy(blocking);
    Describe(blocking, QStringLiteral("Blocking"),
             QStringLiteral("Smoothing options: coarsens each outline into blocks of whole "
                            "degrees, each drawn at its largest range"));
    new TComboBoxAnnouncer(blocking);
    new TComboBoxAnnouncer(Control<QComboBox>(window, "ComboBoxSmoothed"));
    Describe(Control(window, "ComboBoxSmoothed"), QStringLiteral("Smoothing"),
             QStringLiteral("Smoothing options: blends each bearing of the outlines with its "
                            "neighbours"));
    Describe(Control(window, "CheckBoxUnits"), QStringLiteral("Units: ticked nm, unticked km"),
             QStringLiteral("Labels the ranges of the legend and of the mouse readout nm when "
                            "ticked and km when unticked; the file does not say which, and "
                            "nothing is converted"));
    Describe(Control(window, "LabelMouse"), {},
             QStringLiteral("Range and bearing of the point under the mouse on the plot"));
    Describe(Control(window, "ButtonClose"), {}, QStringLiteral("Ends the program"));

    new TRawDataAnnouncer(Control<TRawDataView>(window, "MemoRawData"));
    // The watcher is parented to the window, so it lives as long as the window and is found there
    // by name.
    new TAccessibilityWatcher(window);
}
