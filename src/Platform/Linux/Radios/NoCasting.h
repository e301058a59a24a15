#pragma once

#include "Platform/Casting.h"
#include "Platform/Clock.h"

namespace Platform {

/// Linux has no standard Miracast service, so a search ends without a receiver.
class NoCasting final : public Casting {
public:
    explicit NoCasting(Clock& clock) : clock(clock) {}

    [[nodiscard]] std::unique_ptr<DeviceWatcher> watch() override;
    [[nodiscard]] std::unique_ptr<CastingConnection> createConnection(const Device& receiver) override;

private:
    Clock& clock;
};

} // namespace Platform
