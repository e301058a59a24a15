#pragma once

#include "Platform/Bluetooth.h"
#include "Platform/Linux/Bus/BusService.h"

namespace Platform {

/// The first adapter that BlueZ knows. A device's id is its path on the bus.
class Bluez final : public Bluetooth {
public:
    Bluez(const QDBusConnection& bus, Clock& clock) : bluez(bus, "org.bluez"), clock(clock) {}

    [[nodiscard]] QCoro::Task<RadioState> radioState() override;
    [[nodiscard]] QCoro::Task<RadioSwitch> switchRadio(bool on) override;
    [[nodiscard]] std::unique_ptr<DeviceWatcher> watch() override;
    /// BlueZ agrees the protection with the device by itself.
    [[nodiscard]] QCoro::Task<Pairing> pair(QString id, Protection least) override;
    [[nodiscard]] QCoro::Task<Unpairing> unpair(QString id) override;

private:
    BusService bluez;
    Clock& clock;
};

} // namespace Platform
