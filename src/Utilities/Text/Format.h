#pragma once

#include "Utilities/Text/Culture.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <variant>

namespace Utilities {

/// A value that can fill a placeholder.
struct FormatArgument {
    FormatArgument(QString text) : value(std::move(text)) {}
    FormatArgument(const char* text) : value(QString::fromUtf8(text)) {}
    FormatArgument(QChar letter) : value(QString(letter)) {}
    FormatArgument(bool flag) : FormatArgument(flag ? "True" : "False") {}
    FormatArgument(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
    FormatArgument(float number) : value(number) {}
    FormatArgument(double number) : value(number) {}
    FormatArgument(QDateTime time) : value(std::move(time)) {}

    std::variant<QString, std::int64_t, float, double, QDateTime> value;
};

/// One value in the given form.
///
/// - Numbers: a picture such as "0.00", "0.##" or "#,##0 Hz", or "N2", "F1", "D3", "X" with or without their digit
///   count. With no form a float shows at most 7 significant digits and a double 15. Those decimal digits are what is
///   rounded, a 5 upwards, so that 2.675 reads 2.68 as it would on paper. A zero never has a sign.
/// - Dates: a picture of y, M, d, H, h, m, s, f and t, or "d", "t", "T" and "G" (the culture's date, short time, long
///   time, and date with long time), "s" and "u" (sortable) or "o" (round trip).
[[nodiscard]] QString formatValue(const FormatArgument& value, const QString& form = {},
                                  const Culture& culture = Culture::invariant());

[[nodiscard]] QString formatList(const Culture& culture, const QString& pattern,
                                 std::span<const FormatArgument> values);

/// Fills the placeholders "{index}", "{index:form}" and "{index,width:form}" of `pattern`; "{{" and "}}" are braces.
/// A placeholder that is malformed or has no value stays as it is written, so a bad translation does no harm.
template <class... Values>
[[nodiscard]] QString format(const Culture& culture, const QString& pattern, const Values&... values)
{
    return formatList(culture, pattern, std::array<FormatArgument, sizeof...(Values)>{FormatArgument(values)...});
}

/// The same in the invariant culture, for files and the log.
template <class... Values>
[[nodiscard]] QString format(const QString& pattern, const Values&... values)
{
    return Utilities::format(Culture::invariant(), pattern, values...);
}

} // namespace Utilities
