#include "CoreTarvik/Control/Files/PendingSaves.h"

#include "CoreTarvik/Control/ECController.h"

void PendingSaves::writeSetup()
{
    if (std::exchange(need_save_setup, false) && !state.ReviewMode() && !files.SaveSetup(data))
        showFault(Aapp::Translate("Unable to save the settings"));
    if (std::exchange(need_save_underlay, false))
        files.SaveUnderlayData(data, true);
}

void PendingSaves::writeAll()
{
    writeSetup();
    if (std::exchange(need_save_display_options, false) && !files.SaveOptions(options))
        showFault(Aapp::Translate("Unable to save the settings"));
}

void PendingSaves::writeWhenDue()
{
    const auto second = std::chrono::floor<std::chrono::seconds>(unit.clock().now());
    if (std::exchange(lastChance, second) != second)
        writeAll();
}
