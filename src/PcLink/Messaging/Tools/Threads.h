#pragma once

#include "PcLink/Messaging/Tools/Time.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace PcLink {

/// A value that one thread waits for and others supply. The first value stands.
template <class T>
class Outcome {
public:
    void Set(T supplied)
    {
        const std::lock_guard lock(mutex);
        if (!value)
            value.emplace(std::move(supplied));
        changed.notify_all();
    }

    /// None when the time runs out.
    [[nodiscard]] std::optional<T> Wait(Milliseconds timeout) const
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, timeout, [this] { return value.has_value(); });
        return value;
    }

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::optional<T> value;
};

/// Threads that can be waited for with a time-out, and given up on. Each must own whatever it touches.
class ThreadGroup {
public:
    /// `work` must not throw. Throws `std::system_error` when the system has no thread to give.
    void Start(std::function<void()> work);
    /// Gives the number that are still running. A thread has let go of what it captured before it counts as ended.
    int WaitForAll(Milliseconds timeout);

private:
    struct Count {
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
    };
    std::shared_ptr<Count> count = std::make_shared<Count>();
};

} // namespace PcLink
