#pragma once

#include "CoreTarvik/Data/AcquisitionContext.h"

class InfoChannel;

/// What a channel needs of the data set that it belongs to.
class ChannelHost {
public:
    [[nodiscard]] virtual AcquisitionContext context() const = 0;
    [[nodiscard]] virtual const InfoChannel& InfoChan() const = 0;
    [[nodiscard]] virtual bool FiltersDisabled() const = 0;
    [[nodiscard]] virtual double HoleDiameterInches() const = 0;

    /// The newest slices that no channel shows yet, because some coil row has still to pass over them.
    [[nodiscard]] virtual int slew_cant_process() const = 0;

    /// How many of the newest slices the live displays may redraw.
    [[nodiscard]] virtual int slicesOnScreen() const = 0;

protected:
    ~ChannelHost() = default;
};
