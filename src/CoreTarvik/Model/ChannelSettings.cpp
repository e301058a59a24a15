/*
 * Turns raw counts into display geometry and tests display points against the alarm area. The
 * setters store derived values, the products of scale and rotation and the alarm limits in display
 * units, and the reading methods use those instead of the inputs. A scale, rotation or alarm field
 * written directly therefore has no effect on them until the matching setter runs.
 */
#include "CoreTarvik/Model/ChannelSettings.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/Display/Angles.h"

#include <numbers>

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180;
constexpr float alarmUnitsPerDisplayUnit = 10;
constexpr float planeEdge = 20;
constexpr float largestRadius = 40;
constexpr float narrowestAlarm = 0.5f;

double shownRadians(float degrees, AngleModes mode)
{
    return Angles::AppropriatelyRoundedAngle(degrees, mode) * radiansPerDegree;
}

float toTenths(float value)
{
    return Base::roundEven(value * 10) / 10;
}

void limitSides(float& first, float& second)
{
    const auto [low, high] = std::minmax({first, second});
    first = std::clamp(toTenths(low), -planeEdge, planeEdge - narrowestAlarm);
    second = std::max(low + narrowestAlarm, std::min(planeEdge, toTenths(high)));
}

// Equal radii are pushed apart: 3.04 twice becomes 3.0 and 3.5. The inner radius stops half a unit
// short of the plane's edge, while the outer one may go up to 40.
void limitRadii(float& first, float& second)
{
    // The braced list makes `minmax` return copies, so `outer` survives the write to `first`.
    const auto [inner, outer] = std::minmax({first, second});
    first = std::clamp(toTenths(inner), 0.0f, planeEdge - narrowestAlarm);
    second = std::max(first + narrowestAlarm, std::min(largestRadius, toTenths(outer)));
}

} // namespace

void ChannelSettings::resetToDefaults()
{
    null_h = null_v = 0;
    scale_x = scale_y = DEFAULT_DISPLAY_SCALE;
    setRotationInternal(0, 1, 0);
}

float ChannelSettings::boundScale(float scale)
{
    // NaN is caught first because `clamp` would let it through.
    return std::isnan(scale) ? DEFAULT_DISPLAY_SCALE : std::clamp(scale, 1.0f / 65535, 1e6f / 65535);
}

void ChannelSettings::setScale(float scaleX, float scaleY, AngleModes mode)
{
    scale_x = boundScale(scaleX);
    scale_y = boundScale(scaleY);
    // The rotation is unchanged, but its products contain the old scales and have to be formed
    // again.
    setRotation(rotation, mode);
}

void ChannelSettings::setRotation(float angle, AngleModes mode)
{
    const float normal = Angles::normalised(angle);
    // The stored angle keeps its precision while the products follow the rounded one: in a
    // whole-degree mode 30.4 is stored, and the cosine is that of 30. A change of mode thus needs
    // another call.
    const double theta = shownRadians(normal, mode);
    setRotationInternal(normal, static_cast<float>(std::cos(theta)), static_cast<float>(std::sin(theta)));
}

void ChannelSettings::setRotationInternal(float angle, float cos, float sin)
{
    rotation = angle;
    cos_scale_x = scale_x * cos;
    sin_scale_x = scale_x * sin;
    cos_scale_y = scale_y * cos;
    neg_sin_scale_y = -sin * scale_y;
}

std::int16_t ChannelSettings::unrotatedH(float h, float v, AngleModes mode) const
{
    const double phi = -shownRadians(rotation, mode);
    return Base::roundTo<std::int16_t>(std::cos(phi) * h + std::sin(phi) * v);
}

std::int16_t ChannelSettings::unrotatedV(float h, float v, AngleModes mode) const
{
    // The vertical part is the horizontal formula applied to the point turned by a quarter, (v,
    // -h).
    return unrotatedH(v, -h, mode);
}

void ChannelSettings::setAlarmStuff(int state, int type, AlarmArea area)
{
    limitSides(area.x1, area.x2);
    limitSides(area.y1, area.y2);
    limitRadii(area.mag1, area.mag2);
    area.t1 = Angles::normalised(area.t1);
    area.t2 = Angles::normalised(area.t2);
    alarm = area;
    alarm_state = state;
    alarm_type = type;

    const auto shown = [](float value) { return value / alarmUnitsPerDisplayUnit; };
    alarm_h1 = shown(area.x1);
    alarm_h2 = shown(area.x2);
    alarm_v1 = shown(area.y1);
    alarm_v2 = shown(area.y2);
    // Squared so that `magInside` needs no root: a radius of 2 alarm units is 0.2 on the display
    // and is kept as 0.04.
    alarm_m1 = shown(area.mag1) * shown(area.mag1);
    alarm_m2 = shown(area.mag2) * shown(area.mag2);
}

bool ChannelSettings::isAlarming(float h, float v, AngleModes mode) const
{
    if (alarm_state == AlarmOff)
        return false;

    bool inside = false;
    switch (alarm_type) {
    case AlarmBox: inside = alarm_h1 <= h && h <= alarm_h2 && alarm_v1 <= v && v <= alarm_v2; break;
    case AlarmBand: inside = alarm_v1 <= v && v <= alarm_v2; break;
    case AlarmSector:
        inside = magInside(h, v, alarm_m1, alarm_m2) && thetaInside(h, v, alarm.t1, alarm.t2, mode);
        break;
    // Returns at once, since an unknown type treated as "not inside" would set off an outside
    // alarm.
    default: return false;
    }
    return inside == (alarm_state == AlarmInside);
}

bool ChannelSettings::magInside(float h, float v, float innerSquared, float outerSquared)
{
    const float squared = h * h + v * v;
    return innerSquared <= squared && squared <= outerSquared;
}

bool ChannelSettings::thetaInside(float h, float v, float t1, float t2, AngleModes mode)
{
    const float from = Angles::AppropriatelyRoundedAngle(t1, mode);
    const float to = Angles::AppropriatelyRoundedAngle(t2, mode);
    // Limits that round to the same angle give a span of 360, so they mean the whole turn and not
    // an empty sector.
    if ((to > from ? to - from : to + 360 - from) >= 359.99f)
        return true;

    // Rounding comes last, so that a point on a limit compares equal to it.
    const float exact = Angles::withinTurn(static_cast<float>(std::atan2(v, -h) / radiansPerDegree));
    // Rounding can yield 360, as for 359.7 in whole degrees; normalising makes that 0 again.
    const float angle = Angles::normalised(Angles::AppropriatelyRoundedAngle(exact, mode));
    // A sector whose end is below its start passes through 0: from 350 to 20 it takes in 355 and
    // 10 but not 180.
    return to >= from ? from <= angle && angle <= to : angle <= to || angle >= from;
}
