#pragma once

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
    [[nodiscard]] UnitFile& settings() { return unitFile; }
    [[nodiscard]] Outputs& outputs() { return outputsFile; }

    [[nodiscard]] Clock& clock() override { return time; }
    [[nodiscard]] Calendar& calendar() override { return simulatedCalendar; }
    [[nodiscard]] Storage& storage() override { return simulatedStorage; }
    [[nodiscard]] SystemInfo& system() override { return systemInfo; }
    [[nodiscard]] Pins& pins() override { return simulatedPins; }
    [[nodiscard]] Power& power() override { return simulatedPower; }
    [[nodiscard]] Display& display() override { return simulatedDisplay; }
    [[nodiscard]] Sound& sound() override { return simulatedSound; }

private:
    const std::filesystem::path rootFolder;
    Clock& time;
    const Places places{Places::createUnder(rootFolder)};
    UnitFile unitFile;
    Outputs outputsFile{rootFolder / "outputs.ini"};
    SimulatedCalendar simulatedCalendar{rootFolder, time};
    SimulatedStorage simulatedStorage{rootFolder, places, unitFile, time};
    SimulatedSystemInfo systemInfo{unitFile};
    SimulatedPins simulatedPins{unitFile};
    SimulatedPower simulatedPower{time, outputsFile};
    SimulatedDisplay simulatedDisplay{outputsFile};
    SimulatedSound simulatedSound;
};

} // namespace Platform
