#pragma once

#include <QFont>
#include <QString>

// The typeface the window is laid out for: "Tahoma" at 8 points, which is 11 pixels at 96 dpi.
// Debian ships a free Tahoma with the same metrics, in a folder that fontconfig does not search.
inline constexpr char DesignFontFamily[] = "Tahoma";
inline constexpr char DesignFontFile[] = "/usr/share/wine/fonts/tahoma.ttf";
inline constexpr int DesignFontPixelSize = 11;

// Adds the Tahoma of `file` to the application's fonts. True when a Tahoma is there afterwards
// (from the file or from the system); a missing or broken file fails nothing.
bool InstallDesignFont(const QString &file = QString::fromLatin1(DesignFontFile));

// Tahoma at the design size where it is installed, else the system font at that size.
QFont DesignFont();
