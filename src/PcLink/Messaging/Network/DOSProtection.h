#pragma once

#include "PcLink/Messaging/Network/HostInfo.h"

#include <atomic>
#include <deque>
#include <map>

namespace PcLink {

/// Bans an address for a while when it sends malformed data, or opens connections, too often. It only answers
/// questions: its callers close and refuse, and only ask while it is `Enabled`.
class DOSProtection {
public:
    explicit DOSProtection(const HostInfo& host) : host(host) {}

    /// Each gives whether the address is now banned. An event that stays below its threshold lifts a ban of either
    /// kind.
    bool LogMalformedData(const IPAddress& remoteIPAddress);
    bool LogConnectionInitialise(const IPAddress& remoteIPAddress);
    [[nodiscard]] bool RemoteIPAddressBanned(const IPAddress& remoteIPAddress);

    std::atomic<bool> Enabled = false;
    std::chrono::seconds BanTimeout = 10min;
    std::chrono::seconds LogInterval = 5min;
    int MalformedCountInIntervalBeforeBan = 2;
    int ConnectionInitialiseCountInIntervalBeforeBan = 100;

private:
    using Events = std::map<IPAddress, std::deque<Uptime>>;
    bool count(Events& events, const IPAddress& address, int threshold);

    const HostInfo& host;
    std::mutex mutex;
    Events malformed;
    Events initialisations;
    std::map<IPAddress, Uptime> bannedAddresses;
};

} // namespace PcLink
