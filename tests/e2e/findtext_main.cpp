// vireon_e2e_findtext SCREENSHOT X Y W H TEXT: looks in the area X,Y W×H of SCREENSHOT for TEXT as
// a message box of this display shows it (the toolkit's message-box font and colours). Prints
// "found X Y" and exits 0, or prints the closest miss and exits 1. Needs the same display as the
// program that was photographed, so that fonts and their rendering are the same.

#include "TextFinder.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <cstdio>

namespace {
constexpr int ExitFound = 0;
constexpr int ExitMissing = 1;
constexpr int ExitUsage = 2;
constexpr int ArgumentCount = 7;
} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != ArgumentCount) {
        std::fprintf(stderr, "usage: vireon_e2e_findtext SCREENSHOT X Y W H TEXT\n");
        return ExitUsage;
    }
    const QImage screenshot = QImage(arguments[1]).convertToFormat(QImage::Format_RGB32);
    if (screenshot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments[1]));
        return ExitUsage;
    }
    const QRect area(arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt(),
                     arguments[5].toInt());

    const QPalette palette = QApplication::palette("QMessageBox");
    const TTextFinder finder(arguments[6], QApplication::font("QMessageBox"),
                             palette.color(QPalette::Active, QPalette::WindowText),
                             palette.color(QPalette::Active, QPalette::Window));
    const auto at = finder.find(screenshot, area);
    if (!at) {
        std::printf("missing: best candidate differs in %d of %d ink pixels\n",
                    finder.bestMismatch(), finder.inkCount());
        return ExitMissing;
    }
    std::printf("found %d %d (%d of %d ink pixels differ)\n", at->x(), at->y(),
                finder.bestMismatch(), finder.inkCount());
    return ExitFound;
}
