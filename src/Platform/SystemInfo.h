#pragma once

#include <QString>
#include <QStringList>

namespace Platform {

/// Who the unit is, and where it believes it is.
class SystemInfo {
public:
    virtual ~SystemInfo() = default;

    [[nodiscard]] virtual QString deviceName() const = 0;
    [[nodiscard]] virtual QString serialNumber() const = 0;
    [[nodiscard]] virtual QString operatingSystemName() const = 0;
    [[nodiscard]] virtual QString operatingSystemVersion() const = 0;
    /// Whether the unit runs a development image rather than a production one.
    [[nodiscard]] virtual bool isDevelopmentImage() const = 0;

    /// A two-letter country code.
    [[nodiscard]] virtual QString homeRegion() const = 0;
    /// Culture tags, most preferred first.
    [[nodiscard]] virtual QStringList preferredLanguages() const = 0;
    [[nodiscard]] virtual bool setRegionAndLanguages(const QString& region, const QStringList& languages) = 0;
};

} // namespace Platform
