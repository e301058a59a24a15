#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QString>

/// Liftoff, coating thickness or defect depth in one of their units. They are stored in mils, or as percent.
class ThicknessUnit {
public:
    ThicknessUnit(DepthUnit unit) : unit(unit) {}
    ThicknessUnit(LiftoffUnit unit) : unit(static_cast<DepthUnit>(unit)) {}

    /// "mm", "mils", "μm" or "%", translated.
    [[nodiscard]] QString name() const;
    /// Decimals.
    [[nodiscard]] int Precision() const;
    [[nodiscard]] double SystemValToDisplayVal(double stored) const { return stored * perMil(); }
    [[nodiscard]] double displayValToSystemVal(double shown) const { return shown / perMil(); }
    /// In the language's number format. A negative value, which is no reading, gives dashes.
    [[nodiscard]] QString SystemValToDisplayString(double stored, bool withUnit = true,
                                                   bool optionalDigits = false) const;

private:
    [[nodiscard]] double perMil() const;

    DepthUnit unit;
};
