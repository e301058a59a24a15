#include "CoreTarvik/Store/System/WifiService.h"

#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/EnumNames.h"

#include <QPointer>

WifiService::WifiService(Platform::Wifi& wifi, Platform::Network& network, Platform::Clock& clock)
    : RadioService(wifi, clock,
                   {.switchingOff = TR_KEY("Shutting down..."),
                    .refused = TR_KEY("Wifi radio not allowed to change"),
                    .errorInLog = "Error setting up Wifi"}),
      wifi(wifi), network(network)
{
}

void WifiService::clearNetworks()
{
    // The radio is off or gone: what a scan under way still finds is of before.
    scans.supersede();
    adapterFound = false;
    networks.clear();
    emit listChanged();
}

QCoro::Task<> WifiService::ScanWifi()
{
    if (isUnusable())
        co_return;
    // A radio that is off finds nothing, and saying so as a failed scan would only alarm the operator.
    if (!isEnabled())
        co_return setInfo(Aapp::Translate("Powered Off"));
    setInfo(Aapp::Translate("Scanning for networks..."));
    const QPointer alive(this);
    const Platform::NewestAnswer::Ticket asked = scans.ask();
    const Platform::WifiScan scan = co_await wifi.scan();
    // With no adapter there is nothing more to say, and the line keeps its text. A scan that a newer one has
    // overtaken has nothing to say either.
    if (!alive || !scans.take(asked) || !scan.adapterFound)
        co_return;

    adapterFound = true;
    if (scan.error) {
        setInfo(Aapp::Translate("Error scanning Wifi adapter: 0x{0:X}: {1}", scan.error->code, scan.error->message));
        co_return;
    }
    setInfo(Aapp::Translate("Populating network list..."));
    list(scan.networks);
    setInfo(Aapp::Translate("Network scan complete."));
}

void WifiService::list(const std::vector<Platform::WifiNetwork>& found)
{
    const std::optional<QString> current = GetCurrentWifiNetwork();
    networks.clear();
    for (const Platform::WifiNetwork& each : found) {
        const auto entry = std::make_shared<WiFiNetworkDisplay>();
        entry->AvailableNetwork = each;
        entry->IsConnected = !each.ssid.isEmpty() && each.ssid == current;
        networks.insert(entry->IsConnected ? networks.begin() : networks.end(), entry);
    }
    UpdateConnectivityLevels(false);
    emit listChanged();
}

QCoro::Task<bool> WifiService::DoWifiConnect(WiFiNetworkDisplay::Ptr selected, bool pushButtonConnect)
{
    if (!selected || !adapterFound) {
        setInfo(Aapp::Translate("Network not selected"));
        co_return true;
    }
    update(selected->IsConnecting, true);
    const QPointer alive(this);
    const Platform::WifiJoinRequest request = selected->joinRequest(pushButtonConnect);
    const Platform::WifiJoinResult result = co_await wifi.join(request);
    if (!alive)
        co_return false;
    update(selected->IsConnecting, false);

    if (result.error) {
        setInfo(Aapp::Translate("Error connecting to Wifi: {0}", result.error->message));
        co_return false;
    }
    if (result.status == Platform::WifiJoinResult::Status::Success) {
        setInfo(Aapp::Translate("Successfully connected to {0}.", selected->Ssid()));
        markConnected(selected);
    } else {
        setInfo(Aapp::Translate("Could not connect to {0}. Error: {1}", selected->Ssid(),
                                Utilities::enumName(result.status)));
    }
    emit attemptFinished();
    co_return selected->IsConnected;
}

void WifiService::markConnected(const WiFiNetworkDisplay::Ptr& entry)
{
    // A scan may have replaced the entry meanwhile, so its twin in the list is what gives way.
    std::erase_if(networks, [&](const auto& listed) {
        return listed->Ssid() == entry->Ssid() && listed->Bssid() == entry->Bssid();
    });
    for (const WiFiNetworkDisplay::Ptr& other : networks)
        other->IsConnected = other->Ssid() == entry->Ssid();
    entry->IsConnected = true;
    networks.insert(networks.begin(), entry);
    emit listChanged();
}

void WifiService::UpdateConnectivityLevels(bool connectedOnly)
{
    const std::vector<Platform::ConnectionProfile> profiles = network.profiles();
    const auto joined = std::ranges::find_if(profiles, &Platform::ConnectionProfile::isWireless);
    for (const WiFiNetworkDisplay::Ptr& entry : std::vector(networks)) {
        const bool isJoined = joined != profiles.end() && joined->ssid == entry->Ssid();
        if (!connectedOnly || entry->IsConnected)
            update(entry->Connectivity, isJoined ? std::optional(joined->connectivity) : std::nullopt);
    }
}

std::optional<QString> WifiService::GetCurrentWifiNetwork() const
{
    for (const Platform::ConnectionProfile& profile : network.profiles()) {
        if (profile.isWireless() && profile.connectivity != Platform::Connectivity::None)
            return profile.name;
    }
    return std::nullopt;
}
