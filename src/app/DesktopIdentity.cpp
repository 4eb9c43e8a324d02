#include "DesktopIdentity.h"

#include <QGuiApplication>

#include <array>

QString DesktopId() {
    return QStringLiteral(VIREON_DESKTOP_ID);
}

QIcon ProgramIcon() {
    QIcon bundled;
    // The same sizes as the hicolor icons that an install puts in place.
    constexpr std::array sizes{16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        bundled.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(DesktopId()),
                        QSize(size, size));
    }
    return QIcon::fromTheme(DesktopId(), bundled);
}

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopId());
    QGuiApplication::setWindowIcon(ProgramIcon());
}
