/*
 * Shows the window offscreen with the polar-plot page selected, then for each file set times a
 * full reload against a single zoom step. Both calls process events, so the repaint falls inside
 * the timed span. The two are interleaved for 60 rounds; before them the view is zoomed in several
 * steps, and after them ResetView returns it to its start, so the next set begins from the same
 * view.
 */
#include "ZoomBench.h"

#include "BenchFiles.h"
#include "FileList.h"
#include "PlotViewControl.h"
#include "Report.h"
#include "VireonForm.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace {

constexpr int Rounds = 60;
// A zoom step may take at most 5 ms more than a reload: a 40 ms reload allows up to 45 ms.
constexpr double AllowedExtra = 5e-3; // a zoom step within a reload plus this
constexpr int PolarPlotPage = 1;
constexpr int PreZoomSteps = 6; // ×3.8

void MeasureSet(TFormVireon &form, TPlotViewControl &control, const QString &text,
                const QString &what) {
    form.ProcessFileList(text);
    QCoreApplication::processEvents();
    // Some way in already, where the rings are large and mostly clipped.
    for (int i = 0; i < PreZoomSteps; ++i)
        control.ZoomIn();
    // Toggled each round, so 60 rounds make 30 steps in and 30 out.
    bool in = true;
    const std::vector<TTiming> timings =
        TimeInterleaved(Rounds, {[&] {
                                     form.ProcessFileList(text);
                                     // Processing events inside the timed call puts the repaint in
                                     // the figure.
                                     QCoreApplication::processEvents();
                                 },
                                 [&] {
                                     // In and out by turns, about the centre.
                                     in ? control.ZoomIn() : control.ZoomOut();
                                     in = !in;
                                     QCoreApplication::processEvents();
                                 }});
    control.ResetView();
    const TTiming &reload = timings[0];
    const TTiming &zoom = timings[1];
    PrintRow(QStringLiteral("reload and repaint, %1").arg(what), FormatTimingWithCpu(reload));
    PrintRow(QStringLiteral("  zoom step and repaint"), FormatTimingWithCpu(zoom),
             QStringLiteral("<= reload + %1").arg(FormatSeconds(AllowedExtra)),
             VerdictOf(zoom.Median <= reload.Median + AllowedExtra));
}

} // namespace

void MeasureZoom(const TBenchFiles &files) {
    TFormVireon form{QStringList()};
    form.show();
    QCoreApplication::processEvents();
    // Both are looked up by object name, so the names must match the form's.
    auto *pages = form.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    auto *control = form.findChild<TPlotViewControl *>(QStringLiteral("PlotViewControl"));
    if (!pages || !control) {
        PrintNote(QStringLiteral("the window has no PageControl1 or PlotViewControl"));
        return;
    }
    // Selects the page that holds the plot control, so its repaints are on a shown page.
    pages->setCurrentIndex(PolarPlotPage);
    QCoreApplication::processEvents();
    PrintHeading(QStringLiteral("Zoom (offscreen window %1×%2, Polar Plot page shown)")
                     .arg(form.width())
                     .arg(form.height()));
    // The one-record set is passed as file-list text, the medium set as the path of its one file.
    MeasureSet(form, *control, FileListText(files.oneRecordFiles()),
               QStringLiteral("%1 one-record files").arg(files.oneRecordFiles().size()));
    MeasureSet(form, *control, files.mediumFile(),
               QStringLiteral("%1 records").arg(TBenchFiles::MediumRecords));
}
