#pragma once

#include <QHash>
#include <QString>

// Which read errors the user has been shown, so that a file that stays broken while it is
// followed does not bring up the same message box on every change. A message counts as shown for
// its file until that file is read without error once, or until the user asks for a reload.
class TFollowErrors {
public:
    // The user asked for a reload: every message may be shown again.
    void Reset() { FShown.clear(); }
    // `file` was read without error.
    void Good(const QString &file) { FShown.remove(file); }
    // `file` failed with `message`; true if that is news to the user, false if the last message
    // shown for the file was this one.
    bool Failed(const QString &file, const QString &message);

private:
    QHash<QString, QString> FShown; // file -> the last message shown for it
};
