#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

#include <filesystem>

/// The one-second clock: the time of day, the hardware's status, the network and the temperatures.
class UnitClock : public ControllerDuty {
public:
    explicit UnitClock(ECController& controller);

    void start();
    void stop() { clock.stop(); }

private:
    void clock_Tick();
    void checkTemperatures();
    /// False when a line cannot be read; the others still count.
    [[nodiscard]] bool readTemperatures(const QString& text);

    Platform::Timer clock;
    Platform::Uptime clock_previous{};
    int occasional_check = 0;
    std::optional<std::filesystem::file_time_type> LastCPUTempTime;
};
