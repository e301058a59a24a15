#pragma once

#include "Platform/Bluetooth.h"
#include "Platform/Simulated/Radios/SimulatedRadio.h"

#include <QSet>

namespace Platform {

/// A headset, a speaker that insists on the default protection, and a keyboard.
class SimulatedBluetooth final : public Bluetooth {
public:
    SimulatedBluetooth(const UnitFile& settings, Clock& clock);

    [[nodiscard]] QCoro::Task<RadioState> radioState() override { return power.readState(); }
    [[nodiscard]] QCoro::Task<RadioSwitch> switchRadio(bool on) override { return power.switchTo(on); }
    [[nodiscard]] std::unique_ptr<DeviceWatcher> watch() override;
    [[nodiscard]] QCoro::Task<Pairing> pair(QString id, Protection least) override;
    [[nodiscard]] QCoro::Task<Unpairing> unpair(QString id) override;

private:
    [[nodiscard]] std::vector<Device> survey() const;

    const UnitFile& settings;
    Clock& clock;
    SimulatedRadio power;
    QSet<QString> paired;
};

} // namespace Platform
