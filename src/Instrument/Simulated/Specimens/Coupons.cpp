#include "Instrument/Simulated/Specimens/Coupons.h"

namespace Simulated {

namespace {

constexpr double MmPerMil = 0.0254;
constexpr double Coupling = 0.085; ///< The bridge's output for a change as large as the coil's whole reactance.

} // namespace

Coupons::Coupons(std::span<const Element> elements, Placement placement) : readings(elements.size())
{
    if (placement.coupon == 0)
        return;
    const CoilModel coil;
    std::ranges::transform(elements, readings.begin(), [&](const Element& element) {
        return response(coil, element.hertz, Materials.at(placement.coupon - 1).percentIacs,
                        ShimMils.at(placement.shim));
    });
}

Phasor Coupons::response(const CoilModel& coil, int hertz, double percentIacs, double liftoffMils)
{
    return Coupling * coil.impedanceChange(hertz, percentIacs, liftoffMils * MmPerMil);
}

} // namespace Simulated
