/*
 * Builds the unit on its folder, whose path is made absolute first so that a later change of
 * working directory cannot move it.
 */
#include "Platform/Simulated/SimulatedUnit.h"

#include "Platform/Simulated/DefaultUnitFile.h"

namespace Platform {

SimulatedUnit::SimulatedUnit(const std::filesystem::path& root, Clock& clock, Sound* speaker)
    : rootFolder(std::filesystem::absolute(root)), time(clock),
      unitFile(rootFolder / "unit.ini", defaultUnitFile, clock), simulatedSound(outputsFile, speaker)
{
}

} // namespace Platform
