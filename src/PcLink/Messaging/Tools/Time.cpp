/*
 * Splits a time into whole seconds for strftime and a remainder in ticks for the decimals.
 */
#include "PcLink/Messaging/Tools/Time.h"

#include <fmt/core.h>

#include <array>
#include <ctime>

namespace PcLink {

std::string formatTime(LocalTime time, const char* pattern, int decimals)
{
    const auto whole = std::chrono::floor<std::chrono::seconds>(time);
    const std::time_t seconds = whole.time_since_epoch().count();
    std::tm fields{};
    gmtime_r(&seconds, &fields);

    std::array<char, 64> buffer;
    std::string text(buffer.data(), std::strftime(buffer.data(), buffer.size(), pattern, &fields));
    // A second has seven digits of ticks: 1234567 with 3 decimals gives .123, cut off and not
    // rounded.
    if (decimals > 0)
        text += fmt::format(".{:07}", (time - whole).count()).substr(0, 1 + decimals);
    return text;
}

} // namespace PcLink
