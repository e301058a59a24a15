#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// The data set-up and the display options change with every key press, so they are only marked here and written
/// when the unit has time.
class PendingSaves : public ControllerDuty {
public:
    explicit PendingSaves(ECController& controller) : ControllerDuty(controller) {}

    void markSetup() { need_save_setup = true; }
    void markOptions() { need_save_display_options = true; }

    /// The set-up of a reviewed file is dropped instead: it must never replace its technique's.
    void writeSetup();
    void writeAll();
    /// `writeAll`, at most once a second.
    void writeWhenDue();
    void dropSetup() { need_save_setup = false; }
    void dropAll() { need_save_setup = need_save_display_options = false; }

private:
    bool need_save_setup = false;
    bool need_save_display_options = false;
    std::chrono::seconds lastChance{};
};
