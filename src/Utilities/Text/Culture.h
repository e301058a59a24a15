#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace Utilities {

/// How numbers and dates are written and read. It never depends on the host's locale.
class Culture {
public:
    /// The culture of files: a decimal point and English names.
    [[nodiscard]] static Culture invariant() { return {}; }
    /// The culture of a tag such as "de-DE".
    [[nodiscard]] static Culture fromTag(const QString& tag);

    [[nodiscard]] const QLocale& locale() const { return rules; }
    [[nodiscard]] QString decimalSeparator() const { return rules.decimalPoint(); }
    [[nodiscard]] QString groupSeparator() const { return rules.groupSeparator(); }

    /// A finite number with this culture's decimal separator and no grouping; blanks around it are ignored.
    [[nodiscard]] std::optional<double> parseNumber(QStringView text) const;

    bool operator==(const Culture&) const = default;

private:
    QLocale rules = QLocale::c();
};

} // namespace Utilities
