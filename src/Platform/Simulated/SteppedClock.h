#pragma once

#include "Platform/Clock.h"

#include <atomic>
#include <vector>

namespace Platform {

/// A clock that stands still until it is told to advance.
class SteppedClock final : public Clock {
public:
    [[nodiscard]] Uptime now() const override { return time; }

    /// Moves time on. Each timer fires at its own moment, and queued calls and deferred deletions run in between.
    void advance(Uptime duration);
    /// Moves time on as a busy interface thread sees it: nothing fires meanwhile, and what fell due fires late, at the
    /// next `advance`.
    void stall(Uptime duration) { time = now() + duration; }
    /// Ends a stall with one turn of the event loop, as a real one takes it: the queued calls, then every timer that
    /// fell due meanwhile, and only then the deletions deferred by either.
    void turn();

private:
    struct Appointment {
        Uptime due;
        Timer* timer;
    };

    void arm(Timer& timer) override;
    void disarm(Timer& timer) override;

    std::atomic<Uptime> time{};
    std::vector<Appointment> appointments; ///< Soonest first; equal times in the order they were made.
};

} // namespace Platform
