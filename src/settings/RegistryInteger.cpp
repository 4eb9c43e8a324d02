#include "RegistryInteger.h"

#include <map>
#include <mutex>

namespace {
struct TPublished {
    std::mutex Mutex;
    std::map<QString, qint32> Values;
};

TPublished &Published() {
    static auto *const published = new TPublished; // never freed: read while the program ends
    return *published;
}

void Publish(const QString &name, qint32 value) {
    TPublished &published = Published();
    const std::lock_guard lock(published.Mutex);
    published.Values[name] = value;
}
} // namespace

TRegistryInteger::TRegistryInteger(const QString &name, qint32 defaultValue)
    : TRegistryVariable(name)
    , Value(defaultValue) {
    try {
        if (const auto stored = ReadInteger())
            Value = *stored;
    } catch (...) {
        // The default stands.
    }
    Publish(ValueName, Value);
}

TRegistryInteger::~TRegistryInteger() {
    if (FSaved != Value)
        TRegistryInteger::SaveValue();
}

void TRegistryInteger::Set(qint32 value) {
    Value = value;
    Publish(ValueName, Value);
}

TSettingsIntegers TRegistryInteger::PublishedIntegers() {
    TPublished &published = Published();
    const std::lock_guard lock(published.Mutex);
    TSettingsIntegers values;
    for (const auto &[name, value] : published.Values)
        values.append({name, value});
    return values;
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
