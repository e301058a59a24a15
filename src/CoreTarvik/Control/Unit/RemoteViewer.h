#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// The switch of the instrument's link to a viewer on a desktop computer.
class RemoteViewer : public ControllerDuty {
public:
    explicit RemoteViewer(ECController& controller) : ControllerDuty(controller) {}

    /// Before the link comes on, the instrument is told who the unit is.
    void setActive(bool active);

private:
    QCoro::Task<> introduceAndActivate();

    bool last_one = false;
};
