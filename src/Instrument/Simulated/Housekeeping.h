#pragma once

#include "Instrument/StatusInfo.h"
#include "Platform/Simulated/SimulatedUnit.h"

#include <set>

namespace Simulated {

/// What the simulated unit's measurement board and its FPGA read now, in °C, as "unit.ini" has them. The status and
/// the self-tests both report these.
[[nodiscard]] double boardCelsius(const Platform::UnitFile& settings);
[[nodiscard]] int fpgaCelsius(const Platform::UnitFile& settings);

/// The slow side of the hardware: battery, temperatures, faults and buttons, as "unit.ini" has them.
class Housekeeping : public QObject {
public:
    explicit Housekeeping(Platform::SimulatedUnit& unit);

    /// Keeps a fault for the next `refresh`.
    void raise(int code);
    /// Whether the button behind this key has gone down since the last call.
    [[nodiscard]] bool takePress(const QString& key) { return presses.erase(key) > 0; }
    void refresh(StatusInfo& status);

private:
    void settingChanged(const QString& key);
    void writeTemperatures();

    Platform::SimulatedUnit& unit;
    std::vector<FaultInfo> faults;
    std::set<QString> presses;
    std::optional<int> announcedBattery;
    bool linked = true;
    std::filesystem::file_time_type temperaturesWritten = std::filesystem::file_time_type::min();
};

} // namespace Simulated
