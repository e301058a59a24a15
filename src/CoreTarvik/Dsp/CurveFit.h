#pragma once

#include <array>
#include <span>

namespace Dsp {

/// One point of a fit with three unknowns: `factors` · unknowns = `target`.
struct Equation {
    std::array<double, 3> factors{};
    double target = 0;
};

struct Fit {
    std::array<double, 3> unknowns{};
    /// False when the equations leave some combination of the unknowns open. The fit is then one of many.
    bool determined = false;
};

/// The least-squares solution, whatever the units of the factors: a frequency may stand beside its own square.
/// An unknown whose factors are all zero comes out as zero.
[[nodiscard]] Fit fit(std::span<const Equation> equations);

} // namespace Dsp
