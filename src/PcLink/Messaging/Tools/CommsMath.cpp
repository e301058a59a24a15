/*
 * Keeps weighted samples in order of arrival and works out their statistics on demand. New samples
 * join at the back and trimming takes from the front, so what remains is the most recent.
 */
#include "PcLink/Messaging/Tools/CommsMath.h"

#include "PcLink/Messaging/Failures.h"

#include <cmath>

namespace PcLink {
namespace {
constexpr double SMALLVALUE = 1e-10;
}

void CommsMath::AddValue(double value, double weight)
{
    if (std::isnan(value))
        throw ArgumentException("Value is NaN", "value");
    samples.push_back({value, weight});
}

void CommsMath::TrimList(int maxCount)
{
    // The test for empty ends the loop when `maxCount` is negative.
    while (!samples.empty() && Count() > maxCount)
        samples.pop_front();
}

double CommsMath::CalculateMean() const
{
    double sum = 0;
    double weights = 0;
    for (const auto [value, weight] : samples) {
        sum += weight * value;
        weights += weight;
    }
    // Values 10 and 20 with weights 1 and 3 give 70 / 4 = 17.5. Weights that sum to almost nothing
    // would make the quotient meaningless.
    const double mean = std::abs(weights) < SMALLVALUE ? 0 : sum / weights;
    if (std::isnan(mean))
        throw std::domain_error("Result is NaN.");
    return mean;
}

double CommsMath::CalculateStdDeviation() const
{
    if (samples.empty())
        throw ArgumentException("Unable to calculate standard deviation if no values are provided.", "localValues");
    if (samples.size() == 1)
        return std::sqrt(samples.front().value);

    const double mean = CalculateMean();
    double squares = 0;
    double weights = 0;
    for (const auto [value, weight] : samples) {
        squares += weight * (value - mean) * (value - mean);
        weights += weight;
    }
    // Weights that are all zero make this 0 / 0, so the deviation throws where the mean gives 0.
    if (std::isnan(squares / weights))
        throw std::domain_error("Error");
    return std::sqrt(squares / weights);
}

} // namespace PcLink
