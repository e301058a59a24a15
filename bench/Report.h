#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string_view>

namespace Bench {

/// The shortest of several runs, in milliseconds.
double fastestOf(int runs, const auto& work)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

/// One line of the speed table. The target is met when `figure` is at most `allowedRatio` times `reference`, which is a
/// peer measured in the same run, or a limit.
inline void report(std::string_view target, double figure, std::string_view referenceName, double reference,
                   double allowedRatio, std::string_view unit = "ms")
{
    const double ratio = figure / reference;
    fmt::print("| {} | {:.4g} {} | {} {:.4g} {} | {:.2f} (at most {:.2f}) | {} |\n", target, figure, unit,
               referenceName, reference, unit, ratio, allowedRatio, ratio <= allowedRatio ? "ok" : "MISS");
}

} // namespace Bench
