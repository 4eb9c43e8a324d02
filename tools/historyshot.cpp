// historyshot: the picture of the History page in the README. Opens the window on FILE…, shows
// the History page with records A to B chosen (one record a minute, so that the axis tells the
// estimated times) and the mouse at record M, and saves the window to OUT.png. With --day it
// first writes FILE as a receiver-like day: 1,440 records, one a minute.
//
//   QT_QPA_PLATFORM=offscreen historyshot [--day] OUT.png A B M FILE…

#include "HistoryChart.h"
#include "HistoryView.h"
#include "PolarFileWriter.h"
#include "SettingsLocation.h"
#include "VireonForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A receiver's day: coverage that swells towards the afternoon and shrinks at night, a sector
// shadowed by a building, an outage of half an hour (no reports: NaN), noisy ranges and now and
// then a stray long report on a few bearings.
std::vector<TFileRecord> ReceiverDay() {
    constexpr int Minutes = 1440;
    std::mt19937 random(30);
    std::normal_distribution<double> noise(0.0, 6.0);
    std::uniform_int_distribution<int> bearing(0, BearingCount - 1);
    std::vector<TFileRecord> day;
    for (int minute = 0; minute < Minutes; ++minute) {
        TFileRecord record;
        const double swell = 40.0 * std::sin((minute - 360) * M_PI / 720.0);
        for (int b = 0; b < BearingCount; ++b) {
            const double outline = 150.0 + swell + 35.0 * std::sin((b + 0.05 * minute) * 0.0524);
            const bool shadowed = b >= 200 && b < 235;
            record.Ranges[std::size_t(b)] =
                std::max(0.0, (shadowed ? 0.35 * outline : outline) + noise(random));
        }
        if (minute % 17 == 0) {
            for (int stray = 0; stray < 3; ++stray)
                record.Ranges[std::size_t(bearing(random))] = 600.0 + 30.0 * stray;
        }
        if (minute >= 900 && minute < 930)
            record.Ranges.fill(std::nan(""));
        day.push_back(record);
    }
    return day;
}

} // namespace

int main(int argc, char *argv[]) {
    // Settings of its own, so the user's window placement is neither read nor written.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const bool day = arguments.size() > 1 && arguments[1] == QLatin1StringView("--day");
    if (day)
        arguments.removeAt(1);
    if (arguments.size() < 6) {
        std::fprintf(stderr, "usage: historyshot [--day] OUT.png A B M FILE...\n");
        return 2;
    }
    if (day && !WriteBytesFile(arguments[5], EncodePolarRecords(ReceiverDay()))) {
        std::fprintf(stderr, "historyshot: cannot write %s\n", qPrintable(arguments[5]));
        return 1;
    }
    InitRegistryVariables(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    TFormVireon form(arguments.mid(5));
    form.resize(760, 640);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
    form.findChild<QComboBox *>(QStringLiteral("ComboBoxHistoryIntervalUnit"))->setCurrentIndex(1);
    form.findChild<QSpinBox *>(QStringLiteral("SpinBoxHistoryInterval"))->setValue(1);
    form.History()->setChoice(
        {TViewKind::Envelope, arguments[2].toLongLong() - 1, arguments[3].toLongLong() - 1});
    QCoreApplication::processEvents();
    // The mouse over record M, for the readout.
    THistoryChart *chart = form.History()->chart();
    const THistoryChartLayout layout = chart->chartLayout();
    QTest::mouseMove(chart,
                     QPoint(layout.xOf(arguments[4].toLongLong() - 1), layout.area().center().y()));
    QTest::qWait(100);
    return form.grab().save(arguments[1]) ? 0 : 1;
}
