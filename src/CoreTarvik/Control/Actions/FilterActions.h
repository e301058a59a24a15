#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// A channel's filters and mix, and the hole diameter from which a rotating scanner's automatic ones follow.
class FilterActions : public ControllerDuty {
public:
    explicit FilterActions(ECController& controller);

    void assign(int chan, const FilterSettings& filters);
    /// A rotating scanner's automatic cut-off in Hz, at the speed of the technique described; none for other probes.
    [[nodiscard]] std::optional<int> automaticCutoff(bool lowPass) const;
    [[nodiscard]] QString automaticCutoffText(bool lowPass) const;
    void setHoleDiameter(double inches);

private:
    [[nodiscard]] const TarvoTechnique& described() const;
    void adjustMix();
};
