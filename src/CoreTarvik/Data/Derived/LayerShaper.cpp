/*
 * Turns the levels and contrasts of one revolution into a displayed row. `shape` first writes the
 * scaled contrasts into the row; the modes that go on then read them back as deltas, one axis at a
 * time, and replace them by a level that the deltas modify. `levels` and `deltas` are scratch
 * buffers, refilled for an axis before they are read.
 */
#include "CoreTarvik/Data/Derived/LayerShaper.h"

#include <cmath>

namespace {

/// A vertical difference beyond this, in display units, is a transition and is shown with its whole magnitude.
constexpr float transition = 0.05f;

/// A level beyond this is a layer's own signal, and is read a little to the far side of its median.
constexpr float layerLevel = 0.1f;

PlanePoint gainsOf(LayerMode mode)
{
    switch (mode) {
    case LayerMode::RetainShape:
    case LayerMode::Accentuate:
    case LayerMode::TransitionsOnly: return {0.8f, 1};
    case LayerMode::StraightenOut: return {1.25f, 1.25f};
    case LayerMode::Off: break;
    }
    // Zero gains blank the row, since `shape` stops after the contrasts in this mode.
    return {};
}

void smooth(std::span<float> row)
{
    if (row.size() < 2)
        return;
    float left = row.front();
    // `left` keeps the value from before smoothing, so a column is not averaged with a neighbour
    // that is already smoothed. The ends come last and lean on the smoothed column beside them: 0,
    // 3, 0 becomes 0.75, 1, 0.75.
    for (std::size_t column = 1; column + 1 < row.size(); ++column)
        left = std::exchange(row[column], (left + row[column] + row[column + 1]) / 3);
    row.front() = (row.front() + 3 * row[1]) * 0.25f;
    row.back() = (row.back() + 3 * row[row.size() - 2]) * 0.25f;
}

} // namespace

void LayerShaper::shape(LayerMode mode, std::span<const Column> columns, const RevolutionRows::Row& row)
{
    const PlanePoint gains = gainsOf(mode);
    for (int column = 0; column < std::ssize(columns); ++column) {
        PlanePoint delta{gains.h * columns[column].contrast.h, gains.v * columns[column].contrast.v};
        // The sign of the vertical difference is kept: h 0.06 and v 0.08 give v 0.10.
        if (std::abs(delta.v) > transition)
            delta.v = std::copysign(std::sqrt(delta.squaredMagnitude()), delta.v);
        row.set(column, delta);
    }
    if (mode == LayerMode::Off || mode == LayerMode::TransitionsOnly)
        return;
    shapeAxis(mode, columns, &PlanePoint::h, row.horz);
    shapeAxis(mode, columns, &PlanePoint::v, row.vert);
}

float LayerShaper::calcAttenuatedTarget(float target, float delta)
{
    if (target == 0)
        return 0;
    if (target < 0)
        return -calcAttenuatedTarget(-target, -delta);
    const float sum = target + delta;
    // For a target of 0.4, a delta of 0 gives 0.2, 0.5 gives 0.3, -0.1 gives 0.15 and -0.9 gives
    // -0.1. The branches meet at a delta of 0 and at a sum of 0, so the curve has no jumps.
    return 0.5f * (delta > 0 ? std::sqrt(sum * target) : sum >= 0 ? sum : target - std::sqrt(-delta * target));
}

void LayerShaper::shapeAxis(LayerMode mode, std::span<const Column> columns, float PlanePoint::*axis,
                            std::span<float> row)
{
    levels.clear();
    for (const Column& column : columns)
        levels.add(column.level.*axis);
    mode == LayerMode::StraightenOut ? straightenOut(row) : retainShape(row);
}

void LayerShaper::retainShape(std::span<float> row) const
{
    float level = levels.evenMedian();
    if (std::abs(level) > layerLevel)
        level = levels.percentile(level > 0 ? 0.6 : 0.4);
    for (float& value : row)
        value = calcAttenuatedTarget(level, value);
    smooth(row);
}

void LayerShaper::straightenOut(std::span<float> row)
{
    // The median and the sum must be complete before the loop below overwrites the row they are
    // taken from.
    deltas.clear();
    double sum = 0;
    for (const float value : row) {
        deltas.add(value);
        sum += value;
    }
    const float level = levels.evenMedian();
    const float typical = std::abs(deltas.evenMedian());
    const double mean = std::abs(sum / row.size());
    for (float& value : row) {
        // The level shrinks towards zero by the local or typical delta, whichever is larger, plus
        // the mean, and stops at zero. A level of 0.5 with a value of 0.1, a typical delta of 0.05
        // and a mean of 0.1 leaves 0.3.
        const double left = std::max(0.0, std::abs(level) - (std::max(std::abs(value), typical) + mean));
        value = static_cast<float>(level > 0 ? left : -left);
    }
}
