#pragma once

#include "CoreTarvik/Model/Probe/EncoderTypes.h"

#include <optional>

/// One encoder: how its counts become a distance.
class WheelEncoderInfo : public QObject {
    Q_OBJECT

public:
    static constexpr float standardCircumference = 8.155575f; ///< cm

    /// `defaultResolution`, in counts per cm, is what a custom encoder starts with. It outlives the encoder.
    WheelEncoderInfo(WheelEncoderType type, const std::optional<float>& defaultResolution);

    [[nodiscard]] WheelEncoderType EncoderType() const { return encoder_type; }
    [[nodiscard]] float WheelCircumference() const { return wheel_circumference; } ///< cm
    [[nodiscard]] float CountsPerRev() const { return counts_per_rev; }
    /// A resolution given outright. Only scanner and custom encoders use it.
    [[nodiscard]] std::optional<float> CountsPerCmOverride() const { return counts_per_cm_override; }
    [[nodiscard]] ::CountDirection CountDirection() const { return count_direction; }
    /// The count that a cleared buffer starts from.
    [[nodiscard]] int Preset() const { return preset; }
    [[nodiscard]] bool PresetActive() const { return preset_active; }

    /// Also takes that type's wheel or resolution.
    void setEncoderType(WheelEncoderType type);
    void setWheelCircumference(float cm);
    void setCountsPerRev(float counts);
    void setCountsPerCmOverride(std::optional<float> counts);
    void setCountDirection(::CountDirection direction);
    void setPreset(int count);
    void setPresetActive(bool active);

    [[nodiscard]] bool usesOverride() const;
    /// 0 when the resolution is unknown.
    [[nodiscard]] float CountsPerCm() const;
    [[nodiscard]] float DistanceCm(float counts) const;

    /// The type's wheel or resolution; when `full`, also what the operator has set.
    void setToDefaults(bool full);
    void assign(const WheelEncoderInfo& other);
    [[nodiscard]] bool Matches(const WheelEncoderInfo& other) const;

signals:
    void ValueChanged();

private:
    template <class T>
    void update(T& field, T value);

    const std::optional<float>& default_resolution;
    WheelEncoderType encoder_type;
    float wheel_circumference = 0;
    float counts_per_rev = 0;
    std::optional<float> counts_per_cm_override;
    ::CountDirection count_direction = CountDirection::Normal;
    bool preset_active = true;
    int preset = 0;
};
