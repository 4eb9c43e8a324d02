#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>
#include <optional>

class QLockFile;

// Integer values of the program's settings key, by name, in the order they are saved.
using TSettingsIntegers = QList<QPair<QString, qint32>>;

// The 32-bit integer a stored value holds: the registry hands back an int, the file store text.
// Anything else (other types, fractions, numbers beyond 32 bits) is no integer of ours.
std::optional<qint32> StoredInt32(const QVariant &stored);

// True when `fileName` is a regular file (or a link to one) holding exactly `text`: a save of
// `text` would change nothing.
bool FileHoldsExactly(const QString &fileName, const QByteArray &text);

// Replaces the settings file `fileName` (the file behind the program's key, in the INI format
// QSettings reads) by one holding `values` and every other 32-bit integer the key holds now, in
// one atomic step: a reader sees the old file or the new one, whole. What is not a 32-bit integer
// in the key's top level is no value of the program's and is not kept; other sections (added by
// hand, "[Notes]") are kept line for line after it. Writers in other processes
// take turns through a lock file next to it; a lock that is not released within a moment (a stale
// or empty lock file) is broken or, if that fails, done without. False if the file could not be
// written (a full disk, no right to write): the old file then stays as it was. A lock file that is
// not a regular file (a FIFO would never answer) drops the save. Saves of one process take turns;
// `waitMs` bounds the wait for one running on another thread (-1: no bound), after which the save
// is dropped.
bool WriteSettingsFile(const QString &fileName, const TSettingsIntegers &values, int waitMs = -1);

// The turn of one writer of `fileName` among the program's processes, taken as WriteSettingsFile
// takes it (through "<fileName>.lock", a stale lock broken, one not released within `waitMs`
// done without) and held while the object lives. Not Safe() when the lock file's place holds
// something that is not a regular file: nothing may be written then.
class TWriterTurn {
public:
    TWriterTurn(const QString &fileName, int waitMs);
    ~TWriterTurn();
    Q_DISABLE_COPY_MOVE(TWriterTurn)

    bool Safe() const { return FLock != nullptr; }

private:
    std::unique_ptr<QLockFile> FLock;
};

// Replaces `fileName` by `text` in one atomic step as the settings file is replaced: every byte
// is checked written and on the disk before the old file goes, and a write beyond the file-size
// limit fails as a full disk does. Only a regular file (or a link to one), or nothing, is
// replaced; anything else at the name is left alone. False if nothing was replaced.
bool ReplaceWholeFile(const QString &fileName, const QByteArray &text);
