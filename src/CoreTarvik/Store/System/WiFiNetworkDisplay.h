#pragma once

#include "Platform/Network.h"
#include "Platform/Wifi.h"

#include <memory>

/// A scanned network, with what the operator has entered in order to join it.
struct WiFiNetworkDisplay {
    /// Shared, so that a screen or a running attempt can keep an entry that the next scan drops.
    using Ptr = std::shared_ptr<WiFiNetworkDisplay>;

    Platform::WifiNetwork AvailableNetwork;
    std::optional<Platform::Connectivity> Connectivity; ///< None unless the unit has joined it.
    bool IsConnected = false;
    bool IsConnecting = false;

    bool ConnectAutomatically = false;
    bool UsePassword = false; ///< An enterprise network gets the three texts below; any other only the password.
    QString UserName;
    QString Password;
    QString Domain;

    [[nodiscard]] const QString& Ssid() const { return AvailableNetwork.ssid; }
    [[nodiscard]] const QString& Bssid() const { return AvailableNetwork.bssid; }
    [[nodiscard]] QString ChannelCenterFrequency() const;
    [[nodiscard]] QString Rssi() const;
    [[nodiscard]] QString SecuritySettings() const;
    [[nodiscard]] QString ConnectivityLevel() const;
    /// The signal icon's file name in the package's assets.
    [[nodiscard]] QString WiFiImage() const;

    [[nodiscard]] bool CanConnect() const { return !IsConnected; }
    [[nodiscard]] bool IsEapAvailable() const { return AvailableNetwork.isEnterprise(); }
    [[nodiscard]] bool IsWpsPushButtonAvailable() const { return AvailableNetwork.offersPushButton; }
    /// Whether a pre-shared key is to be asked for.
    [[nodiscard]] bool NetworkKeyInfoVisibility() const;

    [[nodiscard]] Platform::WifiJoinRequest joinRequest(bool pushButton) const;
};
