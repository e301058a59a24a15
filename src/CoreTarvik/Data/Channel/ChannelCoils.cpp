/*
 * Changes the per-coil calibration records and tells the filter chain what has become stale.
 * Rotation and scale changes go through `repose`, which works on a copy of each coil's pose and
 * writes back only real differences. Its result decides whether the chain is told at all. Nulls
 * and defaults go through `edit`, which invalidates everything every time.
 */
#include "CoreTarvik/Data/Channel/ChannelCoils.h"

#include "CoreTarvik/Data/Chain/FilterChain.h"

#include <numeric>

namespace {

/// Rotations closer than this, in degrees, are the same rotation.
constexpr float angleTolerance = 0.01f;

// Keeps the present rotation when the wanted one is within the tolerance, so that `repose` sees no
// change. With 45 held, 45.005 leaves 45, while 45.02 is taken.
float towards(float rotation, float wanted)
{
    return std::abs(wanted - rotation) > angleTolerance ? wanted : rotation;
}

// Sums in double to limit rounding error. It needs at least one coil, since the sum is divided by
// their number.
float mean(std::span<const ChannelSettings> coils, float ChannelSettings::*scale)
{
    const auto add = [&](double sum, const ChannelSettings& coil) { return sum + coil.*scale; };
    return static_cast<float>(std::accumulate(coils.begin(), coils.end(), 0.0, add) / coils.size());
}

} // namespace

// The comparison is exact, so a `change` that should ignore tiny differences has to do so itself,
// as `towards` does. The angle mode is read once and serves every coil.
bool ChannelCoils::repose(const auto& change)
{
    const AngleModes mode = host.context().angleMode;
    bool changed = false;
    for (int coil = 0; coil < size(); ++coil) {
        Pose pose = poseOf(coil);
        change(pose, coil);
        if (pose == poseOf(coil))
            continue;
        settings[coil].setRotation(pose.rotation, mode);
        settings[coil].setScale(pose.x, pose.y, mode);
        changed = true;
    }
    return changed;
}

// For changes that leave the chain's earlier results usable: only the prepared data is dropped.
// `setRotation` and `syncKellCalibration` call `invalidateAll` instead.
void ChannelCoils::reposeOnScreen(const auto& change)
{
    if (repose(change))
        chain.invalidatePreparedData();
}

void ChannelCoils::calibrate(float Pose::*part, std::span<const float> steps, int sgp_coil, const auto& combine)
{
    if (steps.empty())
        return;
    // `sgp_coil` counts only when there is a step for each coil; with any other number of steps it
    // is ignored.
    const bool perCoil = std::ssize(steps) == size();
    // Worked out before any coil changes, because `repose` writes as it goes and a later coil
    // would otherwise start from a result already stepped. Rotations 10 and 20 with steps 5 and 7
    // give 27 for both when `sgp_coil` is 1, and 15 and 27 when it is -1.
    std::optional<float> shared;
    if (perCoil && sgp_coil >= 0 && sgp_coil < size())
        shared = combine(poseOf(sgp_coil).*part, steps[sgp_coil]);
    reposeOnScreen(
        [&](Pose& pose, int coil) { pose.*part = shared.value_or(combine(pose.*part, steps[perCoil ? coil : 0])); });
}

void ChannelCoils::resize(int coils)
{
    // An unchanged count keeps the present calibration; any other count discards all of it.
    if (coils != size())
        settings.assign(coils, {});
}

void ChannelCoils::resetToDefaults()
{
    edit([](ChannelSettings& coil, int) { coil.resetToDefaults(); });
}

void ChannelCoils::setNulls(EcDataPoint null)
{
    edit([&](ChannelSettings& coil, int) {
        coil.null_h = null.h;
        coil.null_v = null.v;
    });
}

void ChannelCoils::unrotateAndSetNulls(float h, float v)
{
    edit([&, mode = host.context().angleMode](ChannelSettings& coil, int) {
        coil.null_h = coil.unrotatedH(h, v, mode);
        coil.null_v = coil.unrotatedV(h, v, mode);
    });
}

void ChannelCoils::setRotation(float degrees)
{
    if (repose([&](Pose& pose, int) { pose.rotation = towards(pose.rotation, degrees); }))
        invalidateAll();
}

void ChannelCoils::rotateBy(float degrees)
{
    rotateBy({&degrees, 1}, -1);
}

// The angles stay as they are, so `repose` would find nothing to do. Each coil is handed its own
// rotation again to have it taken up under the current mode.
void ChannelCoils::forceUpdateRotation()
{
    const AngleModes mode = host.context().angleMode;
    for (ChannelSettings& coil : settings)
        coil.setRotation(coil.rotation, mode);
    chain.invalidatePreparedData();
}

float ChannelCoils::AvgXScale() const
{
    return mean(settings, &ChannelSettings::scale_x);
}

float ChannelCoils::AvgYScale() const
{
    return mean(settings, &ChannelSettings::scale_y);
}

std::vector<float> ChannelCoils::getXScales() const
{
    std::vector<float> scales;
    for (const ChannelSettings& coil : settings)
        scales.push_back(coil.scale_x);
    return scales;
}

void ChannelCoils::setXScales(std::span<const float> scales)
{
    if (std::ssize(scales) == size())
        reposeOnScreen([&](Pose& pose, int coil) { pose.x = scales[coil]; });
}

void ChannelCoils::setScale(float x, float y)
{
    reposeOnScreen([&](Pose& pose, int) { pose = {pose.rotation, x, y}; });
}

void ChannelCoils::scaleXtoY()
{
    reposeOnScreen([](Pose& pose, int) { pose.x = pose.y; });
}

void ChannelCoils::scaleYtoX()
{
    reposeOnScreen([](Pose& pose, int) { pose.y = pose.x; });
}

void ChannelCoils::rotateBy(std::span<const float> degrees, int sgp_coil)
{
    calibrate(&Pose::rotation, degrees, sgp_coil, std::plus());
}

void ChannelCoils::scaleXBy(std::span<const float> scales, int sgp_coil)
{
    calibrate(&Pose::x, scales, sgp_coil, std::multiplies());
}

void ChannelCoils::scaleYBy(std::span<const float> scales, int sgp_coil)
{
    calibrate(&Pose::y, scales, sgp_coil, std::multiplies());
}

void ChannelCoils::syncKellCalibration(const ChannelCoils& from_sis)
{
    // Rotations follow with the tolerance, scales exactly. Pairs with differing numbers of coils
    // are left alone.
    const auto follow = [&](Pose& pose, int coil) {
        const Pose sister = from_sis.poseOf(coil);
        pose = {towards(pose.rotation, sister.rotation), sister.x, sister.y};
    };
    if (from_sis.size() == size() && repose(follow))
        invalidateAll();
}

void ChannelCoils::setAlarmStuff(int state, int type, AlarmArea area)
{
    for (ChannelSettings& coil : settings)
        coil.setAlarmStuff(state, type, area);
}

ChannelCoils::Pose ChannelCoils::poseOf(int coil) const
{
    return {settings[coil].rotation, settings[coil].scale_x, settings[coil].scale_y};
}

void ChannelCoils::invalidateAll()
{
    chain.invalidateAll();
}
