#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"
#include "CoreTarvik/Store/Files/SettingsStore.h"

/// How long the unit has been on, and acquiring, in its whole life.
class RunTimeMeter : public ControllerDuty {
public:
    explicit RunTimeMeter(ECController& controller);

    [[nodiscard]] RunTimes totals() const;
    /// Adds this session to the stored totals, once.
    void suspend();
    void resume();

private:
    class Stopwatch {
    public:
        explicit Stopwatch(Platform::Clock& clock) : clock(clock) {}
        [[nodiscard]] bool running() const { return since.has_value(); }
        [[nodiscard]] std::chrono::seconds elapsed() const;
        void run(bool on);
        void reset();

    private:
        Platform::Clock& clock;
        Platform::Uptime counted{};
        std::optional<Platform::Uptime> since;
    };

    RunTimes stored;
    Stopwatch runtime;
    Stopwatch acqtime;
};
