#pragma once

#include "RegistryVariable.h"

#include <QString>
#include <QtGlobal>

// A 32-bit integer value in the settings key. A stored value that is missing, is not an
// integer or does not fit in 32 bits reads as the default; a save that fails is dropped.
// No error of the store ever leaves this class.
class TRegistryInteger : public TRegistryVariable {
public:
    // Loads the stored value over `defaultValue`.
    TRegistryInteger(const QString &name, qint32 defaultValue);
    // Saves.
    ~TRegistryInteger() override;
    Q_DISABLE_COPY_MOVE(TRegistryInteger)

    void SaveValue() override;

    qint32 Value; // callers read and write it directly
};
