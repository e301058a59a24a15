#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// What is on show: the head channel, the display mode, the layouts that panels and tools call for,
/// underlays, and the consequences of a changed display option.
class ViewActions : public ControllerDuty {
public:
    explicit ViewActions(ECController& controller);

    /// By +1 or -1. Merges of a multi-drive technique and the layer channel have no settings of their own.
    void stepChannel(int step, bool skipUnconfigurable);

private:
    void stepDisplayMode(int step);
    void panelChanged();
    void toolsFunctionChanged(ToolsFunction previous);
    void beginMeasuring();
    void clearOrSaveUnderlayData();
    void toggleUnderlayData();

    void reactToUnitChange();
    void reactToLanguageChange();
    void reactToDataViewChange();
    void reactToPaletteChange();

    bool position_next_meas = false; ///< The measurement box has not been placed on this recording yet.
};
