#include "RegistryInteger.h"

#include <QVariant>

#include <limits>
#include <optional>

namespace {
// The registry hands back an int for a 32-bit value; the file store hands back text. Anything
// else (other types, fractions, numbers beyond 32 bits) is not ours to read.
std::optional<qint32> StoredInt32(const QVariant &stored) {
    bool ok = false;
    qint64 number = 0;
    switch (stored.typeId()) {
    case QMetaType::QString:
        number = stored.toString().toLongLong(&ok);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
        number = stored.toLongLong(&ok);
        break;
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const quint64 unsignedNumber = stored.toULongLong(&ok);
        ok = ok && unsignedNumber <= quint64(std::numeric_limits<qint32>::max());
        number = qint64(unsignedNumber);
        break;
    }
    default:
        return std::nullopt;
    }
    if (!ok || number < std::numeric_limits<qint32>::min() ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(number);
}
} // namespace

TRegistryInteger::TRegistryInteger(const QString &name, qint32 defaultValue)
    : TRegistryVariable(name)
    , Value(defaultValue) {
    try {
        if (!KeyExists())
            return;
        const auto settings = OpenKey();
        if (!settings->contains(ValueName))
            return;
        if (const auto stored = StoredInt32(settings->value(ValueName)))
            Value = *stored;
    } catch (...) {
        // The default stands.
    }
}

TRegistryInteger::~TRegistryInteger() {
    TRegistryInteger::SaveValue();
}

void TRegistryInteger::SaveValue() {
    try {
        if (!KeyWritable())
            return;
        // Writing creates the key; a store we may not write to drops the value quietly.
        OpenKey()->setValue(ValueName, Value);
    } catch (...) {
        // Dropped.
    }
}
