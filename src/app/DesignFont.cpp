/*
 * Makes Tahoma available and builds the window's font from it. Success is judged by looking the
 * family up in the font database, not by the result of loading the file.
 */
#include "DesignFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

bool HasDesignFamily() {
    return QFontDatabase::families().contains(QString::fromLatin1(DesignFontFamily),
                                              Qt::CaseInsensitive);
}

} // namespace

bool InstallDesignFont(const QString &file) {
    // A Tahoma the system already has makes loading the file unnecessary.
    if (HasDesignFamily())
        return true;
    QFontDatabase::addApplicationFont(file); // -1 for a missing or unreadable file
    // The id returned by the load is ignored. Only the family's presence, compared
    // case-insensitively, decides.
    return HasDesignFamily();
}

QFont DesignFont() {
    QFont font =
        HasDesignFamily() ? QFont(QString::fromLatin1(DesignFontFamily)) : QGuiApplication::font();
    font.setPixelSize(DesignFontPixelSize);
    return font;
}
