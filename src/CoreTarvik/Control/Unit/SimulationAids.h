#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// The keys for work without hardware: plugging arrays in and out, and resting the probe on coupons and shims.
class SimulationAids : public ControllerDuty {
public:
    explicit SimulationAids(ECController& controller) : ControllerDuty(controller) {}

    /// In place of the one that is attached.
    void attachNextArray();
    void detachArray();
    void setLiftoffLevel(int level);
    void setCoupon(int index);

private:
    void placeSimulatedProbe();

    std::size_t arrayFamily = 0; ///< Of the array last attached.
    int liftoff_level = 0;
    int cond_coupon = 0;
};
