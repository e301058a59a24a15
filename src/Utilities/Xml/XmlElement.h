#pragma once

#include "Base/Bytes.h"
#include "Utilities/Text/Culture.h"
#include "Utilities/Text/EnumNames.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace Utilities {

/// A stored text as a bool, an integer, a finite floating-point number, an enumeration member or a text.
template <class T>
[[nodiscard]] std::optional<T> parseValue(const QString& text)
{
    if constexpr (std::is_same_v<T, QString>) {
        return text;
    } else if constexpr (std::is_enum_v<T>) {
        return enumFromName<T>(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        const QString word = text.trimmed().toLower();
        return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
    } else if constexpr (std::is_integral_v<T>) {
        bool parsed = false;
        const qlonglong value = text.toLongLong(&parsed);
        return parsed && std::in_range<T>(value) ? std::optional(static_cast<T>(value)) : std::nullopt;
    } else {
        const std::optional<double> value = Culture::invariant().parseNumber(text);
        const bool fits = value && std::abs(*value) <= std::numeric_limits<T>::max();
        return fits ? std::optional(static_cast<T>(*value)) : std::nullopt;
    }
}

/// An element of a settings file, with its attributes and the elements inside it.
/// What is mandatory and missing, or malformed, throws `Base::CorruptData`; the file's reader catches that once.
class XmlElement {
public:
    /// The root element of a whole, well-formed document.
    [[nodiscard]] static XmlElement parse(QByteArrayView document);

    [[nodiscard]] const QString& name() const { return tag; }
    [[nodiscard]] const std::vector<XmlElement>& children() const { return inner; }

    /// The elements of that name, this one included, at any depth, in document order.
    [[nodiscard]] std::vector<const XmlElement*> findAll(const QString& name) const;
    /// The first of them, or null.
    [[nodiscard]] const XmlElement* find(const QString& name) const;
    /// The first of them, which is mandatory.
    [[nodiscard]] const XmlElement& require(const QString& name) const;

    /// The mandatory "version" attribute in tenths: "1.7" is 17.
    [[nodiscard]] int version() const;

    [[nodiscard]] std::optional<QString> text(const QString& attribute) const;
    [[nodiscard]] bool has(const QString& attribute) const { return text(attribute).has_value(); }

    /// None when the attribute is absent or malformed.
    template <class T>
    [[nodiscard]] std::optional<T> tryGet(const QString& attribute) const
    {
        const std::optional<QString> stored = text(attribute);
        return stored ? parseValue<T>(*stored) : std::nullopt;
    }

    /// A mandatory attribute.
    template <class T>
    [[nodiscard]] T get(const QString& attribute) const
    {
        if (std::optional<T> value = tryGet<T>(attribute))
            return *std::move(value);
        refuse(attribute);
    }

    /// An attribute that may be absent, but not malformed.
    template <class T>
    [[nodiscard]] T get(const QString& attribute, T whenAbsent) const
    {
        return has(attribute) ? get<T>(attribute) : whenAbsent;
    }

    /// A list of values in one attribute; empty when it is absent. An empty first item counts as 0.
    template <class T>
    [[nodiscard]] std::vector<T> getList(const QString& attribute, QChar separator) const
    {
        std::vector<T> values;
        const QString stored = text(attribute).value_or(QString());
        if (stored.startsWith(separator))
            values.emplace_back();
        for (const QString& item : stored.split(separator, Qt::SkipEmptyParts)) {
            const std::optional<T> value = parseValue<T>(item);
            if (!value)
                refuse(attribute);
            values.push_back(*value);
        }
        return values;
    }

    /// Fails the read because of this attribute.
    [[noreturn]] void refuse(const QString& attribute) const;

private:
    QString tag;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlElement> inner;
};

} // namespace Utilities
