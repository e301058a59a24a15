#include "CoreTarvik/Store/System/WiFiNetworkDisplay.h"

#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/EnumNames.h"

QString WiFiNetworkDisplay::ChannelCenterFrequency() const
{
    return Utilities::format("{0}kHz", AvailableNetwork.frequency);
}

QString WiFiNetworkDisplay::Rssi() const
{
    return Utilities::format(Aapp::Culture(), "{0}dBm", AvailableNetwork.rssi);
}

QString WiFiNetworkDisplay::SecuritySettings() const
{
    return Aapp::Translate("Authentication: {0}; Encryption: {1}",
                           Aapp::Translate(Utilities::enumName(AvailableNetwork.authentication)),
                           Aapp::Translate(Utilities::enumName(AvailableNetwork.encryption)));
}

QString WiFiNetworkDisplay::ConnectivityLevel() const
{
    if (!Connectivity)
        return Aapp::Translate("Not Connected");
    switch (*Connectivity) {
    case Platform::Connectivity::LocalAccess: return Aapp::Translate("No Internet");
    case Platform::Connectivity::ConstrainedInternetAccess: return Aapp::Translate("Constrained Internet");
    case Platform::Connectivity::InternetAccess: return Aapp::Translate("Internet Access");
    case Platform::Connectivity::None: break;
    }
    return Aapp::Translate("None");
}

QString WiFiNetworkDisplay::WiFiImage() const
{
    const bool open = AvailableNetwork.authentication == Platform::WifiNetwork::Authentication::Open80211;
    return Utilities::format("{0}_{1}bar.png", open ? "open" : "secure", std::clamp(AvailableNetwork.bars, 0, 4));
}

bool WiFiNetworkDisplay::NetworkKeyInfoVisibility() const
{
    return !AvailableNetwork.isOpen() && !IsEapAvailable() && !UsePassword;
}

Platform::WifiJoinRequest WiFiNetworkDisplay::joinRequest(bool pushButton) const
{
    Platform::WifiJoinRequest request{AvailableNetwork, ConnectAutomatically, pushButton};
    if (pushButton || AvailableNetwork.isOpen())
        return request;
    if (IsEapAvailable() && UsePassword)
        request.credential = {.password = Password, .userName = UserName, .domain = Domain};
    else if (!IsEapAvailable() && !Password.isEmpty())
        request.credential = {.password = Password};
    return request;
}
