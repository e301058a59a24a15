/*
 * Converts between the stored angle and the one shown, folds angles into one turn and rounds them
 * to the precision of the mode. Values that are not finite are replaced by 0 on the way, so they
 * don't reach the results.
 */
#include "CoreTarvik/Model/Display/Angles.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Utilities/Text/Aapp.h"

namespace Angles {
namespace {

bool isInverted(AngleModes mode)
{
    return isOneOf(mode, AngleModes::ASMEInverted, AngleModes::ASMEInverted_Fine);
}

bool isEdf(AngleModes mode)
{
    return isOneOf(mode, AngleModes::EDF, AngleModes::EDF_Fine);
}

float finite(float angle)
{
    return std::isfinite(angle) ? angle : 0;
}

} // namespace

float withinTurn(float angle)
{
    // `fmod` keeps the sign of its input: -370 leaves -10, which becomes 350 below.
    const float rest = std::fmod(finite(angle), 360.0f);
    if (rest >= 0)
        return rest;
    // A tiny negative angle plus a turn rounds to the whole turn.
    return rest + 360 < 360 ? rest + 360 : 0;
}

float normalised(float angle)
{
    const float within = withinTurn(angle);
    // 359.995 becomes about -0.005.
    return within >= 359.99f ? within - 360 : within;
}

float SoftwareAngleToUserAngle(float angle, AngleModes mode)
{
    if (isEdf(mode))
        return 180 - withinTurn(angle);
    return withinTurn(isInverted(mode) ? finite(angle) + 180 : angle);
}

float UserAngleToSoftwareAngle(float angle, AngleModes mode)
{
    if (isEdf(mode))
        return withinTurn(180 - finite(angle));
    return withinTurn(isInverted(mode) ? finite(angle) - 180 : angle);
}

float AppropriatelyRoundedAngle(float angle, AngleModes mode)
{
    // The result isn't folded again: 359.7 gives 360 in a whole-degree mode.
    return finite(isFine(mode) ? Base::roundEven(angle * 10) / 10 : Base::roundEven(angle));
}

QString RotationString(float angle, AngleModes mode, bool withDegreeSign, bool invariantCulture)
{
    const QString number = Utilities::formatValue(AppropriatelyRoundedAngle(angle, mode), isFine(mode) ? "0.0" : "0",
                                                  invariantCulture ? Utilities::Culture::invariant() : Aapp::Culture());
    return withDegreeSign ? number + "°" : number;
}

WholeAndTenths BreakAngle(float angle)
{
    // Rounding the tenths before the split carries over properly: 12.97 gives 13 and 0, not 12 and
    // 10.
    const int tenths = Base::roundTo(finite(angle) * 10);
    return {tenths / 10, tenths % 10};
}

float AssembleAngle(int whole, int tenths)
{
    return static_cast<float>(whole + tenths / 10.0);
}

} // namespace Angles
