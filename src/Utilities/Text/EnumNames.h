#pragma once

#include <QMetaEnum>
#include <QString>

#include <optional>
#include <vector>

// The members of an enumeration that is declared with Q_ENUM or Q_ENUM_NS, by name. Files store these names.

namespace Utilities {

template <class Enum>
[[nodiscard]] QString enumName(Enum value)
{
    const char* const name = QMetaEnum::fromType<Enum>().valueToKey(static_cast<int>(value));
    return name ? QString::fromLatin1(name) : QString::number(static_cast<int>(value));
}

/// The member of that name or number; none when there is no such member.
template <class Enum>
[[nodiscard]] std::optional<Enum> enumFromName(const QString& name)
{
    const QMetaEnum members = QMetaEnum::fromType<Enum>();
    bool found = false;
    int value = name.toInt(&found);
    if (!found)
        value = members.keyToValue(name.trimmed().toLatin1().constData(), &found);
    return found && members.valueToKey(value) ? std::optional(static_cast<Enum>(value)) : std::nullopt;
}

/// Every member, in the order of declaration.
template <class Enum>
[[nodiscard]] std::vector<Enum> enumValues()
{
    const QMetaEnum members = QMetaEnum::fromType<Enum>();
    std::vector<Enum> values;
    for (int index = 0; index < members.keyCount(); ++index)
        values.push_back(static_cast<Enum>(members.value(index)));
    return values;
}

} // namespace Utilities
