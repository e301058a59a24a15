#pragma once

#include <span>
#include <vector>

namespace Dsp {

/// The x that brings `matrix` · x closest to `target`; where several do, the shortest of them.
/// `matrix` is stored row after row, `columns` values to a row, and has one row for each entry of `target`.
[[nodiscard]] std::vector<double> solveLeastSquares(std::span<const double> matrix, int columns,
                                                    std::span<const double> target);

} // namespace Dsp
