#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"

struct DeviceInformationDisplay;

/// The volume, the buzzer, the Bluetooth radio, and pairing with headsets and speakers.
class AudioControl final : public ToolsScreen {
public:
    explicit AudioControl(bool JustBluetooth);

    void refresh() override;

private:
    [[nodiscard]] Row rowFor(const std::shared_ptr<DeviceInformationDisplay>& device);

    const bool JustBluetooth;
};
