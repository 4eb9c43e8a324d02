#pragma once

#include "RegistryVariable.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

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
    // Saves several values of one key in a single save, so that a reader never sees some of them
    // changed and others not. A variable saved this way (whether the save worked or was dropped)
    // and not changed since saves nothing when it is destroyed. All belong to the same key.
    static void SaveValues(const QList<TRegistryInteger *> &variables);

    qint32 Value; // callers read and write it directly, or through Set

    // Sets Value and makes it known to PublishedIntegers: a value the user changes is set so, to
    // be saved by the last word when the program must end at once.
    void Set(qint32 value);

    // The values of every integer of the program's key as they were made or last Set, by name:
    // what the variables would save when they are destroyed. Safe on any thread.
    static TSettingsIntegers PublishedIntegers();

private:
    std::optional<qint32> FSaved; // the value last saved, while it still is the value
};
