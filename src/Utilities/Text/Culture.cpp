/*
 * Builds a culture from a language tag and reads numbers strictly by its rules.
 */
#include "Utilities/Text/Culture.h"

#include <cmath>

namespace Utilities {

Culture Culture::fromTag(const QString& tag)
{
    Culture culture;
    culture.rules = QLocale(tag);
    return culture;
}

std::optional<double> Culture::parseNumber(QStringView text) const
{
    QLocale strict = rules;
    // Without this, "1,234" would be read as 1234 in an English culture.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool parsed = false;
    const double value = strict.toDouble(text.trimmed(), &parsed);
    return parsed && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace Utilities
