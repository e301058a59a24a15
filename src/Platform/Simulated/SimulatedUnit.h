/*
 * Assembles the simulated services over one folder and hands them out through the Unit interface.
 * They share one clock, the settings in "unit.ini" and the outputs in "outputs.ini", and several
 * hold references to one another. The order of the fields is therefore the order in which they can
 * be built, and its reverse the one in which they go. The clock and the speaker belong to the
 * caller and must outlive the unit.
 */
#pragma once

#include "Platform/Simulated/Maintenance/SimulatedCompanion.h"
#include "Platform/Simulated/Maintenance/SimulatedUpdateTool.h"
#include "Platform/Simulated/Radios/SimulatedBluetooth.h"
#include "Platform/Simulated/Radios/SimulatedCasting.h"
#include "Platform/Simulated/SimulatedHardware.h"
#include "Platform/Simulated/SimulatedStorage.h"
#include "Platform/Simulated/SimulatedSystem.h"
#include "Platform/Unit.h"

namespace Platform {

/// A unit that is a folder.
class SimulatedUnit final : public Unit {
public:
    /// Throws `filesystem_error` when the root cannot be written. Tones are also played on `speaker`, if there is one.
    SimulatedUnit(const std::filesystem::path& root, Clock& clock, Sound* speaker = nullptr);

    [[nodiscard]] const std::filesystem::path& root() const { return rootFolder; }
    // Changeable, so that a caller can act on the unit: setting "power/mains" from "true" to
    // "false" makes the pins signal the change before set returns.
    [[nodiscard]] UnitFile& settings() { return unitFile; }
    [[nodiscard]] Outputs& outputs() { return outputsFile; }

    [[nodiscard]] Clock& clock() override { return time; }
    [[nodiscard]] Calendar& calendar() override { return simulatedCalendar; }
    [[nodiscard]] Storage& storage() override { return simulatedStorage; }
    [[nodiscard]] SystemInfo& system() override { return systemInfo; }
    [[nodiscard]] Pins& pins() override { return simulatedPins; }
    [[nodiscard]] Power& power() override { return simulatedPower; }
    // The dimmer rather than the display it is built on, so that requests reach simulatedDisplay
    // by way of it.
    [[nodiscard]] Display& display() override { return dimmer; }
    [[nodiscard]] Sound& sound() override { return simulatedSound; }
    [[nodiscard]] Network& network() override { return simulatedNetwork; }
    [[nodiscard]] Wifi& wifi() override { return simulatedWifi; }
    [[nodiscard]] Bluetooth& bluetooth() override { return simulatedBluetooth; }
    [[nodiscard]] Casting& casting() override { return simulatedCasting; }
    [[nodiscard]] Companion& companion() override { return simulatedCompanion; }
    [[nodiscard]] UpdateTool& updateTool() override { return simulatedUpdateTool; }

private:
    const std::filesystem::path rootFolder;
    Clock& time;
    // Comes before the files, because it makes the root folder where that is missing, and
    // "unit.ini" is then written into it.
    const Places places{Places::createUnder(rootFolder)};
    // Must precede the services, which keep references to it; the pins and the system information
    // read it in their constructors.
    UnitFile unitFile;
    Outputs outputsFile{rootFolder / "outputs.ini"};
    SimulatedCalendar simulatedCalendar{rootFolder, time};
    SimulatedStorage simulatedStorage{rootFolder, places, unitFile, time};
    SimulatedSystemInfo systemInfo{unitFile};
    SimulatedPins simulatedPins{unitFile};
    SimulatedPower simulatedPower{unitFile, time, outputsFile};
    SimulatedDisplay simulatedDisplay{outputsFile};
    IdleDimmer dimmer{simulatedDisplay, time, simulatedPins};
    SimulatedSound simulatedSound;
    // Stays ahead of the network and the casting, which are given a reference to it.
    SimulatedWifi simulatedWifi{unitFile, time};
    SimulatedNetwork simulatedNetwork{unitFile, simulatedWifi};
    SimulatedBluetooth simulatedBluetooth{unitFile, time};
    SimulatedCasting simulatedCasting{unitFile, time, simulatedWifi};
    SimulatedCompanion simulatedCompanion{places, time, dimmer, simulatedCalendar, simulatedNetwork};
    SimulatedUpdateTool simulatedUpdateTool{unitFile, time, simulatedPower};
};

} // namespace Platform
