#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// The data set-up, the display options and the underlay's offset change with every key press or pointer move, and the
/// unit's own settings with every step of a slider, so they are only marked here and written when the unit has time.
class PendingSaves : public ControllerDuty {
public:
    explicit PendingSaves(ECController& controller) : ControllerDuty(controller) {}

    void markSetup() { need_save_setup = true; }
    void markOptions() { need_save_display_options = true; }
    void markUnderlay() { need_save_underlay = true; }
    void markSystem() { need_save_system = true; }

    /// The set-up and the underlay belong to the data set on show, so this comes before it is replaced. In review
    /// both are dropped instead: neither may replace a technique's.
    void writeSetup();
    void writeAll();
    /// `writeAll`, at most once a second.
    void writeWhenDue();
    /// The unit's own settings are kept whatever happens to the technique.
    void dropAll() { need_save_setup = need_save_display_options = need_save_underlay = false; }
    /// For a data set whose technique is gone: its set-up and underlay have nowhere to go.
    void dropSetup() { need_save_setup = need_save_underlay = false; }

private:
    bool need_save_setup = false;
    bool need_save_display_options = false;
    bool need_save_underlay = false;
    bool need_save_system = false;
    std::chrono::seconds lastChance{};
};
