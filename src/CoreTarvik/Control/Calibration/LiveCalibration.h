#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// Automatic rotation and scale of the head channel. While acquiring they first wait for the operator to pass the probe
/// over the reference, for as long as the rotation or scaling that asked goes on.
class LiveCalibration : public ControllerDuty {
public:
    explicit LiveCalibration(ECController& controller);

    /// How long the operator is given, not counting the delay of the filters.
    [[nodiscard]] std::chrono::milliseconds timeout() const;
    [[nodiscard]] std::optional<std::chrono::milliseconds> remaining() const;

    /// Once a frame, while acquiring.
    void countDown();
    /// A running wait begins again.
    void restart();
    void cancel();

private:
    enum class Kind { Rotation, Scale };

    struct Wait {
        Kind kind;
        Platform::Uptime left;
    };

    void request(Kind kind);
    void arm(Kind kind);
    void calibrateNow(Kind kind);
    [[nodiscard]] Platform::Uptime fullWait() const;

    std::optional<Wait> wait;
    Platform::Uptime last_caltimer_check{};
};
