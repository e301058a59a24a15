#include "Tarvik/Tools/Connections/MiraControl.h"

#include "CoreTarvik/Store/SystemOptions.h"
#include "Utilities/Text/Aapp.h"

MiraControl::MiraControl()
{
    setSoftKeys();
    follow(system, &SystemOptions::changed);
    follow(system, &SystemOptions::MiraDevicesChanged);
    system.StartRemoteDisplayWatcher();
}

void MiraControl::refresh()
{
    setTitle(Aapp::Translate("Remote Display"));
    std::vector<Row> rows;
    // Without Wi-Fi the status is cleared, and an empty status would only look broken.
    if (!system.MiraStatus().isEmpty())
        rows.push_back({.kind = Row::Kind::Note, .label = Aapp::Translate("Status"), .value = system.MiraStatus()});
    addNote(rows, system.MiraInfo());
    if (!system.MiraDevices().empty())
        rows.push_back(heading(TR_KEY("Available Devices")));
    for (const CastingDisplay::Ptr& receiver : system.MiraDevices())
        rows.push_back(rowFor(receiver));
    present(std::move(rows));
}

Row MiraControl::rowFor(const CastingDisplay::Ptr& receiver)
{
    Row row{.label = receiver->Name(), .icon = "cast", .id = receiver->Device.id};
    if (receiver->IsConnected == true) {
        row.value = Aapp::Translate("Disconnect");
        row.mark = "cast_connected";
        row.tone = Row::Tone::Good;
        row.action = [this, receiver] { system.StopCasting(receiver); };
    } else if (receiver->IsNotConnected()) {
        row.value = Aapp::Translate("Connect");
        row.action = [this, receiver] { system.StartCasting(receiver); };
    }
    return row;
}
