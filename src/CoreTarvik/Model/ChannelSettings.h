#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/EcDataPoint.h"

/// An alarm area in the operator's alarm units, which are ten times the display's.
struct AlarmArea {
    float x1 = -3.0f, x2 = -1.0f;   ///< The box's sides.
    float y1 = 1.5f, y2 = 4.5f;     ///< The box's or the band's bottom and top.
    float t1 = 15, t2 = 75;         ///< The sector's start and end, degrees.
    float mag1 = 2.0f, mag2 = 4.5f; ///< The sector's inner and outer radius.

    bool operator==(const AlarmArea&) const = default;
};

/// The geometry of one coil on the impedance plane: its null point, rotation and scales, and its alarm area.
/// Apart from the null point, the fields are for reading: the setters keep them consistent.
class ChannelSettings {
public:
    static constexpr float DEFAULT_DISPLAY_SCALE = 100.0f / 65535;
    static constexpr float RAWRAW_TO_VOLTS_CONVERSION = 20.0f / 65535; ///< Volts per raw count.

    /// The values of `alarm_state` and of `alarm_type`.
    static constexpr int AlarmOff = 0, AlarmInside = 1, AlarmOutside = 2;
    static constexpr int AlarmBox = 0, AlarmBand = 1, AlarmSector = 2;

    std::int16_t null_h = 0, null_v = 0; ///< Raw counts.
    float rotation = 0;                  ///< Degrees.
    /// Display units per raw count.
    float scale_x = DEFAULT_DISPLAY_SCALE, scale_y = DEFAULT_DISPLAY_SCALE;
    /// The scales times the cosine and sine of the rotation, rounded as the operator sees it.
    float cos_scale_x = DEFAULT_DISPLAY_SCALE, sin_scale_x = 0;
    float cos_scale_y = DEFAULT_DISPLAY_SCALE, neg_sin_scale_y = 0;

    AlarmArea alarm;
    int alarm_state = AlarmOff;
    int alarm_type = AlarmBox;

    /// Null point, rotation and scales; the alarm area stays.
    void resetToDefaults();

    [[nodiscard]] static float boundScale(float scale);
    void setScale(float scaleX, float scaleY, AngleModes mode);
    void setRotation(float angle, AngleModes mode);
    /// Neither normalises nor rounds.
    void setRotationInternal(float angle, float cos, float sin);

    /// A reading in raw counts, rotated and scaled.
    [[nodiscard]] float prepareHorz(float h, float v, bool relativeToNull) const
    {
        return combine(h, v, relativeToNull, cos_scale_x, sin_scale_x);
    }
    [[nodiscard]] float prepareVert(float h, float v, bool relativeToNull) const
    {
        return combine(h, v, relativeToNull, neg_sin_scale_y, cos_scale_y);
    }
    [[nodiscard]] float prepareHorz(EcDataPoint sample, bool relativeToNull) const
    {
        return prepareHorz(sample.h, sample.v, relativeToNull);
    }
    [[nodiscard]] float prepareVert(EcDataPoint sample, bool relativeToNull) const
    {
        return prepareVert(sample.h, sample.v, relativeToNull);
    }

    /// A position in the rotated frame, turned back. The scales are not undone.
    [[nodiscard]] std::int16_t unrotatedH(float h, float v, AngleModes mode) const;
    [[nodiscard]] std::int16_t unrotatedV(float h, float v, AngleModes mode) const;

    /// Orders each pair, rounds it to tenths and keeps it on the plane and at least half a unit wide.
    void setAlarmStuff(int state, int type, AlarmArea area);

    /// Tests a point in display units. Limits count as inside.
    [[nodiscard]] bool isAlarming(float h, float v, AngleModes mode) const;
    [[nodiscard]] static bool magInside(float h, float v, float innerSquared, float outerSquared);
    /// Angles run from the negative horizontal axis towards positive `v`.
    [[nodiscard]] static bool thetaInside(float h, float v, float t1, float t2, AngleModes mode);

private:
    [[nodiscard]] float combine(float h, float v, bool relativeToNull, float perH, float perV) const
    {
        return relativeToNull ? (h - null_h) * perH + (v - null_v) * perV : h * perH + v * perV;
    }

    /// The alarm area in display units, its radii squared.
    float alarm_h1 = 0, alarm_h2 = 0, alarm_v1 = 0, alarm_v2 = 0, alarm_m1 = 0, alarm_m2 = 0;
};
