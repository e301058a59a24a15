/*
 * Walks a pattern from left to right and replaces its placeholders. `fill` reads the index, width
 * and form between two braces, and `formatValue` passes the value to the date or number code by
 * the type it holds. Inserted text is not scanned again, so braces inside a value are harmless.
 */
#include "Utilities/Text/Format.h"

#include "Utilities/Text/DateFormat.h"
#include "Utilities/Text/NumberFormat.h"

namespace Utilities {
namespace {

constexpr int widestField = 200;

/// The text for "index,width:form"; none when that names no value.
std::optional<QString> fill(QStringView placeholder, std::span<const FormatArgument> values, const Culture& culture)
{
    // Only the first colon separates, so "0:HH:mm" has the form "HH:mm". The comma is sought
    // before it, so the one in "0:#,##0" is not taken for a width.
    const qsizetype colon = placeholder.indexOf(u':');
    const QStringView head = colon < 0 ? placeholder : placeholder.first(colon);
    const QStringView form = colon < 0 ? QStringView() : placeholder.sliced(colon + 1);
    const qsizetype comma = head.indexOf(u',');

    bool hasIndex = false;
    bool hasWidth = true;
    const uint index = (comma < 0 ? head : head.first(comma)).toUInt(&hasIndex);
    const int width = comma < 0 ? 0 : head.sliced(comma + 1).toInt(&hasWidth);
    if (!hasIndex || !hasWidth || index >= values.size() || width < -widestField || width > widestField)
        return std::nullopt;

    const QString text = formatValue(values[index], form.toString(), culture);
    // A negative width pads on the right: "ab" gives "ab   " for -5 and "   ab" for 5. Longer text
    // is not cut.
    return width < 0 ? text.leftJustified(-width) : text.rightJustified(width);
}

} // namespace

QString formatValue(const FormatArgument& value, const QString& form, const Culture& culture)
{
    return std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::is_same_v<T, QString>)
                return held;
            else if constexpr (std::is_same_v<T, QDateTime>)
                return formatDate(held, form, culture);
            else
                return formatNumber(held, form, culture);
        },
        value.value);
}

QString formatList(const Culture& culture, const QString& pattern, std::span<const FormatArgument> values)
{
    QString text;
    for (QStringView rest = pattern; !rest.isEmpty();) {
        // Doubled braces are tested first, so "{{0}}" gives "{0}" and not a value.
        if (rest.startsWith(u"{{") || rest.startsWith(u"}}")) {
            text += rest.front();
            rest = rest.sliced(2);
            continue;
        }
        const qsizetype close = rest.front() == u'{' ? rest.indexOf(u'}') : -1;
        if (const auto filled = close > 0 ? fill(rest.sliced(1, close - 1), values, culture) : std::nullopt) {
            text += *filled;
            rest = rest.sliced(close + 1);
        } else {
            // Only one character is copied, so a stray brace does not hide a placeholder after it:
            // in "{ {0}" the second brace still starts one.
            text += rest.front();
            rest = rest.sliced(1);
        }
    }
    return text;
}

} // namespace Utilities
