/*
 * Settles the hardware generation once and keeps it in the shared screen context and in a file.
 * The constructor looks for the marker first and then listens for the carrier report, which
 * decides only while nothing is known yet.
 */
#include "Tarvik/Shell/Services/HardwareGeneration.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Store/Files/HardwareMarker.h"
#include "Platform/Unit.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"

namespace {

constexpr Base::Logger Log{"MainPage"};

} // namespace

HardwareGeneration::HardwareGeneration(ECController& controller) : controller(controller)
{
    // With neither marker the value stays as it was, and the first report can decide. Were both
    // there, the first generation would win, as it is looked up last.
    for (const bool firstGeneration : {false, true}) {
        if (FileHandler::GetFile(HardwareMarker::folder(controller.Files()), HardwareMarker::name(firstGeneration)))
            ScreenContext::current().IsV1Hardware = firstGeneration;
    }
    connect(&controller.State(), &AppState::mainPageUpdateIsCarrierV1, this, &HardwareGeneration::updateIsCarrierV1);
}

void HardwareGeneration::updateIsCarrierV1(bool firstGeneration)
{
    std::optional<bool>& known = ScreenContext::current().IsV1Hardware;
    if (known) {
        if (*known != firstGeneration)
            Log.info("yikes, hardware type changed from {0} to {1}! Sticking with our first determination", *known,
                     firstGeneration);
        return;
    }
    known = firstGeneration;
    if (firstGeneration) {
        Log.info("Flipping screen");
        Log.info("Result {0}", controller.Unit().display().setOrientation(270));
    }
    FileHandler::CreateFile(HardwareMarker::folder(controller.Files()), HardwareMarker::name(firstGeneration));
}
