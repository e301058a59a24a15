#pragma once

#include "CoreTarvik/Model/Probe/WheelEncoderInfo.h"

#include <memory>

namespace Utilities {
class XmlElement;
class XmlWriter;
} // namespace Utilities

/// The encoders on a probe: none, one or two. A change of type or number makes and destroys encoders.
class TarvoEncoderAssembly : public QObject {
    Q_OBJECT

public:
    explicit TarvoEncoderAssembly(EncoderAssemblyType type = EncoderAssemblyType::None);

    /// Counts per cm that a custom encoder of this assembly starts with.
    std::optional<float> DefaultCustomResolution;

    [[nodiscard]] EncoderAssemblyType AssemblyType() const { return assembly_type; }
    void setAssemblyType(EncoderAssemblyType type);
    [[nodiscard]] int NumEncoders() const { return num_encoders; }
    /// Only a custom assembly has a choice.
    void setNumEncoders(int count);

    /// Null when there is no such encoder.
    [[nodiscard]] WheelEncoderInfo* Encoder1() const { return enc1.get(); }
    [[nodiscard]] WheelEncoderInfo* Encoder2() const { return enc2.get(); }
    [[nodiscard]] WheelEncoderInfo* AxialEncoder() const;
    [[nodiscard]] WheelEncoderInfo* TransEncoder() const;
    [[nodiscard]] bool HasEnc1() const { return enc1 != nullptr; }
    [[nodiscard]] bool HasEnc2() const { return enc2 != nullptr; }
    [[nodiscard]] bool HasAxialEncoder() const { return AxialEncoder() != nullptr; }
    [[nodiscard]] bool HasTransEncoder() const { return TransEncoder() != nullptr; }

    /// 0 without such an encoder.
    [[nodiscard]] float AxialDistanceCm(float counts) const;
    [[nodiscard]] float TransDistanceCm(float counts) const;

    void SetCountDirection(CountDirection direction);
    /// Fits the encoders that the type has; `resetEncoders` also forgets what the operator has set on them.
    void setToDefaults(bool resetEncoders);
    void assign(const TarvoEncoderAssembly& other);
    [[nodiscard]] bool Matches(const TarvoEncoderAssembly& other) const;

    void save(Utilities::XmlWriter& writer) const;
    /// Reads the assembly inside a probe's element.
    [[nodiscard]] bool load(const Utilities::XmlElement& probe);

signals:
    /// The assembly or one of its encoders has changed.
    void ValueChanged();

private:
    void read(const Utilities::XmlElement& element);
    void fit(std::unique_ptr<WheelEncoderInfo>& place, std::optional<WheelEncoderType> type, CountDirection direction);

    EncoderAssemblyType assembly_type;
    int num_encoders = 1;
    std::unique_ptr<WheelEncoderInfo> enc1;
    std::unique_ptr<WheelEncoderInfo> enc2;
};
