#pragma once

#include "Platform/Clock.h"

#include <QHash>

namespace Platform {

/// Time as it passes, with timers on Qt's event loop.
class RealClock final : public Clock {
public:
    [[nodiscard]] Uptime now() const override { return std::chrono::steady_clock::now() - origin; }

private:
    void arm(Timer& timer) override { ids.insert(&timer, timer.startTimer(timer.interval(), Qt::PreciseTimer)); }
    void disarm(Timer& timer) override { timer.killTimer(ids.take(&timer)); }

    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    QHash<const Timer*, int> ids;
};

} // namespace Platform
