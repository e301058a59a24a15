#pragma once

#include <optional>

/// What was measured in the measurement box of one channel. A value that does not apply is none.
/// Phases are in degrees from 0 to below 360, clockwise from the left.
struct Measurement {
    struct Volts {
        float magnitude = 0;
        float vertical = 0;
        float horizontal = 0;

        bool operator==(const Volts&) const = default;
    };

    std::optional<int> Chan;

    // The measurement type fills one of these pairs.
    std::optional<float> VMaxVolts, VMaxAngle;
    std::optional<float> VppVolts, VppAngle;
    std::optional<Volts> CursorVolts; ///< At the centre of the box.
    std::optional<float> CursorAngle;

    std::optional<float> DepthMils; ///< Or percent of wall: the depth curve's own unit.
    /// The entries of the channel's two-dimensional window that were measured. No `MinLoc` means from the null point.
    std::optional<int> MinLoc, MaxLoc;

    // The size of the box: in cm where that is known, else in scans and degrees.
    std::optional<float> AxialLengthCm, TransLengthCm;
    std::optional<int> AxialLengthScans, TransLengthDeg;
    std::optional<int> TransStartCoil, TransStopCoil;

    // From the cursor to the centre of the box, likewise.
    std::optional<float> CursorDistCm;
    std::optional<int> CursorDistScans, CursorDistDeg;
    std::optional<int> CursorEncoderValue;

    /// The noise test's signal has come within 2 V of the converter's limits.
    bool nearing_rails = false;

    /// A measured record stays as it is, apart from its cursor values, until it is cleared.
    [[nodiscard]] bool isMeasured() const { return Chan && MaxLoc; }
    void clear() { *this = {}; }

    bool operator==(const Measurement&) const = default;
};
