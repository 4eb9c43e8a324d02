#include "SettingsLocation.h"

#include <windows.h>

namespace {

HKEY Hive(TRegistryRoot root) {
    return root == TRegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The key's path below the hive: "Software\<maker>\<application>".
std::wstring SubKey(const QString &maker, const QString &application) {
    return SettingsKeyPath(maker, application).mid(1).toStdWString();
}

// An open registry key, closed when it goes.
class TOpenKey {
public:
    TOpenKey() = default;
    ~TOpenKey() {
        if (Key)
            ::RegCloseKey(Key);
    }
    TOpenKey(const TOpenKey &) = delete;
    TOpenKey &operator=(const TOpenKey &) = delete;

    HKEY Key = nullptr;
};

} // namespace

bool SettingsKeyExists(TRegistryRoot root, const QString &maker, const QString &application) {
    TOpenKey key;
    return ::RegOpenKeyExW(Hive(root), SubKey(maker, application).c_str(), 0, KEY_QUERY_VALUE,
                           &key.Key) == ERROR_SUCCESS;
}

bool SettingsKeyWritable(TRegistryRoot, const QString &, const QString &) {
    // The registry says so itself when the key is opened for writing.
    return true;
}

std::optional<qint32> ReadSettingsInteger(TRegistryRoot root, const QString &maker,
                                          const QString &application, const QString &name) {
    // Opened for reading only: a first run creates nothing.
    TOpenKey key;
    if (::RegOpenKeyExW(Hive(root), SubKey(maker, application).c_str(), 0, KEY_QUERY_VALUE,
                        &key.Key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    const std::wstring valueName = name.toStdWString();
    if (::RegQueryValueExW(key.Key, valueName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE *>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return std::nullopt; // a value of another type (text, say) is no value of ours
    return qint32(value);
}

QString SettingsStoreFile(TRegistryRoot root, const QString &maker, const QString &application) {
    return QStringLiteral("\\") +
           (root == TRegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                : QStringLiteral("HKEY_CURRENT_USER")) +
           SettingsKeyPath(maker, application);
}

// No other save of this process can hold the registry key: there is nothing to wait for.
bool WriteSettingsIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                           const QList<QPair<QString, qint32>> &values, int /*waitMs*/) {
    // One open key for all the values, then one flush: the values reach the hive's file together.
    TOpenKey key;
    if (::RegCreateKeyExW(Hive(root), SubKey(maker, application).c_str(), 0, nullptr,
                          REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key.Key,
                          nullptr) != ERROR_SUCCESS)
        return false; // no right to write there, for one
    bool written = true;
    for (const auto &[name, value] : values) {
        const DWORD data = DWORD(quint32(value));
        const std::wstring valueName = name.toStdWString();
        written =
            ::RegSetValueExW(key.Key, valueName.c_str(), 0, REG_DWORD,
                             reinterpret_cast<const BYTE *>(&data), sizeof data) == ERROR_SUCCESS &&
            written;
    }
    return ::RegFlushKey(key.Key) == ERROR_SUCCESS && written;
}

void IgnoreRelativeConfigHome() {
    // The registry knows no XDG_CONFIG_HOME.
}
