#include "RecentFiles.h"

#include "SettingsFile.h"
#include "SettingsLocation.h"
#include "WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <optional>

namespace {
// Instances opening files at once (a desktop's session restore) each wait their turn: a save
// takes a few milliseconds.
constexpr int TurnWaitMs = 2000;

QString StringOf(const QJsonObject &object, const char *key) {
    return object.value(QLatin1StringView(key)).toString();
}

// The list `text` holds, if it is a list of ours at all.
std::optional<TRecentFiles> ParseStore(const QByteArray &text) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    TRecentFiles recent;
    recent.OpenFolder = StringOf(object, "openFolder");
    recent.SaveFolder = StringOf(object, "saveFolder");
    const QJsonArray sets = object.value(QLatin1StringView("sets")).toArray();
    for (const QJsonValue &set : sets) {
        QStringList names;
        bool possible = true;
        for (const QJsonValue &name : set.toArray()) {
            if (!name.isString())
                continue;
            // The system would read such a name only up to the NUL: another file.
            possible = possible && !name.toString().contains(QChar(u'\0'));
            names.append(name.toString());
        }
        if (possible && !names.isEmpty() && names.size() <= TRecentFiles::MaxNames &&
            !recent.Sets.contains(names) && recent.Sets.size() < TRecentFiles::MaxSets)
            recent.Sets.append(names);
    }
    return recent;
}

QByteArray JsonText(const TRecentFiles &recent) {
    QJsonArray sets;
    for (const QStringList &set : recent.Sets)
        sets.append(QJsonArray::fromStringList(set));
    const QJsonObject object{{QStringLiteral("sets"), sets},
                             {QStringLiteral("openFolder"), recent.OpenFolder},
                             {QStringLiteral("saveFolder"), recent.SaveFolder}};
    return QJsonDocument(object).toJson();
}

// Whether the store's place may be written: a regular file (or a link to one), or nothing.
bool StorePlaceIsOurs(const QString &fileName) {
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(fileName); // follows links
    return info.exists() ? info.isFile() : !info.isSymLink();
}

// Writes `text` unless `stored` (what the file held) is the same already.
bool Store(const QString &fileName, const QByteArray &text,
           const std::optional<QByteArray> &stored) {
    if (stored == text)
        return true;
    return ReplaceWholeFile(fileName, text);
}
} // namespace

void TRecentFiles::Add(const QStringList &files) {
    if (files.isEmpty() || files.size() > MaxNames)
        return;
    QStringList absolute;
    for (const QString &file : files)
        absolute.append(file.isEmpty() ? file : QFileInfo(file).absoluteFilePath());
    Sets.removeAll(absolute);
    Sets.prepend(absolute);
    while (Sets.size() > MaxSets)
        Sets.removeLast();
}

QString RecentFilesStore() {
    // Where the settings key is a file, the folder is that file's (found without opening it, as
    // for the key itself); where it is the registry, the per-user folder Qt keeps INI files of
    // that key in. Without a home folder there is none, and nothing is kept.
    QString store = SettingsStoreFile(TRegistryRoot::CurrentUser, MakerSegment, ExecutableBaseName);
    if (store.startsWith(u'\\'))
        store =
            QSettings(QSettings::IniFormat, QSettings::UserScope, MakerSegment, ExecutableBaseName)
                .fileName();
    else if (HomelessStore(store))
        return {};
    return QFileInfo(store).dir().filePath(ExecutableBaseName + QStringLiteral(".recent.json"));
}

TRecentFiles LoadRecentFiles(const QString &fileName) {
    const std::optional<QByteArray> text =
        ReadWholeRegularFile(fileName, TRecentFiles::MaxStoreBytes);
    if (!text)
        return {};
    return ParseStore(*text).value_or(TRecentFiles{});
}

QByteArray RecentFilesText(const TRecentFiles &recent) {
    TRecentFiles kept = recent;
    for (;;) {
        QByteArray text = JsonText(kept);
        if (text.size() <= TRecentFiles::MaxStoreBytes)
            return text;
        if (!kept.Sets.isEmpty()) {
            kept.Sets.removeLast();
        } else {
            kept.OpenFolder.clear();
            kept.SaveFolder.clear();
        }
    }
}

bool SaveRecentFiles(const QString &fileName, const TRecentFiles &recent) {
    if (!StorePlaceIsOurs(fileName) || !QDir().mkpath(QFileInfo(fileName).path()))
        return false;
    const TWriterTurn turn(fileName, TurnWaitMs);
    if (!turn.Safe())
        return false;
    return Store(fileName, RecentFilesText(recent),
                 ReadWholeRegularFile(fileName, TRecentFiles::MaxStoreBytes));
}

TRecentFiles UpdateRecentFiles(const QString &fileName, const TRecentFiles &current,
                               const std::function<void(TRecentFiles &)> &change) {
    TRecentFiles updated = current;
    if (!StorePlaceIsOurs(fileName) || !QDir().mkpath(QFileInfo(fileName).path())) {
        change(updated);
        return updated;
    }
    const TWriterTurn turn(fileName, TurnWaitMs);
    const std::optional<QByteArray> stored =
        ReadWholeRegularFile(fileName, TRecentFiles::MaxStoreBytes);
    if (stored) {
        if (auto list = ParseStore(*stored))
            updated = *std::move(list);
    }
    change(updated);
    if (turn.Safe())
        Store(fileName, RecentFilesText(updated), stored);
    return updated;
}
