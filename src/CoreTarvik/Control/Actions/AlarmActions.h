#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"
#include "CoreTarvik/Data/Services/AlarmChecker.h"

class RotationSteps;

/// A side of the alarm box, or a radius or an angle of the alarm sector.
enum class AlarmElement { X1, X2, Y1, Y2, M1, M2, T1, T2 };

/// Switching, moving and sizing a channel's alarm.
class AlarmActions : public ControllerDuty {
public:
    AlarmActions(ECController& controller, RotationSteps& steps);

    void set(int chan, const AlarmSetting& alarm);
    [[nodiscard]] float element(int chan, AlarmElement which) const;
    void setElement(int chan, AlarmElement which, float value);

private:
    using Edit = void (AlarmActions::*)(AlarmSetting& alarm, float direction);

    // The keys, which act on the head channel. A direction is +1 or -1.
    void cycle(int AlarmSetting::*choice);
    void edit(Edit change, float direction);
    void moveSideways(AlarmSetting& alarm, float direction);
    void moveVertically(AlarmSetting& alarm, float direction);
    void changeHeight(AlarmSetting& alarm, float direction);
    void changeWidth(AlarmSetting& alarm, float direction);

    /// In divisions.
    [[nodiscard]] float lengthStep() const;

    RotationSteps& steps;
};
