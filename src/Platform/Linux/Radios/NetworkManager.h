#pragma once

#include "Platform/ExchangeFiles.h"
#include "Platform/Linux/Bus/BusService.h"
#include "Platform/Network.h"

#include <mutex>

namespace Platform {

/// NetworkManager's names on the bus.
namespace Nm {

constexpr auto Manager = "org.freedesktop.NetworkManager";
constexpr auto ManagerPath = "/org/freedesktop/NetworkManager";
constexpr auto ObjectsPath = "/org/freedesktop";
constexpr auto Device = "org.freedesktop.NetworkManager.Device";
constexpr auto Wired = "org.freedesktop.NetworkManager.Device.Wired";
constexpr auto Wireless = "org.freedesktop.NetworkManager.Device.Wireless";
constexpr auto AccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
constexpr auto Active = "org.freedesktop.NetworkManager.Connection.Active";
constexpr auto Profile = "org.freedesktop.NetworkManager.Settings.Connection";
constexpr auto Ip4Config = "org.freedesktop.NetworkManager.IP4Config";
constexpr auto Ip6Config = "org.freedesktop.NetworkManager.IP6Config";
constexpr auto WiredType = "802-3-ethernet";
constexpr auto WirelessType = "802-11-wireless";

enum ActiveState { Activating = 1, Activated = 2 };

/// Stores `settings` as `profile`, or as a new profile when that is empty, and brings it up on `device`.
/// The reply's values are the profile and the active connection.
[[nodiscard]] QCoro::Task<BusReply> activate(BusService service, QString profile, Sections settings, QString device,
                                             QString accessPoint);
struct ProfileSettings {
    BusReply reply;
    Sections sections; ///< Empty when they could not be read.
};
[[nodiscard]] QCoro::Task<ProfileSettings> settingsOf(BusService service, QString profile);

} // namespace Nm

/// The unit's links as NetworkManager last reported them, which is at most two seconds ago. A reading that fails
/// leaves them as they were: the links do not go down with the service.
class NetworkManager final : public QObject, public Network {
public:
    NetworkManager(const QDBusConnection& bus, Clock& clock);

    [[nodiscard]] std::vector<ConnectionProfile> profiles() const override;
    [[nodiscard]] QStringList localAddresses() const override;

    [[nodiscard]] const BusService& service() const { return manager; }
    /// Asks now, and brings `profiles` up to date with the answer.
    QCoro::Task<BusObjects> refresh();
    /// Always to the cable, whichever profile the set-up names: that is a Wi-Fi network's while one carries the route.
    /// While the service does not answer, the set-up waits, and it is applied once a reading succeeds again.
    QCoro::Task<> apply(WiredSetup setup);

private:
    QCoro::Task<> applyWanted();
    /// False when the service left a step unanswered, so that the set-up has to be tried again.
    QCoro::Task<bool> setUp(WiredSetup setup);

    BusService manager;
    Timer poll;
    mutable std::mutex mutex;
    std::vector<ConnectionProfile> links;
    QStringList addresses;
    std::optional<WiredSetup> wanted; ///< Until the service has answered it.
    bool applying = false;
    bool activationOwed = false; ///< The last activation of the cable went unanswered.
};

} // namespace Platform
