#pragma once

#include "Platform/Casting.h"
#include "Platform/Simulated/Radios/SimulatedWifi.h"

namespace Platform {

/// Two receivers, reached over the Wi-Fi radio. A connection is lost when its receiver goes out of range.
class SimulatedCasting final : public QObject, public Casting {
public:
    SimulatedCasting(const UnitFile& settings, Clock& clock, const SimulatedWifi& wifi);

    [[nodiscard]] std::unique_ptr<DeviceWatcher> watch() override;
    [[nodiscard]] std::unique_ptr<CastingConnection> createConnection(const Device& receiver) override;

private:
    class Connection;

    [[nodiscard]] bool reaches(const Device& receiver) const
    {
        return radio.isOn() && isInRange(settings, receiver.name);
    }

    const UnitFile& settings;
    Clock& clock;
    const SimulatedRadio& radio;
};

} // namespace Platform
