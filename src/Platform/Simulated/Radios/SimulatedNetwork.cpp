#include "Platform/Simulated/Radios/SimulatedNetwork.h"

namespace Platform {

std::vector<ConnectionProfile> SimulatedNetwork::profiles() const
{
    const QString address = settings.text("network/address");
    const Connectivity reach =
        settings.flag("network/internet") ? Connectivity::InternetAccess : Connectivity::LocalAccess;
    std::vector<ConnectionProfile> up;
    if (settings.flag("network/cable"))
        up.push_back({.name = "Ethernet", .address = wired.dhcp ? address : wired.address, .connectivity = reach});
    if (const QString ssid = wifi.joinedSsid(); !ssid.isEmpty())
        up.push_back({.name = ssid, .ssid = ssid, .address = address, .connectivity = reach});
    return up;
}

QStringList SimulatedNetwork::localAddresses() const
{
    const QString address = settings.text("network/address");
    const bool linked = settings.flag("network/cable") || !wifi.joinedSsid().isEmpty();
    return linked && !address.isEmpty() ? QStringList{address} : QStringList();
}

} // namespace Platform
