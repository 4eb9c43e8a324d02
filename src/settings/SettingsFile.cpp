#include "SettingsFile.h"

#include "FileSizeSignal.h"
#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Long enough for another instance to finish its save, short enough not to be noticed at exit.
constexpr int LockWaitMs = 300;
constexpr int LockRetryMs = 5;

// Names the file store writes as they are; others it escapes, and they are not ours.
bool PlainKey(const QString &key) {
    return !key.isEmpty() && std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'.' || c == u'-';
    });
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

// The largest settings file whose other sections are carried over into a save.
constexpr qint64 MaxCarriedBytes = 16 << 20;

// The sections of the INI text `text` other than the top level ("[General]", and what stands
// before the first section), line for line as they stand: added by hand or by another program,
// they are no values of ours and stay as they are.
QByteArray OtherSections(const QByteArray &text) {
    QByteArray kept;
    bool inOther = false;
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // what follows the last line end
    for (const QByteArray &line : std::as_const(lines)) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.contains(']'))
            inOther = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed() != "General";
        if (inOther)
            kept += line + '\n';
    }
    return kept;
}

QByteArray IniText(const TKeyMap &values, const QByteArray &otherSections) {
    QByteArray text("[General]\n");
    for (const auto &[key, value] : values)
        text += key.toLatin1() + '=' + QByteArray::number(value) + '\n';
    if (!otherSections.isEmpty())
        text += '\n' + otherSections;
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
    IgnoreFileSizeSignal();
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

// The file's text once `values` join the integers it holds now; nothing when it cannot be read.
std::optional<QByteArray> MergedText(const QString &fileName, const TSettingsIntegers &values) {
    bool readable = true;
    TKeyMap merged = StoredIntegers(fileName, readable);
    if (!readable)
        return std::nullopt;
    for (const auto &[key, value] : values)
        merged[key] = value;
    const std::optional<QByteArray> old = ReadWholeRegularFile(fileName, MaxCarriedBytes);
    return IniText(merged, old ? OtherSections(*old) : QByteArray());
}

bool HoldsAlready(const QString &fileName, const TSettingsIntegers &values) {
    if (!QFileInfo(fileName).isFile())
        return false;
    const std::optional<QByteArray> text = MergedText(fileName, values);
    return text && FileHoldsExactly(fileName, *text);
}

// "NAME.lock" followed by ".rmlock" once or more.
bool IsLeftoverOf(QStringView name, const QString &fileName) {
    const QString lock = fileName + QStringLiteral(".lock");
    if (!name.startsWith(lock))
        return false;
    QStringView rest = name.mid(lock.size());
    const QLatin1StringView rmlock(".rmlock");
    if (rest.isEmpty())
        return false;
    while (rest.startsWith(rmlock))
        rest = rest.mid(rmlock.size());
    return rest.isEmpty();
}

// Files a writer killed while saving may leave: the locks QLockFile takes to clear away a stale
// lock. QSaveFile writes its new file unnamed where the system can (O_TMPFILE), so a kill leaves
// nothing; its named temporary files elsewhere ("vireon.conf.AbC123") cannot be told from a
// user's "vireon.conf.notes1", and are left alone like everything else beside the file.
void RemoveLeftovers(const QString &fileName) {
    const QFileInfo info(fileName);
    const QDir dir = info.dir();
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (IsLeftoverOf(name, info.fileName()))
            QFile::remove(dir.filePath(name));
    }
}

// QLockFile opens a lock file that is there to read who holds it: a FIFO at its place would
// never answer, and a device or a folder is nobody's lock. Only a regular file, or nothing, is.
bool LockPlaceIsSafe(const QString &lockName) {
    const QFileInfo info(lockName);
    return info.isFile() || (!info.exists() && !info.isSymLink());
}
} // namespace

bool FileHoldsExactly(const QString &fileName, const QByteArray &text) {
    // Opened as range files are: a FIFO switched in at the name would wait for a writer.
    const std::optional<QByteArray> held = ReadWholeRegularFile(fileName, text.size());
    return held && *held == text;
}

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

bool WriteSettingsFile(const QString &fileName, const TSettingsIntegers &values, int waitMs) {
    // Never freed: a save may run on another thread while the program ends.
    static auto *const turns = new std::timed_mutex;
    std::unique_lock turn(*turns, std::defer_lock);
    if (waitMs < 0)
        turn.lock();
    else if (!turn.try_lock_for(std::chrono::milliseconds(waitMs)))
        return false;

    // A save that would write what the file holds already leaves it as it is.
    if (HoldsAlready(fileName, values))
        return true;
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        return false;
    // Only a regular file (or a link to one) is replaced; anything else is left alone.
    const QFileInfo old(fileName);
    if (old.exists() ? !old.isFile() : old.isSymLink())
        return false;

    const TWriterTurn writerTurn(fileName, LockWaitMs);
    if (!writerTurn.Safe())
        return false;
    const std::optional<QByteArray> text = MergedText(fileName, values);
    return text && Replace(fileName, *text);
}

TWriterTurn::TWriterTurn(const QString &fileName, int waitMs) {
    IgnoreFileSizeSignal(); // the lock file is written too
    const QString lockName = fileName + QStringLiteral(".lock");
    if (!LockPlaceIsSafe(lockName))
        return;
    FLock = std::make_unique<QLockFile>(lockName);
    // Tried every few milliseconds: QLockFile's own wait doubles its pauses, and of several
    // writers waiting at once some would find the lock free only once the wait is over.
    QElapsedTimer waited;
    waited.start();
    bool locked = FLock->tryLock(0);
    while (!locked && FLock->error() == QLockFile::LockFailedError && !waited.hasExpired(waitMs)) {
        QThread::msleep(LockRetryMs);
        locked = FLock->tryLock(0);
    }
    // A lock file that nobody holds (an empty one, or one whose writer's process number was
    // given to another process) is no lock: away with it. One that a live writer holds stays.
    if (!locked && FLock->error() == QLockFile::LockFailedError && FLock->removeStaleLockFile())
        locked = FLock->tryLock(0);
    if (locked)
        RemoveLeftovers(fileName);
}

TWriterTurn::~TWriterTurn() = default;

bool ReplaceWholeFile(const QString &fileName, const QByteArray &text) {
    const QFileInfo old(fileName);
    if (old.exists() ? !old.isFile() : old.isSymLink())
        return false;
    return Replace(fileName, text);
}
