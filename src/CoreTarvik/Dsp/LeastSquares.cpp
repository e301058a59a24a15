#include "CoreTarvik/Dsp/LeastSquares.h"

#include <Eigen/QR>

namespace Dsp {

std::vector<double> solveLeastSquares(std::span<const double> matrix, int columns, std::span<const double> target)
{
    using Rows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
    const Eigen::Index rows = std::ssize(target);
    if (rows == 0)
        return std::vector<double>(columns);

    // Rounding grows with the number of rows, and must not pass for an independent column.
    Eigen::CompleteOrthogonalDecomposition<Eigen::MatrixXd> factors;
    factors.setThreshold(std::numeric_limits<double>::epsilon() * std::max<Eigen::Index>(rows, columns));
    factors.compute(Eigen::Map<const Rows>(matrix.data(), rows, columns));
    const Eigen::VectorXd solution = factors.solve(Eigen::Map<const Eigen::VectorXd>(target.data(), rows));
    return {solution.begin(), solution.end()};
}

} // namespace Dsp
