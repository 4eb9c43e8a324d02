#pragma once

#include <QString>
#include <QStringList>

// The developer's fixed list: when its first file is in the current folder, it replaces the
// command line.
inline constexpr char DeveloperMarkerFile[] = "polardata-2018-10-24-0.binX";

// The text form of the file set the window starts with, from the command-line arguments (the
// program path excluded) and the folder that counts as current.
QString FirstFileListText(const QStringList &arguments, const QString &currentFolder);
