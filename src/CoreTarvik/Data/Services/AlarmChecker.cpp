/*
 * Turns the newest slices into one finding per frame and keeps it for later queries about single
 * points. `checkAlarms` widens the frame by the filter delay and gives the same slice count to the
 * separate checks. Those on channel signals pass it through `settled`, which drops the newest
 * slices again, while saturation and speed are read right up to the newest slice. While acquiring,
 * `isAlarming` prefers the stored finding, so its answer can depend on the last `checkAlarms`
 * call.
 */
#include "CoreTarvik/Data/Services/AlarmChecker.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

constexpr double conductivityStepsPerPercent = 100;

// The unit sets how fine the comparison is; the reading and its limits are not themselves
// converted.
double liftoffStepsPerMil(LiftoffUnit unit)
{
    return unit == LiftoffUnit::MM ? 1000 : unit == LiftoffUnit::MILS ? 100 : 10;
}

/// Compares in whole steps, so that a reading which shows as the limit itself does not alarm.
bool outside(const CalibratedValue& reading, const std::optional<AcquisitionContext::Limits>& limits,
             double stepsPerUnit)
{
    // At 100 steps per unit and a maximum of 58.5, a reading of 58.504 rounds to 5850 steps, equal
    // to the limit, and passes; 58.506 rounds to 5851 and lies outside. Missing limits or an
    // invalid reading never count as outside.
    const auto steps = [&](double value) { return Base::roundEven(value * stepsPerUnit); };
    return limits && reading.valid &&
           (steps(reading.value) < steps(limits->min) || steps(reading.value) > steps(limits->max));
}

} // namespace

const std::optional<AlarmStatus>& AlarmChecker::checkAlarms(int last_x_slices)
{
    const int delay = data.filters().alarm_filter_delay_offset();
    // With 100 slices, a delay of 4 and 10 new ones, this gives 14; `settled` then drops the
    // newest 4 and leaves 10 to examine. The 4 dropped now fall into the next frame's share.
    const int slices = std::min(data.NumSlices() - delay, last_x_slices + delay);

    AlarmStatus found{.saturation = saturatedChannels(slices), .too_fast = movedTooFast(slices)};
    // Too few slices hold back the signal alarms alone; saturation and speed have already been
    // examined above.
    if (data.NumSlices() >= data.filters().alarm_min_numslices()) {
        for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan) {
            if ((chan == 0 && conductivityAlarms(slices)) || channelAlarms(data.channel(chan), slices))
                found.alarms.push_back(chan);
        }
    }
    // An uneventful frame clears the previous finding, so `isAlarming` falls back to testing the
    // point itself.
    status = found == AlarmStatus{} ? std::nullopt : std::optional(found);
    return status;
}

bool AlarmChecker::isAlarming(int chan, float x, float y, bool try_status) const
{
    const AcquisitionContext context = data.context();
    if (try_status && context.acquiring && status)
        return status->alarms.contains(chan);
    // The layer channel has no alarm of its own here, and a missing channel never alarms. Coil 0's
    // settings stand for the whole channel.
    const ECChannel* channel = data.IsLayerChan(chan) ? nullptr : data.baseChannel(chan);
    return channel && channel->coils()[0].isAlarming(x, y, context.angleMode);
}

AlarmSetting AlarmChecker::Alarm(int chan) const
{
    const ECChannel* channel = data.IsLayerChan(chan) ? nullptr : data.baseChannel(chan);
    if (!channel)
        return {};
    const ChannelSettings& settings = channel->coils()[0];
    return {settings.alarm, settings.alarm_state, settings.alarm_type};
}

// Sets the state and type in both the technique and the channel, so that the two agree. For a
// merge that `IsAbsRefMerge` reports, the last source is left untouched and is missing from the
// returned list too.
ChannelIndices AlarmChecker::setAlarmStuff(int chan, const AlarmSetting& alarm)
{
    ChannelIndices changed = data.sourceChans(chan);
    if (data.IsAbsRefMerge(chan))
        changed.pop_back();
    for (const int source : changed) {
        TarvoTechChannel& choices = *data.Technique().GetChan(source);
        choices.setAlarmState(alarm.state);
        choices.setAlarmType(alarm.type);
        data.channel(source).coils().setAlarmStuff(alarm.state, alarm.type, alarm.area);
    }
    return changed;
}

