#pragma once

#include "CoreTarvik/Store/System/WiFiNetworkDisplay.h"
#include "Tarvik/Tools/Common/ToolsScreen.h"

/// The Wi-Fi radio, file sharing, the wired address and the networks in range. Opening it starts a scan.
class NetworkControl final : public ToolsScreen {
public:
    NetworkControl();

    void refresh() override;

private:
    [[nodiscard]] Row rowFor(const WiFiNetworkDisplay::Ptr& network);
    void joinOrLeave(const WiFiNetworkDisplay::Ptr& network);
};
