#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QString>

/// The angle conventions, in degrees. Channels and techniques hold the software angle; the operator sees the user
/// angle. An angle that is not finite counts as 0.
namespace Angles {

/// Whether the mode shows tenths of a degree.
[[nodiscard]] constexpr bool isFine(AngleModes mode)
{
    return mode >= AngleModes::ASME_Fine;
}

/// Into [0, 360).
[[nodiscard]] float withinTurn(float angle);
/// Into [-0.01, 359.99): as `withinTurn`, but an angle a hair short of a whole turn stays next to 0.
[[nodiscard]] float normalised(float angle);

/// In [0, 360), or in (-180, 180] for the EDF modes.
[[nodiscard]] float SoftwareAngleToUserAngle(float angle, AngleModes mode);
[[nodiscard]] float UserAngleToSoftwareAngle(float angle, AngleModes mode);
/// To the precision that the operator sees.
[[nodiscard]] float AppropriatelyRoundedAngle(float angle, AngleModes mode);
[[nodiscard]] QString RotationString(float angle, AngleModes mode, bool withDegreeSign, bool invariantCulture = false);

/// An angle as files store it. Both parts carry the sign.
struct WholeAndTenths {
    int whole = 0;
    int tenths = 0;
};
[[nodiscard]] WholeAndTenths BreakAngle(float angle);
[[nodiscard]] float AssembleAngle(int whole, int tenths);

} // namespace Angles
