/*
 * Reports the host's name and picks the local addresses that the link may use, caching the
 * filtered list under a mutex.
 */
#include "PcLink/Messaging/Network/HostInfo.h"

#include <climits>
#include <unistd.h>

namespace PcLink {
namespace {
constexpr auto cacheLife = 5s;
}

std::string HostInfo::HostName()
{
    // The zero fill and the byte held back keep the name terminated even when it is cut short.
    std::array<char, HOST_NAME_MAX + 1> name{};
    ::gethostname(name.data(), name.size() - 1);
    return name.data();
}

std::vector<IPAddress> HostInfo::FilteredLocalAddresses()
{
    const std::lock_guard lock(mutex);
    if (cacheUpdate && uptime() - *cacheUpdate < cacheLife)
        return cache;

    cache.clear();
    for (const std::string& name : services->hostNames()) {
        if (const auto address = IPAddress::TryParse(name); address && isUsable(*address))
            cache.push_back(*address);
    }
    cacheUpdate = uptime();
    return cache;
}

void HostInfo::setRestrictLocalAddressRanges(std::optional<std::vector<IPRange>> ranges)
{
    const std::lock_guard lock(mutex);
    restrictLocalAddressRanges = std::move(ranges);
}

bool HostInfo::isUsable(const IPAddress& address) const
{
    const std::string text = address.ToString();
    return !text.starts_with("169.254") && !text.starts_with("3.") &&
           (!restrictLocalAddressRanges || IPRange::Contains(*restrictLocalAddressRanges, address));
}

} // namespace PcLink
