/*
 * Turns the alarm keys into edits of the head channel's alarm and lets callers read or set the
 * alarm of a given channel. Changes share one path: a copy of the setting is altered and handed to
 * set(), which stores it, passes state and type on to the technique and reports the setup as
 * changed. A sector is edited by its angles and magnitudes, a box by its x and y sides.
 */
#include "CoreTarvik/Control/Actions/AlarmActions.h"

#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr float smallestSide = 0.5f; // divisions
constexpr float fullTurn = 360;
constexpr int choices = 3; ///< Of the state, and of the type.

float AlarmArea::*memberOf(AlarmElement element)
{
    // The enumerator is the index, so this order must stay that of AlarmElement. A value beyond
    // the table makes at() throw.
    constexpr std::array members{&AlarmArea::x1,   &AlarmArea::x2,   &AlarmArea::y1, &AlarmArea::y2,
                                 &AlarmArea::mag1, &AlarmArea::mag2, &AlarmArea::t1, &AlarmArea::t2};
    return members.at(static_cast<std::size_t>(element));
}

bool isSector(const AlarmSetting& alarm)
{
    return alarm.type == ChannelSettings::AlarmSector;
}

void shift(float& low, float& high, float step)
{
    low += step;
    high += step;
}

void stretch(float low, float& high, float step)
{
    // Only the high side moves, and it stops half a division above the low one: with low 2, high
    // 2.6 and a step of -0.5 it ends at 2.5, not 2.1.
    high = std::max(high + step, low + smallestSide);
}

} // namespace

AlarmActions::AlarmActions(ECController& controller, RotationSteps& steps) : ControllerDuty(controller), steps(steps)
{
    on(&AppState::toggleAlarmStateAction, [this] { cycle(&AlarmSetting::state); });
    on(&AppState::toggleAlarmTypeAction, [this] { cycle(&AlarmSetting::type); });
    on(&AppState::moveAlarmLeftAction, [this] { edit(&AlarmActions::moveSideways, -1); });
    on(&AppState::moveAlarmRightAction, [this] { edit(&AlarmActions::moveSideways, 1); });
    on(&AppState::moveAlarmUpAction, [this] { edit(&AlarmActions::moveVertically, 1); });
    on(&AppState::moveAlarmDownAction, [this] { edit(&AlarmActions::moveVertically, -1); });
    on(&AppState::incAlarmHeightAction, [this] { edit(&AlarmActions::changeHeight, 1); });
    on(&AppState::decAlarmHeightAction, [this] { edit(&AlarmActions::changeHeight, -1); });
    on(&AppState::incAlarmWidthAction, [this] { edit(&AlarmActions::changeWidth, 1); });
    on(&AppState::decAlarmWidthAction, [this] { edit(&AlarmActions::changeWidth, -1); });
    connect(&state, &AppState::adjustConductivityAlarmAction, &controller,
            &ECController::mainPageShowConductivityAlarmSetter);
    connect(&state, &AppState::adjustLiftoffAlarmAction, &controller, &ECController::mainPageShowLiftoffAlarmSetter);
}

void AlarmActions::set(int chan, const AlarmSetting& alarm)
{
    // While a technique is being edited it can have channels that the data set has not got yet.
    const ChannelIndices changed =
        chan < data.NumChans() ? data.alarms().setAlarmStuff(chan, alarm) : ChannelIndices{chan};
    // The data set can name other channels than the one asked for, and the technique has to follow
    // in each of them. Indices without a technique channel are passed over.
    for (const int index : changed) {
        if (TarvoTechChannel* channel = technique.GetChan(index)) {
            channel->setAlarmState(alarm.state);
            channel->setAlarmType(alarm.type);
        }
    }
    setupChanged();
}

float AlarmActions::element(int chan, AlarmElement which) const
{
    return data.alarms().Alarm(chan).area.*memberOf(which);
}

void AlarmActions::setElement(int chan, AlarmElement which, float value)
{
    AlarmSetting alarm = data.alarms().Alarm(chan);
    alarm.area.*memberOf(which) = value;
    set(chan, alarm);
}

void AlarmActions::cycle(int AlarmSetting::*choice)
{
    AlarmSetting alarm = data.alarms().Alarm(headChan());
    // Wraps from the last choice to the first: 0, 1, 2, 0.
    alarm.*choice = (alarm.*choice + 1) % choices;
    set(headChan(), alarm);
    state.updateAppState();
}

void AlarmActions::edit(Edit change, float direction)
{
    AlarmSetting alarm = data.alarms().Alarm(headChan());
    (this->*change)(alarm, direction);
    set(headChan(), alarm);
}

float AlarmActions::lengthStep() const
{
    // In divisions, five times as far while the key is held.
    return state.IsHeld() ? 0.5f : 0.1f;
}

void AlarmActions::moveSideways(AlarmSetting& alarm, float direction)
{
    // Both ends move by the same step, so the width is kept. Angles take their step from
    // RotationSteps, not from lengthStep().
    if (isSector(alarm))
        shift(alarm.area.t1, alarm.area.t2, direction * steps.next(RotationSteps::alarmSector));
    else
        shift(alarm.area.x1, alarm.area.x2, direction * lengthStep());
}

void AlarmActions::moveVertically(AlarmSetting& alarm, float direction)
{
    if (isSector(alarm))
        shift(alarm.area.mag1, alarm.area.mag2, direction * lengthStep());
    else
        shift(alarm.area.y1, alarm.area.y2, direction * lengthStep());
}

void AlarmActions::changeHeight(AlarmSetting& alarm, float direction)
{
    if (isSector(alarm))
        stretch(alarm.area.mag1, alarm.area.mag2, direction * lengthStep());
    else
        stretch(alarm.area.y1, alarm.area.y2, direction * lengthStep());
}

void AlarmActions::changeWidth(AlarmSetting& alarm, float direction)
{
    AlarmArea& area = alarm.area;
    if (!isSector(alarm))
        return stretch(area.x1, area.x2, direction * lengthStep());

    // A sector may run through zero: from 350 to 10 degrees the difference is -340, and a full
    // turn makes it 20. Equal rounded angles count as a full turn, not as an empty sector.
    float span = options.AppropriatelyRoundedAngle(area.t2) - options.AppropriatelyRoundedAngle(area.t1);
    if (span <= 0)
        span += fullTurn;
    const float narrowest = options.FineRotationControl() ? 0.1f : 1;
    // The first angle stays put and the second follows from the span, so it can pass 360 here: 350
    // with a span widened to 21 gives 371. The clamp stops a full sector from growing further and
    // a narrow one from vanishing.
    area.t2 = area.t1 + std::clamp(span + direction * steps.next(RotationSteps::alarmSector), narrowest, fullTurn);
}
