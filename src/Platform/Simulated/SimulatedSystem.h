/*
 * Declares the unit's calendar, which can be set, and its identity, which comes largely from the
 * settings. The calendar reads the host's clock once for its origin, so from then on its time
 * moves with the given clock, even when that one stands still or leaps. Its offset and zone
 * persist in a file of their own, while a changed region or language lasts only as long as the
 * object.
 */
#pragma once

#include "Platform/SystemInfo.h"
#include "Platform/UnitFile.h"

#include <QTimeZone>

namespace Platform {

/// The host's date and time plus an offset and a zone of the unit's own, which it remembers in "clock.ini".
class SimulatedCalendar final : public Calendar {
public:
    /// Dates the files that the program writes by this calendar until it goes.
    SimulatedCalendar(const std::filesystem::path& root, Clock& clock);
    ~SimulatedCalendar() override;
    // A copy's destructor would reset the offset for dating files while the other calendar still
    // relied on it.
    SimulatedCalendar(const SimulatedCalendar&) = delete;
    SimulatedCalendar& operator=(const SimulatedCalendar&) = delete;

    [[nodiscard]] QDateTime localTime() const override;
    [[nodiscard]] bool setDateTime(const QDateTime& time) override;
    [[nodiscard]] bool canChangeTimeZone() const override { return true; }
    [[nodiscard]] QStringList timeZones() const override;
    [[nodiscard]] QString timeZone() const override;
    [[nodiscard]] bool setTimeZone(const QString& name) override;

private:
    [[nodiscard]] qint64 hostMilliseconds() const;
    void take();

    Clock& clock;
    // The host's time at the clock's zero, in milliseconds since the epoch: with the host at
    // 1000000 and the clock at 400, it is 999600.
    const qint64 hostAtOrigin;
    UnitFile remembered;
    // Guards offset and zone, which take replaces together.
    mutable std::mutex mutex;
    qint64 offset = 0;
    QTimeZone zone;
};

class SimulatedSystemInfo final : public SystemInfo {
public:
    explicit SimulatedSystemInfo(const UnitFile& settings) : settings(settings), region(settings.text("system/region"))
    {
    }

    [[nodiscard]] QString deviceName() const override { return "Tarvik-" + serialNumber(); }
    [[nodiscard]] QString serialNumber() const override { return settings.text("system/serial_number"); }
    [[nodiscard]] QString operatingSystemName() const override { return "Linux"; }
    [[nodiscard]] QString operatingSystemVersion() const override { return QSysInfo::kernelVersion(); }
    [[nodiscard]] bool isDevelopmentImage() const override { return false; }
    [[nodiscard]] QString homeRegion() const override { return region; }
    [[nodiscard]] QStringList preferredLanguages() const override { return languages; }
    [[nodiscard]] bool setRegionAndLanguages(const QString& region, const QStringList& languages) override;

private:
    const UnitFile& settings;
    // Read from the settings once, so a later edit of "system/region" does not show here, whereas
    // the serial number is looked up at each call.
    QString region;
    QStringList languages{"en-US"};
};

} // namespace Platform