/// The newest `slices` of a window, less those that the filters have yet to settle.
RingLayout AlarmChecker::settled(const RingLayout& window, int slices) const
{
    const RingLayout recent = window.newest(slices);
    // Keeps the older part of the run. A run no longer than the delay becomes empty, and the loops
    // over it do nothing.
    return recent.part(0, std::max(0, recent.length - data.filters().alarm_filter_delay_offset()));
}

bool AlarmChecker::isConductivityAlarming(const CalibratedValue& iacs) const
{
    return outside(iacs, data.context().conductivityAlarm, conductivityStepsPerPercent);
}

bool AlarmChecker::isLiftoffAlarming(const CalibratedValue& mils) const
{
    const AcquisitionContext live = data.context();
    return outside(mils, live.liftoffAlarm, liftoffStepsPerMil(live.liftoffUnit));
}

bool AlarmChecker::conductivityAlarms(int slices)
{
    const TarvoTechnique& technique = data.Technique();
    if (!data.conductivityCalibrated() || !(technique.CondAlarmOn() || technique.LiftoffAlarmOn()))
        return false;

    const AcquisitionContext live = data.context();
    // Without limits `outside` is false, so a liftoff alarm that is off cannot set off channel 0.
    const auto liftoffLimits = technique.LiftoffAlarmOn() ? live.liftoffAlarm : std::nullopt;
    const PreparedWindow counts = data.channel(0).conductivityData();
    const RingLayout examined = settled(counts, slices);
    for (int entry = 0; entry < examined.length * examined.width; ++entry) {
        // The running number stands in for the coil: with two entries a slice, entry 5 is slice 2,
        // coil 1, and `index` still wraps it at the ring's end.
        const PlanePoint point = counts.entry(examined.index(0, entry));
        const auto reading = data.conductivity().read(point.h, point.v);
        if (outside(reading.conductivity, live.conductivityAlarm, conductivityStepsPerPercent) ||
            outside(reading.liftoff, liftoffLimits, liftoffStepsPerMil(live.liftoffUnit)))
            return true;
    }
    return false;
}

bool AlarmChecker::channelAlarms(ECChannel& channel, int slices)
{
    const ChannelSettings& settings = channel.coils()[0];
    if (settings.alarm_state == ChannelSettings::AlarmOff)
        return false;

    const PreparedWindow shown = channel.prepareData();
    const RingLayout examined = settled(shown, slices);
    // Coils outside the visible range are not examined, so hiding them also silences their alarms.
    const Base::Section coils = data.cursor().visibleCoils().of(shown.width);
    const AngleModes angleMode = data.context().angleMode;
    for (int slice = 0; slice < examined.length; ++slice) {
        for (int coil = coils.begin; coil < coils.end; ++coil) {
            const PlanePoint point = shown.entry(examined.index(slice, coil));
            if (settings.isAlarming(point.h, point.v, angleMode))
                return true;
        }
    }
    return false;
}

ChannelIndices AlarmChecker::saturatedChannels(int slices) const
{
    constexpr int words = InfoChannel::SatShortsPerSlice;
    const int rawChans = data.Technique().NumRawChans();
    if (std::ssize(satmasks) != words * rawChans)
        return {};

    const auto history = data.InfoChan().getSaturationShorts();
    InfoChannel::SaturationWords seen{};
    // Gathers the bits of the examined slices into one set of words, so the masks need comparing
    // once per channel rather than once per slice.
    for (int slice = std::max(0, history.length - slices); slice < history.length; ++slice)
        std::ranges::transform(seen, history.at(slice), seen.begin(), std::bit_or<std::int16_t>());

    ChannelIndices saturated;
    for (int chan = 0; chan < rawChans; ++chan) {
        const auto disjoint = [](int bits, int mask) { return (bits & mask) == 0; };
        // `std::equal` succeeds when no word shares a bit with its mask. Seen bits 0110 against
        // mask 0100 share one, so the comparison fails and the channel is listed.
        if (!std::equal(seen.begin(), seen.end(), satmasks.begin() + words * chan, disjoint))
            saturated.push_back(chan);
    }
    return saturated;
}

bool AlarmChecker::movedTooFast(int slices) const
{
    const auto flags = data.encoder().tooFasts();
    for (int slice = std::max(0, flags.length - slices); slice < flags.length; ++slice) {
        if (flags.at(slice))
            return true;
    }
    return false;
}
