#pragma once

#include "CoreTarvik/Data/Chain/RawRing.h"

#include <array>
#include <optional>

/// What a mix channel adds to its primary source: an offset and a linear map of the secondary source, chosen so that a
/// signal which both frequencies see cancels.
struct Mix {
    double mix_offset_h = 0; ///< counts
    double mix_offset_v = 0;
    /// Three 2×2 matrices, row by row: for the secondary's sample, the one before it and the one after it.
    std::array<double, 12> mix_coefs{};

    /// Mixes the newest `slices` of `target`, which lies like `primary`. The neighbouring samples count only with
    /// `turbo`. A secondary of another size adds nothing.
    void apply(const RawRing& primary, const RawRing& secondary, RawRing& target, int slices, bool turbo) const;

    /// The mix that comes closest to silence over `footprint`. None when that is shorter than five slices.
    [[nodiscard]] static std::optional<Mix> fit(const RawRing& primary, const RawRing& secondary, RingLayout footprint,
                                                bool turbo);

    bool operator==(const Mix&) const = default;
};
