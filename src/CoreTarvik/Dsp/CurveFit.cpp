/*
 * Solves for three unknowns by scaling the factor columns to unit length, decomposing them and
 * scaling the solution back.
 */
#include "CoreTarvik/Dsp/CurveFit.h"

#include <Eigen/QR>

namespace Dsp {

Fit fit(std::span<const Equation> equations)
{
    // Columns of unit length that are closer to dependent than this would leave too few digits in the solution.
    constexpr double Independence = 1e-11;

    Eigen::MatrixXd factors(equations.size(), 3);
    Eigen::VectorXd targets(equations.size());
    for (Eigen::Index row = 0; row < factors.rows(); ++row) {
        factors.row(row) = Eigen::Map<const Eigen::RowVector3d>(equations[row].factors.data());
        targets[row] = equations[row].target;
    }
    // Without equations, or with a factor that is not finite, the result is three zeros, marked
    // undetermined.
    if (equations.empty() || !factors.allFinite())
        return {};

    std::array<double, 3> lengths{};
    for (int column = 0; column < 3; ++column) {
        const double length = factors.col(column).norm();
        // A column of zeros is divided by 1 instead of 0, and its unknown then comes out as 0.
        lengths[column] = length > 0 ? length : 1;
        factors.col(column) /= lengths[column];
    }

    Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> decomposition;
    // The threshold decides the rank during compute, so it must be set before.
    decomposition.setThreshold(Independence);
    const Eigen::VectorXd x = decomposition.compute(factors).solve(targets);
    return {{x[0] / lengths[0], x[1] / lengths[1], x[2] / lengths[2]}, decomposition.rank() == 3};
}

} // namespace Dsp
