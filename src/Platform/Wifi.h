#pragma once

#include "Platform/Radio.h"

#include <optional>
#include <vector>

namespace Platform {

/// A network that a scan found.
struct WifiNetwork {
    Q_GADGET

public:
    /// `Wpa` and `Rsna` are the enterprise (802.1X) forms of WPA and WPA2.
    enum class Authentication { Open80211, SharedKey80211, Wpa, WpaPsk, Rsna, RsnaPsk };
    Q_ENUM(Authentication)
    enum class Encryption { None, Wep, Tkip, Ccmp };
    Q_ENUM(Encryption)

    QString ssid;
    QString bssid;
    int frequency = 0; ///< kHz
    double rssi = 0;   ///< dBm
    int bars = 0;      ///< 0 to 4
    Authentication authentication = Authentication::Open80211;
    Encryption encryption = Encryption::None;
    bool offersPushButton = false;

    [[nodiscard]] bool isOpen() const
    {
        return authentication == Authentication::Open80211 && encryption == Encryption::None;
    }
    [[nodiscard]] bool isEnterprise() const
    {
        return authentication == Authentication::Rsna || authentication == Authentication::Wpa;
    }
};

/// Why a service could not do what it was asked, in its own words.
struct ServiceError {
    int code = 0;
    QString message;
};

struct WifiScan {
    bool adapterFound = true;
    std::vector<WifiNetwork> networks;
    std::optional<ServiceError> error;
};

struct WifiCredential {
    QString password; ///< The pre-shared key, or the enterprise password.
    QString userName;
    QString domain;
};

struct WifiJoinRequest {
    WifiNetwork network;
    bool reconnectAutomatically = false;
    bool pushButton = false;
    std::optional<WifiCredential> credential; ///< Without one, what the system has stored applies.
};

struct WifiJoinResult {
    Q_GADGET

public:
    enum class Status {
        UnspecifiedFailure,
        Success,
        AccessRevoked,
        InvalidCredential,
        NetworkNotAvailable,
        Timeout,
        UnsupportedAuthenticationProtocol,
    };
    Q_ENUM(Status)

    Status status = Status::UnspecifiedFailure;
    std::optional<ServiceError> error; ///< The attempt could not be made at all.
};

class Wifi : public Radio {
public:
    [[nodiscard]] virtual QCoro::Task<WifiScan> scan() = 0;
    /// By the time it succeeds, `Network::profiles` lists the new link.
    [[nodiscard]] virtual QCoro::Task<WifiJoinResult> join(WifiJoinRequest request) = 0;
    virtual void leave() = 0;
};

} // namespace Platform
