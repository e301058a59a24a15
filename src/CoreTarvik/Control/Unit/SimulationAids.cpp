/*
 * Feeds made-up probe events and readings into the program in place of hardware. Arrays are
 * plugged in and out as one-wire events on the state, while the coupon and the shim level are kept
 * here and turned into one reading for the data set's simulator. Each change is then announced
 * through a controller signal.
 */
#include "CoreTarvik/Control/Unit/SimulationAids.h"

#include "CoreTarvik/Control/ECController.h"

#include <numbers>

namespace {

constexpr int liftoffLevels = 3;
constexpr int coupons = 9;
/// Of every array that the simulation attaches; the instrument then reports the same.
constexpr auto simulatedSerialNumber = "123456789";

/// Better conductors lie further out and further round; a shim draws the reading in and turns it a little.
EcDataPoint readingOf(int coupon, int level)
{
    if (coupon == 0)
        return {};
    // Coupons 1 to 9 stand at 5 to 85 degrees, so the root in the turn below is never taken of a
    // negative number. A shim level turns coupon 5 by 5 degrees, but coupon 1 by only a third of
    // that.
    const double angle = 10.0 * coupon - 5;
    const double radius = std::sqrt(500.0 * coupon) * 100 * std::sqrt(liftoffLevels - level);
    const double radians = (angle + 5 * level * std::sqrt(1 - std::abs(45 - angle) / 45)) * std::numbers::pi / 180;
    return {static_cast<std::int16_t>(radius * std::cos(radians) * 0.6),
            static_cast<std::int16_t>(-radius * std::sin(radians))};
}

} // namespace

void SimulationAids::attachNextArray()
{
    const std::vector<FlexFamilyInfo> families = TarvoProbeInfo::FlexProbes();
    arrayFamily = (arrayFamily + 1) % families.size();
    const FlexFamilyInfo& family = families[arrayFamily];
    const QString id = family.GenericIsSpecific ? family.GenericBaseId : family.GenericBaseId + '1';

    state.SimulateArrayOneWireEvent(false, {}, {}, {});
    state.SimulateArrayOneWireEvent(true, id, simulatedSerialNumber, "i should be ignored");
    emit controller.simulatedArrayChanged(id, simulatedSerialNumber);
}

void SimulationAids::detachArray()
{
    state.SimulateArrayOneWireEvent(false, {}, {}, {});
    emit controller.simulatedArrayChanged({}, {});
}

void SimulationAids::setLiftoffLevel(int level)
{
    // Level 2 is the highest, since at 3 the radius would be zero.
    liftoff_level = std::clamp(level, 0, liftoffLevels - 1);
    placeSimulatedProbe();
    emit controller.simulatedLiftoffChanged(liftoff_level);
}

void SimulationAids::setCoupon(int index)
{
    cond_coupon = std::clamp(index, 0, coupons);
    placeSimulatedProbe();
    emit controller.simulatedCouponChanged(cond_coupon);
}

void SimulationAids::placeSimulatedProbe()
{
    data.simulator().conductivity_data_pt = readingOf(cond_coupon, liftoff_level);
    data.simulator().liftoff_level = liftoff_level;
}
