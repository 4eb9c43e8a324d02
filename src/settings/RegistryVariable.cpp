/*
 * Binds one named value to the settings key chosen when the variable is made, and routes each
 * store operation through the free settings functions with that root, maker segment and
 * application name. Each one except OpenKey checks HasKey first, so a program without a key of its
 * own reads nothing and writes nothing.
 */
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

// Writability is checked before the save is tried, so a store that must not be written gives false
// without any write.
bool WriteKeyIntegers(TRegistryRoot root, const QString &maker, const QString &application,
                      const TSettingsIntegers &values, int waitMs) {
    return SettingsKeyWritable(root, maker, application) &&
           WriteSettingsIntegers(root, maker, application, values, waitMs);
}

std::optional<qint32> TRegistryVariable::ReadInteger() const {
    if (!HasKey())
        return std::nullopt;
    return ReadSettingsInteger(RootKey, FMakerSegment, FApplication, ValueName);
}
