#include "Platform/Linux/Radios/WifiSettings.h"

#include "Platform/Linux/Radios/NetworkManager.h"

namespace Platform {

namespace {

using Authentication = WifiNetwork::Authentication;
using Encryption = WifiNetwork::Encryption;

enum PointFlag : uint { Privacy = 0x1, PushButton = 0x4 };
enum SecurityFlag : uint { Ccmp = 0x8, Psk = 0x100, Enterprise = 0x200, Sae = 0x400 };

/// Percent of signal above which each bar lights.
constexpr int barThresholds[] = {5, 30, 55, 80};

QVariantMap enterpriseLogin(const WifiCredential& credential)
{
    const QString realm = credential.domain.isEmpty() ? QString() : credential.domain + '\\';
    return {{"eap", QStringList{"peap"}},
            {"phase2-auth", "mschapv2"},
            {"identity", QString(realm + credential.userName)},
            {"password", credential.password}};
}

} // namespace

WifiNetwork networkOf(const QVariantMap& accessPoint)
{
    const uint flags = accessPoint["Flags"].toUInt();
    const uint rsn = accessPoint["RsnFlags"].toUInt();
    const uint security = rsn ? rsn : accessPoint["WpaFlags"].toUInt();
    const int percent = accessPoint["Strength"].toInt();

    WifiNetwork network;
    network.ssid = accessPoint["Ssid"].toString();
    network.bssid = accessPoint["HwAddress"].toString();
    network.frequency = accessPoint["Frequency"].toInt() * 1000;
    // NetworkManager spreads -100 to -40 dBm over its percentage.
    network.rssi = -100 + percent * 60 / 100;
    network.bars = static_cast<int>(std::ranges::count_if(barThresholds, [&](int least) { return percent > least; }));
    network.offersPushButton = flags & PushButton;
    if (security & Enterprise)
        network.authentication = rsn ? Authentication::Rsna : Authentication::Wpa;
    else if (security & (Psk | Sae))
        network.authentication = rsn ? Authentication::RsnaPsk : Authentication::WpaPsk;
    if (network.authentication != Authentication::Open80211)
        network.encryption = security & Ccmp ? Encryption::Ccmp : Encryption::Tkip;
    else if (!security && (flags & Privacy))
        network.encryption = Encryption::Wep;
    return network;
}

Sections profileFor(const WifiJoinRequest& request, const QVariantMap& accessPoint)
{
    constexpr uint wpsByButton = 4;
    const WifiNetwork network = networkOf(accessPoint);
    const WifiCredential credential = request.credential.value_or(WifiCredential());
    Sections settings{{"connection", {{"id", network.ssid}, {"type", Nm::WirelessType}}},
                      {Nm::WirelessType, {{"ssid", accessPoint["Ssid"]}}}};
    if (network.isOpen())
        return settings;

    QVariantMap security;
    if (request.pushButton) {
        security = {{"key-mgmt", "wpa-psk"}, {"wps-method", wpsByButton}};
    } else if (network.isEnterprise()) {
        security = {{"key-mgmt", "wpa-eap"}};
        settings["802-1x"] = enterpriseLogin(credential);
    } else if (network.encryption == Encryption::Wep) {
        security = {{"key-mgmt", "none"}, {"wep-key0", credential.password}};
    } else {
        const bool onlySae = (accessPoint["RsnFlags"].toUInt() & (Psk | Sae)) == Sae;
        security = {{"key-mgmt", onlySae ? "sae" : "wpa-psk"}, {"psk", credential.password}};
    }
    settings["802-11-wireless-security"] = security;
    return settings;
}

} // namespace Platform
