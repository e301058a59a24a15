/*
 * Converts an encoder's counts into centimetres, either from a resolution given outright or from
 * counts per revolution and wheel circumference. The setters of single values pass through one
 * helper, which stores the value and emits ValueChanged when it differs. A change of type goes
 * through setToDefaults(), which calls those same setters, so one change can emit several signals.
 */
#include "CoreTarvik/Model/Probe/WheelEncoderInfo.h"

#include "CoreTarvik/Model/OneOf.h"
#include "CoreTarvik/Model/Tracked.h"

namespace {

constexpr float standardCountsPerRev = 4096;
constexpr float druvaCountsPerCm = 196.8504f; // 500 per inch

} // namespace

WheelEncoderInfo::WheelEncoderInfo(WheelEncoderType type, const std::optional<float>& defaultResolution)
    : default_resolution(defaultResolution), encoder_type(type)
{
    setToDefaults(true);
}

template <class T>
void WheelEncoderInfo::update(T& field, T value)
{
    if (!differs(field, value))
        return;
    field = value;
    emit ValueChanged();
}

void WheelEncoderInfo::setEncoderType(WheelEncoderType type)
{
    // The exchange stores the new type and hands back the old one, so setToDefaults() already sees
    // the new type.
    if (std::exchange(encoder_type, type) == type)
        return;
    setToDefaults(false);
    // The setters may have emitted already, with part of the defaults in place. This signal comes
    // once all are set, and also when no default changed.
    emit ValueChanged();
}

void WheelEncoderInfo::setWheelCircumference(float cm)
{
    update(wheel_circumference, cm);
}

void WheelEncoderInfo::setCountsPerRev(float counts)
{
    update(counts_per_rev, counts);
}

void WheelEncoderInfo::setCountsPerCmOverride(std::optional<float> counts)
{
    update(counts_per_cm_override, counts);
}

void WheelEncoderInfo::setCountDirection(::CountDirection direction)
{
    update(count_direction, direction);
}

void WheelEncoderInfo::setPreset(int count)
{
    update(preset, count);
}

void WheelEncoderInfo::setPresetActive(bool active)
{
    update(preset_active, active);
}

bool WheelEncoderInfo::usesOverride() const
{
    // Other types may hold an override, but it has no effect on them.
    return counts_per_cm_override && isOneOf(encoder_type, WheelEncoderType::Druva, WheelEncoderType::Custom);
}

float WheelEncoderInfo::CountsPerCm() const
{
    if (usesOverride())
        return *counts_per_cm_override;
    // The standard wheel gives 4096 / 8.155575, about 502.2 counts per cm.
    return wheel_circumference == 0 ? 0 : counts_per_rev / wheel_circumference;
}

float WheelEncoderInfo::DistanceCm(float counts) const
{
    const double perCm = CountsPerCm();
    if (perCm == 0)
        return 0;
    // 1000 counts at 196.8504 per cm make 5.08 cm, or -5.08 cm when reversed.
    return static_cast<float>((count_direction == CountDirection::Reverse ? -counts : counts) / perCm);
}

void WheelEncoderInfo::setToDefaults(bool full)
{
    if (encoder_type == WheelEncoderType::Druva) {
        setCountsPerCmOverride(druvaCountsPerCm);
    } else if (full || (encoder_type == WheelEncoderType::Custom && !counts_per_cm_override)) {
        // A change from Druva to Custom keeps the 196.8504 already held, because an override is
        // present.
        setCountsPerCmOverride(default_resolution);
    }
    if (!isOneOf(encoder_type, WheelEncoderType::Druva, WheelEncoderType::Custom)) {
        setWheelCircumference(standardCircumference);
        setCountsPerRev(standardCountsPerRev);
    }
    if (full) {
        setCountDirection(CountDirection::Normal);
        setPreset(0);
        setPresetActive(true);
    }
}

void WheelEncoderInfo::assign(const WheelEncoderInfo& other)
{
    // The type goes first, because its defaults would otherwise overwrite the values copied below.
    // default_resolution is a reference and stays bound to this encoder's own source.
    setEncoderType(other.encoder_type);
    setCountsPerCmOverride(other.counts_per_cm_override);
    setCountsPerRev(other.counts_per_rev);
    setWheelCircumference(other.wheel_circumference);
    setCountDirection(other.count_direction);
    setPreset(other.preset);
    setPresetActive(other.preset_active);
}

bool WheelEncoderInfo::Matches(const WheelEncoderInfo& other) const
{
    return encoder_type == other.encoder_type && !differs(counts_per_cm_override, other.counts_per_cm_override) &&
           !differs(counts_per_rev, other.counts_per_rev) && !differs(wheel_circumference, other.wheel_circumference) &&
           count_direction == other.count_direction && preset == other.preset && preset_active == other.preset_active;
}
