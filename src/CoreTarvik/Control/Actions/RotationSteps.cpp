/*
 * Turns by a step that depends on whether the key was just pressed or is being held.
 */
#include "CoreTarvik/Control/Actions/RotationSteps.h"

#include "CoreTarvik/State/AppState.h"

float RotationSteps::next(const Steps& steps)
{
    const auto [fine, coarse] = state.Options().FineRotationControl() ? steps.inTenths : steps.inDegrees;
    const bool followsPress = std::exchange(lastWasPress, !state.IsHeld());
    if (!state.IsHeld())
        return fine;
    // Holding on {1, 10} turns 1, 9, 10, 10; on {1, 1} the max keeps the first repeat from being
    // 0.
    return followsPress ? std::max(fine, coarse - fine) : coarse;
}
