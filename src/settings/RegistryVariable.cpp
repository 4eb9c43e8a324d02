#include "RegistryVariable.h"

TRegistryVariable::TRegistryVariable(const QString &name)
    : ValueName(name)
    , KeyPath(SettingsKeyPath())
    , RootKey(SettingsRoot)
    , FMakerSegment(MakerSegment)
    , FApplication(ExecutableBaseName) {}

TRegistryVariable::~TRegistryVariable() = default;

bool TRegistryVariable::KeyExists() const {
    return HasKey() && SettingsKeyExists(RootKey, FMakerSegment, FApplication);
}

bool TRegistryVariable::KeyWritable() const {
    return HasKey() && SettingsKeyWritable(RootKey, FMakerSegment, FApplication);
}

std::unique_ptr<QSettings> TRegistryVariable::OpenKey() const {
    return OpenSettingsKey(RootKey, FMakerSegment, FApplication);
}

bool TRegistryVariable::WriteIntegers(const TSettingsIntegers &values) const {
    return HasKey() && WriteKeyIntegers(RootKey, FMakerSegment, FApplication, values);
}

bool WriteKeyIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                      const TSettingsIntegers &values, int waitMs) {
    if (!SettingsKeyWritable(root, maker, application))
        return false;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    const auto settings = OpenSettingsKey(root, maker, application);
    // Not a file of ours: the native store takes the values, and one sync writes them.
    Q_UNUSED(waitMs);
    for (const auto &[name, value] : values)
        settings->setValue(name, value);
    settings->sync();
    return settings->status() == QSettings::NoError;
#else
    // Written by hand: QSettings (Qt 6.4) commits its new file even when writing it failed, and
    // waits half a minute on a lock file left empty.
    return WriteSettingsFile(SettingsStoreFile(root, maker, application), values, waitMs);
#endif
}
