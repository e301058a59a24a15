#pragma once

#include "CoreTarvik/Model/ChannelSettings.h"
#include "CoreTarvik/Model/EcDataPoint.h"

#include <span>
#include <vector>

class ChannelHost;
class FilterChain;

/// The null, rotation, scales and alarm area of each coil of a channel. A change marks the display values stale.
/// Angles are degrees; scales are display units per count.
class ChannelCoils {
public:
    ChannelCoils(const ChannelHost& host, FilterChain& chain) : host(host), chain(chain) {}

    /// Another number of coils starts from the defaults.
    void resize(int coils);
    void resetToDefaults();

    [[nodiscard]] std::span<const ChannelSettings> all() const { return settings; }
    [[nodiscard]] const ChannelSettings& operator[](int coil) const { return settings[coil]; }
    [[nodiscard]] int size() const { return static_cast<int>(settings.size()); }

    /// Lets `change(settings, coil)` alter every coil's record at will.
    void edit(const auto& change)
    {
        for (int coil = 0; coil < size(); ++coil)
            change(settings[coil], coil);
        invalidateAll();
    }

    [[nodiscard]] EcDataPoint Null(int coil = 0) const { return {settings[coil].null_h, settings[coil].null_v}; }
    void setNulls(EcDataPoint null);
    /// From a position in the rotated frame.
    void unrotateAndSetNulls(float h, float v);

    [[nodiscard]] float getRotation(int coil = 0) const { return settings[coil].rotation; }
    void setRotation(float degrees);
    void rotateBy(float degrees);
    /// Takes up a change of the angle mode.
    void forceUpdateRotation();

    [[nodiscard]] float getScaleX() const { return settings[0].scale_x; }
    [[nodiscard]] float getScaleY() const { return settings[0].scale_y; }
    [[nodiscard]] float AvgXScale() const;
    [[nodiscard]] float AvgYScale() const;
    [[nodiscard]] std::vector<float> getXScales() const;
    /// Ignored unless there is one for each coil.
    void setXScales(std::span<const float> scales);
    void setScale(float x, float y);
    void scaleXBy(float amt) { scaleXBy({&amt, 1}, -1); }
    void scaleYBy(float amt) { scaleYBy({&amt, 1}, -1); }
    /// Gives the first-named axis the scale of the other.
    void scaleXtoY();
    void scaleYtoX();

    // Calibration, with one step for each coil; of any other number of steps, the first serves every coil.
    // When `sgp_coil` names a coil, all coils take that coil's result.
    void rotateBy(std::span<const float> degrees, int sgp_coil);
    void scaleXBy(std::span<const float> scales, int sgp_coil);
    void scaleYBy(std::span<const float> scales, int sgp_coil);

    /// Takes the rotations and scales of the other channel of a cross-coil pair.
    void syncKellCalibration(const ChannelCoils& from_sis);

    void setAlarmStuff(int state, int type, AlarmArea area);

private:
    /// The rotation and scales of one coil.
    struct Pose {
        float rotation;
        float x;
        float y;

        bool operator==(const Pose&) const = default;
    };

    [[nodiscard]] Pose poseOf(int coil) const;
    /// Returns whether any coil has changed.
    bool repose(const auto& change);
    void reposeOnScreen(const auto& change);
    void calibrate(float Pose::*part, std::span<const float> steps, int sgp_coil, const auto& combine);
    void invalidateAll();

    const ChannelHost& host;
    FilterChain& chain;
    std::vector<ChannelSettings> settings = std::vector<ChannelSettings>(1);
};
