/*
 * Counts events per address in a sliding window and turns a full window into a timed ban. The two
 * kinds of event have separate windows but share one ban table, all under one mutex.
 */
#include "PcLink/Messaging/Network/DOSProtection.h"

namespace PcLink {

bool DOSProtection::LogMalformedData(const IPAddress& remoteIPAddress)
{
    return count(malformed, remoteIPAddress, MalformedCountInIntervalBeforeBan);
}

bool DOSProtection::LogConnectionInitialise(const IPAddress& remoteIPAddress)
{
    return count(initialisations, remoteIPAddress, ConnectionInitialiseCountInIntervalBeforeBan);
}

// With a threshold of 2 and an interval of 5 minutes, events at 0 and 4 minutes ban the address.
// At 0 and 6 minutes the first has expired, so one remains and no ban stands.
bool DOSProtection::count(Events& events, const IPAddress& address, int threshold)
{
    const std::lock_guard lock(mutex);
    const Uptime now = host.uptime();
    std::deque<Uptime>& times = events[address];
    times.push_back(now);
    // Events beyond the threshold decide nothing.
    while (!times.empty() && (now - times.front() > LogInterval || std::ssize(times) > threshold))
        times.pop_front();

    const bool banned = std::ssize(times) >= threshold;
    if (banned)
        bannedAddresses[address] = now;
    else
        bannedAddresses.erase(address);
    return banned;
}

bool DOSProtection::RemoteIPAddressBanned(const IPAddress& remoteIPAddress)
{
    const std::lock_guard lock(mutex);
    const auto ban = bannedAddresses.find(remoteIPAddress);
    if (ban == bannedAddresses.end())
        return false;
    if (host.uptime() - ban->second <= BanTimeout)
        return true;
    // Expired bans are cleared here, when somebody asks about the address.
    bannedAddresses.erase(ban);
    return false;
}

} // namespace PcLink
