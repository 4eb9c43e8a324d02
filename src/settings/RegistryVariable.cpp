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
