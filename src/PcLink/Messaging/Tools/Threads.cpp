/*
 * Runs work on detached threads that share ownership of one counter, so a thread may outlive its
 * group.
 */
#include "PcLink/Messaging/Tools/Threads.h"

#include <thread>

namespace PcLink {

void ThreadGroup::Start(std::function<void()> work)
{
    // Held until the increment below, so that quick work cannot decrement first.
    const std::lock_guard lock(count->mutex);
    std::thread([count = count, work = std::move(work)]() mutable {
        work();
        work = nullptr;
        const std::lock_guard lock(count->mutex);
        --count->running;
        count->changed.notify_all();
    }).detach();
    ++count->running;
}

int ThreadGroup::WaitForAll(Milliseconds timeout)
{
    std::unique_lock lock(count->mutex);
    count->changed.wait_for(lock, timeout, [this] { return count->running == 0; });
    return count->running;
}

} // namespace PcLink
