#pragma once

#include "PcLink/Messaging/Network/IPRange.h"
#include "PcLink/Messaging/Tools/Time.h"

#include <memory>
#include <mutex>

namespace PcLink {

/// What the link asks of the device that it runs on, from any thread.
class HostServices {
public:
    virtual ~HostServices() = default;

    /// The device's addresses as texts. Names that are no addresses may be among them.
    [[nodiscard]] virtual std::vector<std::string> hostNames() const = 0;
    /// Asked with every read and write, so it must be cheap.
    [[nodiscard]] virtual Uptime uptime() const = 0;
    [[nodiscard]] virtual LocalTime localTime() const = 0;
};

/// The link's view of its host.
class HostInfo {
public:
    explicit HostInfo(std::shared_ptr<const HostServices> services) : services(std::move(services)) {}

    [[nodiscard]] Uptime uptime() const { return services->uptime(); }
    [[nodiscard]] LocalTime localTime() const { return services->localTime(); }
    [[nodiscard]] static std::string HostName();

    /// The addresses to listen and broadcast on. The list is made anew when it is five seconds old.
    [[nodiscard]] std::vector<IPAddress> FilteredLocalAddresses();
    /// With ranges, only the addresses inside one of them are usable.
    void setRestrictLocalAddressRanges(std::optional<std::vector<IPRange>> ranges);

private:
    [[nodiscard]] bool isUsable(const IPAddress& address) const;

    std::shared_ptr<const HostServices> services;
    std::mutex mutex;
    std::optional<std::vector<IPRange>> restrictLocalAddressRanges;
    std::vector<IPAddress> cache;
    std::optional<Uptime> cacheUpdate;
};

} // namespace PcLink
