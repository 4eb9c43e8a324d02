#include "FileIdentity.h"

#include <QFileInfo>

// Compares canonical paths, ignoring case; a missing name's path is empty, so it never matches.
bool SameFile(const QString &a, const QString &b) {
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    return !first.isEmpty() && first.compare(second, Qt::CaseInsensitive) == 0;
}
