/*
 * Converts stored mils to the chosen unit and formats them, while percent passes through unscaled.
 */
#include "CoreTarvik/Model/Display/ThicknessUnit.h"

#include "Utilities/Text/Aapp.h"

#include <array>

QString ThicknessUnit::name() const
{
    constexpr std::array names{TR_KEY("mm"), TR_KEY("mils"), TR_KEY("μm")};
    // Percent has no entry in the table, so it must be caught before the enum value serves as an
    // index.
    return unit == DepthUnit::PCT ? "%" : Aapp::Translate(names[static_cast<std::size_t>(unit)]);
}

int ThicknessUnit::Precision() const
{
    return unit == DepthUnit::MM ? 3 : unit == DepthUnit::MILS ? 2 : unit == DepthUnit::UM ? 1 : 0;
}

double ThicknessUnit::perMil() const
{
    // For example, 10 mils are 0.254 mm or 254 μm.
    return unit == DepthUnit::MM ? 0.0254 : unit == DepthUnit::UM ? 25.4 : 1;
}

QString ThicknessUnit::SystemValToDisplayString(double stored, bool withUnit, bool optionalDigits) const
{
    // Millimetres give "0.000", or "0.###" with optional digits.
    const QString form = "0." + QString(Precision(), optionalDigits ? u'#' : u'0');
    const QString number =
        stored < 0 ? "---" : Utilities::formatValue(SystemValToDisplayVal(stored), form, Aapp::Culture());
    return withUnit ? number + ' ' + name() : number;
}
