/*
 * Writes what was marked as changed, clearing each mark before the attempt. A failed save is
 * therefore not repeated until something marks it again.
 */
#include "CoreTarvik/Control/Files/PendingSaves.h"

#include "CoreTarvik/Control/ECController.h"

void PendingSaves::writeSetup()
{
    const bool setup = std::exchange(need_save_setup, false);
    const bool underlay = std::exchange(need_save_underlay, false);
    // In review the set-up is the recording's and the underlay the live technique's, each filed under the other.
    if (state.ReviewMode())
        return;
    if (setup && !files.SaveSetup(data))
        showFault(Aapp::Translate("Unable to save the settings"));
    if (underlay)
        files.SaveUnderlayData(data, true);
}

void PendingSaves::writeAll()
{
    writeSetup();
    if (std::exchange(need_save_display_options, false) && !files.SaveOptions(options))
        showFault(Aapp::Translate("Unable to save the settings"));
    if (std::exchange(need_save_system, false) && !files.SaveSystem(state.System()))
        showFault(Aapp::Translate("Unable to save the settings"));
}

void PendingSaves::writeWhenDue()
{
    // Compares whole seconds: after a call at 10.2 s, one at 10.9 s does nothing, while one at
    // 11.0 s writes.
    const auto second = std::chrono::floor<std::chrono::seconds>(unit.clock().now());
    if (std::exchange(lastChance, second) != second)
        writeAll();
}
