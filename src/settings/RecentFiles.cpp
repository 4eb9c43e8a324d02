#include "RecentFiles.h"

#include "SettingsFile.h"
#include "SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

namespace {
// A file is read whole; anything larger is no file of ours.
constexpr qint64 MaxStoreBytes = 1 << 20;

QString StringOf(const QJsonObject &object, const char *key) {
    return object.value(QLatin1StringView(key)).toString();
}
} // namespace

void TRecentFiles::Add(const QStringList &files) {
    if (files.isEmpty())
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
    TRecentFiles recent;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly))
        return recent;
    const QJsonObject object = QJsonDocument::fromJson(file.read(MaxStoreBytes)).object();
    recent.OpenFolder = StringOf(object, "openFolder");
    recent.SaveFolder = StringOf(object, "saveFolder");
    const QJsonArray sets = object.value(QLatin1StringView("sets")).toArray();
    for (const QJsonValue &set : sets) {
        QStringList names;
        for (const QJsonValue &name : set.toArray()) {
            if (name.isString())
                names.append(name.toString());
        }
        if (!names.isEmpty() && !recent.Sets.contains(names) &&
            recent.Sets.size() < TRecentFiles::MaxSets)
            recent.Sets.append(names);
    }
    return recent;
}

bool SaveRecentFiles(const QString &fileName, const TRecentFiles &recent) {
    if (fileName.isEmpty())
        return false;
    QJsonArray sets;
    for (const QStringList &set : recent.Sets)
        sets.append(QJsonArray::fromStringList(set));
    const QJsonObject object{{QStringLiteral("sets"), sets},
                             {QStringLiteral("openFolder"), recent.OpenFolder},
                             {QStringLiteral("saveFolder"), recent.SaveFolder}};
    const QByteArray text = QJsonDocument(object).toJson();
    // Opening the set that heads the list already changes nothing: the file stays as it is.
    if (FileHoldsExactly(fileName, text))
        return true;
    if (!QDir().mkpath(QFileInfo(fileName).path()))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}
