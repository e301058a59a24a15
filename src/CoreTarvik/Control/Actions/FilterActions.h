#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// A channel's filters and mix, and the hole diameter from which a rotating scanner's automatic ones follow.
class FilterActions : public ControllerDuty {
public:
    explicit FilterActions(ECController& controller);

    void assign(int chan, const FilterSettings& filters);
    [[nodiscard]] QString automaticCutoffText(bool lowPass) const;
    void setHoleDiameter(double inches);

private:
    void adjustMix();
};
