#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace PcLink {

using namespace std::chrono_literals;

using Milliseconds = std::chrono::milliseconds;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// A reading of the wall clock in the unit's time zone: for texts and for peers.
using LocalTime = std::chrono::local_time<Ticks>;
/// A reading of a clock that never jumps: for ages and intervals.
using Uptime = std::chrono::nanoseconds;

/// The wire counts ticks from 0001-01-01 00:00.
inline constexpr Ticks ticksAt1970{621'355'968'000'000'000};

[[nodiscard]] constexpr std::int64_t wireTicks(LocalTime time)
{
    return (time.time_since_epoch() + ticksAt1970).count();
}

/// `pattern` as strftime takes it, followed by a point and `decimals` digits of the second when that is above zero.
[[nodiscard]] std::string formatTime(LocalTime time, const char* pattern, int decimals = 0);

[[nodiscard]] inline std::string ToLongTimeString(LocalTime time)
{
    return formatTime(time, "%X");
}

/// Measures real time, as the sockets' time-outs do.
class Stopwatch {
public:
    [[nodiscard]] double ElapsedMilliseconds() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

} // namespace PcLink
