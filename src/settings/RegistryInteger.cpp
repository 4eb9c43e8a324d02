#include "RegistryInteger.h"

TRegistryInteger::TRegistryInteger(const QString &name, qint32 defaultValue)
    : TRegistryVariable(name)
    , Value(defaultValue) {
    try {
        if (const auto stored = ReadInteger())
            Value = *stored;
    } catch (...) {
        // The default stands.
    }
}

TRegistryInteger::~TRegistryInteger() {
    if (FSaved != Value)
        TRegistryInteger::SaveValue();
}

void TRegistryInteger::SaveValue() {
    SaveValues({this});
}

void TRegistryInteger::SaveValues(const QList<TRegistryInteger *> &variables) {
    if (variables.isEmpty())
        return;
    try {
        TSettingsIntegers values;
        for (const TRegistryInteger *variable : variables)
            values.append({variable->ValueName, variable->Value});
        // A save that failed is dropped as well: saving the values again one by one could leave
        // some of them new and others old.
        for (TRegistryInteger *variable : variables)
            variable->FSaved = variable->Value;
        // Writing creates the key; a store we may not write to drops the values quietly.
        variables.front()->WriteIntegers(values);
    } catch (...) {
        // Dropped.
    }
}
