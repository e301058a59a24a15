#include "Tarvik/Tools/Connections/AudioControl.h"

#include "CoreTarvik/Store/SystemOptions.h"
#include "Tarvik/Tools/ToolsScreens.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

using Kind = ToolsSettingsControlType;

AudioControl::AudioControl(bool JustBluetooth) : JustBluetooth(JustBluetooth)
{
    setSoftKeys();
    follow(system, &SystemOptions::changed);
    follow(system, &SystemOptions::BlueDevicesChanged);
    system.StartBluetoothWatcher();
}

void AudioControl::refresh()
{
    setTitle(JustBluetooth ? Aapp::Translate("Bluetooth") : Aapp::Translate("Audio"));
    const auto opens = [this](Kind kind) { return [this, kind] { openAndSave(openToolsScreen(kind)); }; };

    std::vector<Row> rows;
    if (!JustBluetooth) {
        rows.push_back(opener(TR_KEY("Volume"), "volume_up", PercentString(system.Volume()), opens(Kind::Volume)));
        rows.push_back(opener(TR_KEY("Internal Buzzer"), "notifications", BoolToOnOff(system.BuzzerEnabled()),
                              opens(Kind::BuzzerEnabled)));
    }
    rows.push_back(opener(TR_KEY("Bluetooth Radio"), "bluetooth", Aapp::Translate(system.BluetoothStatus()),
                          opens(Kind::Bluetooth)));
    rows.back().enabled = !system.NoBluetooth();
    addNote(rows, system.BluetoothInfo());
    if (!system.NoBluetooth() && !system.BlueDevices().empty()) {
        rows.push_back(heading(TR_KEY("Available Devices")));
        for (const DeviceInformationDisplay::Ptr& device : system.BlueDevices())
            rows.push_back(rowFor(device));
    }
    present(std::move(rows));
}

Row AudioControl::rowFor(const DeviceInformationDisplay::Ptr& device)
{
    Row row{.label = device->Name(),
            .icon = device->GlyphBitmapImage() == DeviceInformationDisplay::Glyph::Headset ? "headset" : "speaker",
            .id = device->Id()};
    if (device->IsPaired() || device->StalePair()) {
        row.value = Aapp::Translate("Unpair");
        row.mark = device->IsPaired() ? "bluetooth_connected" : "bluetooth_disabled";
        row.tone = device->IsPaired() ? Row::Tone::Good : Row::Tone::Warning;
        row.action = [this, device] { system.UnPair(device); };
    } else {
        row.value = Aapp::Translate("Pair");
        row.action = [this, device] { system.Pair(device); };
    }
    return row;
}
