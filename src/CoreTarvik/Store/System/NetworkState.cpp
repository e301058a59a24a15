#include "CoreTarvik/Store/System/NetworkState.h"

#include "Base/Log.h"
#include "CoreTarvik/Store/System/CastingService.h"
#include "CoreTarvik/Store/System/SystemHost.h"
#include "CoreTarvik/Store/System/WifiService.h"
#include "Utilities/Text/Aapp.h"

namespace {
constexpr Base::Logger Log{"NetworkState"};
}

NetworkState::NetworkState(Platform::Network& network, WifiService& wifi, CastingService& casting,
                           DisplayRequests& display, SystemHost& host)
    : network(network), wifi(wifi), casting(casting), display(display), host(host)
{
}

NetworkState::~NetworkState()
{
    stopServer();
}

void NetworkState::UpdateNetworkAndIP(bool connectedOnly)
{
    wifi.UpdateConnectivityLevels(connectedOnly);

    const std::optional<QString> address = GetLocalIp();
    const std::optional<QString> wifiName = wifi.GetCurrentWifiNetwork();
    if (connected && !address)
        Log.debug("no network, no file serving");
    connected = address.has_value();
    line = connected ? wifiName.value_or(Aapp::Translate("Wired")) + ", " + *address
                     : Aapp::Translate("No Network Connection");
    if (connected && wifiName)
        casting.setCanMira(true);

    if (connected && serveFiles)
        startServer();
    else
        stopServer();
    host.SetNapiActive(napiActive);
    icon = chooseGlyph(connected && !wifiName);
    emit changed();
}

NetworkGlyph NetworkState::chooseGlyph(bool wired) const
{
    if (host.IsDesktopConnected())
        return NetworkGlyph::RemoteViewer;
    if (servingActive)
        return NetworkGlyph::Serving;
    if (wired)
        return NetworkGlyph::Wired;
    return wifi.isUnusable() ? NetworkGlyph::None : NetworkGlyph::Wifi;
}

std::optional<QString> NetworkState::GetLocalIp() const
{
    const std::optional<Platform::ConnectionProfile> profile = network.internetProfile();
    return profile && !profile->address.isEmpty() ? std::optional(profile->address) : std::nullopt;
}

QString NetworkState::NetworkSummary() const
{
    QString summary = line;
    if (!wifi.isUnusable())
        summary += ", " + Aapp::Translate("Wifi") + ' ' + Aapp::Translate(wifi.status());
    return servingActive ? summary + Aapp::Translate(", PC Connected") : summary;
}

QString NetworkState::NapiStatus() const
{
    if (!napiActive)
        return Aapp::Translate("Blocked");
    return host.IsDesktopConnected() ? Aapp::Translate("Desktop Connected") : Aapp::Translate("Accessible");
}

void NetworkState::setServeFiles(bool serve)
{
    if (update(serveFiles, serve))
        UpdateNetworkAndIP(true);
}

void NetworkState::setNapiActive(bool active)
{
    if (update(napiActive, active))
        UpdateNetworkAndIP(true);
}

void NetworkState::setServingActive(bool active)
{
    if (servingActive.exchange(active) != active)
        QMetaObject::invokeMethod(this, &NetworkState::showServing, Qt::QueuedConnection);
}

void NetworkState::showServing()
{
    const bool serving = servingActive;
    if (serving)
        icon = NetworkGlyph::Serving;
    display.set(DisplayRequests::Reason::ServingFiles, serving);
    emit changed();
}

void NetworkState::startServer()
{
    if (server || !makeServer)
        return;
    Log.info("Starting FileServer");
    try {
        server = makeServer();
        server->Activate();
    } catch (const std::exception& error) {
        Log.because(error).error("Failed to start FileServer");
        stopServer();
    }
}

void NetworkState::stopServer()
{
    if (!server)
        return;
    std::exchange(server, nullptr)->Dispose();
    setServingActive(false);
}
