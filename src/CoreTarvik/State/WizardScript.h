#pragma once

#include <QString>

class AppState;

/// The steps of the calibration wizard that is running, and what each asks of the operator.
namespace WizardScript {

/// 0 when no wizard with steps is running.
[[nodiscard]] int stepCount(const AppState& state);
/// For the help line.
[[nodiscard]] QString helpText(const AppState& state);
/// The shorter prompt that is drawn inside the plot.
[[nodiscard]] QString prompt(const AppState& state);

/// The conductivity wizard lists its coupons, then its shims, then nulls in air. After that it takes every coupon bare
/// and then under each shim, and ends on the result.
constexpr int conductivityNullStep = 2;
/// The liftoff wizard lists its shims and nulls on the material. Then come the shims, the air and the result.
constexpr int liftoffNullStep = 1;

/// What the probe rests on at a step of the conductivity wizard.
struct Placement {
    int level; ///< 0 is the bare coupon; from 1, the shims.
    int coupon;
};
[[nodiscard]] Placement placementAt(int step, const AppState& state);

} // namespace WizardScript
