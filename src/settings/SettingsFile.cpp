#include "SettingsFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>

#include <limits>
#include <map>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Long enough for another instance to finish its save, short enough not to be noticed at exit.
constexpr int LockWaitMs = 300;

// Names the file store writes as they are; others it escapes, and they are not ours.
bool PlainKey(const QString &key) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(key).hasMatch();
}

// Sorted as the file store sorts the keys of a section, so the file reads as it always has.
using TKeyMap = std::map<QString, qint32>;

TKeyMap StoredIntegers(const QString &fileName, bool &readable) {
    TKeyMap stored;
    readable = true;
    if (!QFileInfo(fileName).isFile())
        return stored;
    QSettings settings(fileName, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        readable = false;
        return stored;
    }
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys) {
        if (!PlainKey(key))
            continue;
        if (const auto value = StoredInt32(settings.value(key)))
            stored[key] = *value;
    }
    return stored;
}

QByteArray IniText(const TKeyMap &values) {
    QByteArray text("[General]\n");
    for (const auto &[key, value] : values)
        text += key.toLatin1() + '=' + QByteArray::number(value) + '\n';
    return text;
}

// QSettings keeps files it has parsed and takes one as unchanged while its size and its
// modification time in milliseconds are; the file system's clock may tick in several
// milliseconds. A rewrite of the same size gets a later time than the file it replaces.
void MarkAsNewer(QSaveFile &file, const QFileInfo &old) {
    if (!old.exists() || old.size() != file.size())
        return;
    const QDateTime before = old.lastModified();
    if (file.fileTime(QFileDevice::FileModificationTime) <= before)
        file.setFileTime(before.addMSecs(1), QFileDevice::FileModificationTime);
}

bool SyncToDisk(QFileDevice &file) {
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

bool Replace(const QString &fileName, const QByteArray &text) {
    const QFileInfo old(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile goes on to commit when syncing fails (space is often claimed only then): the
    // data must be on the disk before the old file goes.
    if (file.write(text) != text.size() || !file.flush() || !SyncToDisk(file)) {
        file.cancelWriting();
        return false;
    }
    MarkAsNewer(file, old);
    return file.commit();
}

// Files a writer killed while saving may leave: the file's name, a dot and six letters or digits
// (QSaveFile's temporary names), and the locks QLockFile takes to clear away a stale lock.
void RemoveLeftovers(const QString &fileName) {
    const QFileInfo info(fileName);
    const QDir dir = info.dir();
    const QString stem = QRegularExpression::escape(info.fileName());
    const QRegularExpression leftover(QStringLiteral("^") + stem +
                                      QStringLiteral("(\\.[A-Za-z0-9]{6}|\\.lock(\\.rmlock)+)$"));
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (leftover.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}
} // namespace

std::optional<qint32> StoredInt32(const QVariant &stored) {
    bool ok = false;
    qint64 number = 0;
    switch (stored.typeId()) {
    case QMetaType::QString:
        number = stored.toString().toLongLong(&ok);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        number = stored.toLongLong(&ok);
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const quint64 unsignedNumber = stored.toULongLong(&ok);
        ok = ok && unsignedNumber <= quint64(std::numeric_limits<qint32>::max());
        number = qint64(unsignedNumber);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}

bool WriteSettingsFile(const QString &fileName, const TSettingsIntegers &values) {
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        return false;

    QLockFile lock(fileName + QStringLiteral(".lock"));
    bool locked = lock.tryLock(LockWaitMs);
    // A lock file that nobody holds (an empty one, or one whose writer's process number was
    // given to another process) is no lock: away with it. One that a live writer holds stays.
    if (!locked && lock.error() == QLockFile::LockFailedError && lock.removeStaleLockFile())
        locked = lock.tryLock(0);
    if (locked)
        RemoveLeftovers(fileName);

    bool readable = true;
    TKeyMap merged = StoredIntegers(fileName, readable);
    if (!readable)
        return false;
    for (const auto &[key, value] : values)
        merged[key] = value;
    return Replace(fileName, IniText(merged));
}
