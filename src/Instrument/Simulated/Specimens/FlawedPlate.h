#pragma once

#include "Instrument/Simulated/Specimens/ArrayProbe.h"
#include "Instrument/Simulated/Specimens/SurfaceCoil.h"

namespace Simulated {

/// An array probe pushed along a plate with cracks and pits, and pulled back.
class FlawedPlate final : public Specimen {
public:
    /// A crack has a length along or across the scan; a pit has both.
    struct Flaw {
        double alongCm;  ///< From the start of the scan.
        double acrossCm; ///< From the centre line, towards the higher coils.
        double lengthCm;
        double widthCm;
        double depthMm;
    };
    static constexpr std::array<Flaw, 7> Flaws{{
        {4, -1.0, 1.2, 0, 1.0},
        {8, 0.5, 0, 1.4, 0.8},
        {11, -0.6, 0.2, 0.2, 0.5},
        {14, 0, 2.0, 0, 0.5},
        {18, 1.1, 0.35, 0.35, 1.0},
        {21.5, -0.4, 0, 0.8, 0.3},
        {25, 0.9, 0.8, 0, 0.2},
    }};
    static constexpr double LengthCm = 30;

    FlawedPlate(std::span<const Element> elements, const ArrayProbe& probe);

    [[nodiscard]] double pace() const override { return 5; }
    [[nodiscard]] double positionCm(double travelCm) const override { return toAndFro(travelCm, LengthCm); }
    void respond(const Pose& pose, std::span<Phasor> responses) const override;

private:
    struct Coil {
        Sensing sensing;
        SurfaceCoil pickup;
        double behindCm; ///< How far it trails the probe's foremost coil.
        double acrossCm;
        double radiusCm;
    };

    [[nodiscard]] static Coil coilOf(const Element& element, const ArrayProbe& probe, bool withCrossCoils);
    [[nodiscard]] static Phasor signalOf(const Flaw& flaw, const Coil& coil, double probeCm);

    std::vector<Coil> coils;
};

} // namespace Simulated
