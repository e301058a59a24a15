#pragma once

#include "CoreTarvik/Data/RingWindow.h"
#include "CoreTarvik/Model/ChannelSettings.h"

#include <QVarLengthArray>

#include <optional>

class ECChannel;
class ECData;
struct CalibratedValue;

/// Indices of raw and mix channels.
using ChannelIndices = QVarLengthArray<int, 32>;

/// What one frame's slices have set off.
struct AlarmStatus {
    ChannelIndices alarms;     ///< 0 also stands for a conductivity or liftoff alarm
    ChannelIndices saturation; ///< raw channels whose input clipped
    bool too_fast = false;     ///< for the encoder's sampling

    bool operator==(const AlarmStatus&) const = default;
};

/// A channel's alarm. The state and the type take the values that `ChannelSettings` names.
struct AlarmSetting {
    AlarmArea area{0, 0, 0, 0, 0, 0, 0, 0};
    int state = ChannelSettings::AlarmOff;
    int type = ChannelSettings::AlarmBox;

    bool operator==(const AlarmSetting&) const = default;
};

/// Watches a data set's new slices for indications, saturation and excessive speed.
class AlarmChecker {
public:
    explicit AlarmChecker(ECData& data) : data(data) {}

    /// Examines the slices that have settled since the last frame, which brought `last_x_slices`. None when all is
    /// well.
    const std::optional<AlarmStatus>& checkAlarms(int last_x_slices);
    /// The last finding holds only for the data that it was made on: for when that has gone.
    void forget() { status.reset(); }

    /// Whether a point in display units alarms. With `try_status`, while acquiring, the last frame's finding decides.
    [[nodiscard]] bool isAlarming(int chan, float x, float y, bool try_status = true) const;

    // Whether a reading lies outside the limits of an alarm that is on.
    [[nodiscard]] bool isConductivityAlarming(const CalibratedValue& iacs) const;
    [[nodiscard]] bool isLiftoffAlarming(const CalibratedValue& mils) const;

    /// All zeros for the layer channel.
    [[nodiscard]] AlarmSetting Alarm(int chan) const;
    [[nodiscard]] int AlarmState(int chan) const { return Alarm(chan).state; }
    [[nodiscard]] int AlarmType(int chan) const { return Alarm(chan).type; }

    /// Returns the channels that took it.
    ChannelIndices setAlarmStuff(int chan, const AlarmSetting& alarm);

    /// Six masks for each raw channel, saying which saturation bits are its own. Any other number turns the check off.
    void setSatMasks(std::vector<std::int16_t> masks) { satmasks = std::move(masks); }

private:
    [[nodiscard]] RingLayout settled(const RingLayout& window, int slices) const;
    [[nodiscard]] bool conductivityAlarms(int slices);
    [[nodiscard]] bool channelAlarms(ECChannel& channel, int slices);
    [[nodiscard]] ChannelIndices saturatedChannels(int slices) const;
    [[nodiscard]] bool movedTooFast(int slices) const;

    ECData& data;
    std::vector<std::int16_t> satmasks;
    std::optional<AlarmStatus> status;
};
