#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Platform {

enum class Connectivity { None, LocalAccess, ConstrainedInternetAccess, InternetAccess };

/// A link that is up: the cable, or a joined Wi-Fi network.
struct ConnectionProfile {
    QString name;
    QString ssid;    ///< Empty on a wired link.
    QString address; ///< IPv4; empty while the link has none.
    Connectivity connectivity = Connectivity::None;

    [[nodiscard]] bool isWireless() const { return !ssid.isEmpty(); }
};

/// The state of the unit's links. The queries answer at once.
class Network {
public:
    virtual ~Network() = default;

    /// The one that carries the default route comes first.
    [[nodiscard]] virtual std::vector<ConnectionProfile> profiles() const = 0;
    /// Every address at which other hosts may reach the unit. Callable from any thread.
    [[nodiscard]] virtual QStringList localAddresses() const = 0;

    [[nodiscard]] std::optional<ConnectionProfile> internetProfile() const
    {
        const std::vector<ConnectionProfile> up = profiles();
        return up.empty() ? std::nullopt : std::optional(up.front());
    }
};

} // namespace Platform
