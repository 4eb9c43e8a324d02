/*
 * Picks the text of the starting file set. A marker file in the current folder brings in the fixed
 * list; otherwise the arguments are used.
 */
#include "FirstFileList.h"

#include "FileList.h"

#include <QDir>
#include <QFileInfo>

QString FirstFileListText(const QStringList &arguments, const QString &currentFolder) {
    // Only a regular file counts as the marker, not a folder.
    if (QFileInfo(QDir(currentFolder).filePath(QString::fromLatin1(DeveloperMarkerFile)))
            .isFile()) {
        const QString first = QString::fromLatin1(DeveloperMarkerFile);
        const QString second = QStringLiteral("polardata-2018-10-24-1.binX");
        return FileListText({first, second, second, first, first, second, second, first});
    }
    return FileListText(arguments);
}
