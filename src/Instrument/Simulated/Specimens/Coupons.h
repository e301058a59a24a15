#pragma once

#include "Instrument/Simulated/CoilModel.h"
#include "Instrument/Simulated/Specimens/Specimen.h"

#include <array>

namespace Simulated {

/// The conductivity probe at rest: in the air, or on a coupon, bare or under a plastic shim.
class Coupons final : public Specimen {
public:
    struct Material {
        const char* name;
        double percentIacs;
    };
    /// Coupons 1 to 9. Each is a row of the materials table.
    static constexpr std::array<Material, 9> Materials{{
        {"Tin, 6A1-4V", 1.0},
        {"Titanium", 3.55},
        {"Platinum - Nickel Alloys", 7.4},
        {"Platinum - Nickel Alloys", 13.6},
        {"Admiralty Brass", 24.0},
        {"Aluminum Alloy, 7075-T6", 32.0},
        {"Beryllium", 43.1},
        {"Aluminum, Pure", 61.01},
        {"Copper, Pure", 100.01},
    }};
    static constexpr std::array<double, 3> ShimMils{0, 4, 10};

    struct Placement {
        int coupon = 0; ///< 0 is air.
        int shim = 0;
    };

    Coupons(std::span<const Element> elements, Placement placement);

    /// What the probe picks up from any metal, in volts per volt of drive. It stays within the converter's range at
    /// 19 V and 22 dB.
    [[nodiscard]] static Phasor response(const CoilModel& coil, int hertz, double percentIacs, double liftoffMils);

    void respond(const Pose&, std::span<Phasor> responses) const override
    {
        std::ranges::copy(readings, responses.begin());
    }

private:
    std::vector<Phasor> readings;
};

} // namespace Simulated
