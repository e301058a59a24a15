#pragma once

#include "PcLink/Messaging/Tools/Time.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>

namespace PcLink {

class LinkLog;

enum class QueueItemPriority : std::int32_t { Lowest, BelowNormal, Normal, AboveNormal, Highest };

inline constexpr std::array<std::string_view, 5> QueueItemPriorityNames{"Lowest", "BelowNormal", "Normal",
                                                                        "AboveNormal", "Highest"};

[[nodiscard]] constexpr std::string_view MemberName(QueueItemPriority priority)
{
    return QueueItemPriorityNames.at(static_cast<std::size_t>(priority));
}

/// Runs jobs side by side: the highest priority first, and in order of arrival within a priority. Jobs may block on a
/// peer or a disk, so a thread is added whenever none is free, and idle ones end.
class CommsThreadPool {
public:
    explicit CommsThreadPool(const LinkLog& log, int mostThreads = 256);
    ~CommsThreadPool();

    /// A job reports its own failures; one that escapes is lost.
    void EnqueueItem(QueueItemPriority priority, std::function<void()> job);
    [[nodiscard]] int QueueCount() const;
    [[nodiscard]] std::string ToString() const;

    /// Drops the waiting jobs, and all that are queued before `EndShutdown` returns.
    void BeginShutdown();
    /// Waits up to twice `timeout` for the running jobs, leaves the rest to themselves and makes the pool usable again.
    void EndShutdown(Milliseconds timeout);

private:
    class Shift;
    [[nodiscard]] std::shared_ptr<Shift> currentShift() const;

    const LinkLog& log;
    int mostThreads;
    mutable std::mutex mutex;
    std::shared_ptr<Shift> shift;
};

} // namespace PcLink
