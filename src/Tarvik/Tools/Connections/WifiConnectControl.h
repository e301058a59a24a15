#pragma once

#include "CoreTarvik/Store/System/WiFiNetworkDisplay.h"
#include "Tarvik/Tools/Common/ToolsScreen.h"

/// Joins one Wi-Fi network, by key, by user name and password, or by its push button. It closes once that succeeds.
class WifiConnectControl final : public ToolsScreen {
public:
    explicit WifiConnectControl(WiFiNetworkDisplay::Ptr network);

    void refresh() override;

private:
    void addCredentials(std::vector<Row>& rows);
    void CreateKeyboard(QString& entry, bool secret);
    QCoro::Task<> join(bool pushButton);

    const WiFiNetworkDisplay::Ptr network;
};
