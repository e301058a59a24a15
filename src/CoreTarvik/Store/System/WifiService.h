#pragma once

#include "CoreTarvik/Store/System/RadioService.h"
#include "CoreTarvik/Store/System/WiFiNetworkDisplay.h"
#include "Platform/NewestAnswer.h"

/// The Wi-Fi radio, the networks in range, and joining one.
class WifiService : public RadioService {
    Q_OBJECT

public:
    WifiService(Platform::Wifi& wifi, Platform::Network& network, Platform::Clock& clock);

    /// The connected one comes first.
    [[nodiscard]] const std::vector<WiFiNetworkDisplay::Ptr>& Networks() const { return networks; }
    void clearNetworks();

    QCoro::Task<> ScanWifi();
    [[nodiscard]] QCoro::Task<bool> DoWifiConnect(WiFiNetworkDisplay::Ptr selected, bool pushButtonConnect);
    void Disconnect() { wifi.leave(); }

    void UpdateConnectivityLevels(bool connectedOnly);
    /// The name of the joined network's profile.
    [[nodiscard]] std::optional<QString> GetCurrentWifiNetwork() const;

signals:
    /// An attempt to join a network has ended, one way or the other.
    void attemptFinished();

private:
    void prepareToSwitchOff() override { clearNetworks(); }
    void list(const std::vector<Platform::WifiNetwork>& found);
    void markConnected(const WiFiNetworkDisplay::Ptr& entry);

    Platform::Wifi& wifi;
    Platform::Network& network;
    std::vector<WiFiNetworkDisplay::Ptr> networks;
    bool adapterFound = false;
    Platform::NewestAnswer scans;
};
