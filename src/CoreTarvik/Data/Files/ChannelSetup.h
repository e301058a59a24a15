#pragma once

#include "CoreTarvik/Data/Derived/LayerChannel.h"

namespace Utilities {
class XmlElement;
class XmlWriter;
} // namespace Utilities

/// One "ChannelSettings" element of a data set-up. It is read whole before any of it is applied.
class ChannelSetup {
public:
    static constexpr const char* ElementName = "ChannelSettings";

    /// How a set-up is applied.
    struct Rules {
        AngleModes angleMode = AngleModes::ASME;
        bool lockAspectRatio = false;
        bool keepNulls = false;
    };

    static void write(Utilities::XmlWriter& writer, const ECChannel& channel);
    static void write(Utilities::XmlWriter& writer, const LayerChannel& channel);

    /// `version` is the set-up's, in tenths. Throws `Base::CorruptData`.
    ChannelSetup(const Utilities::XmlElement& element, int version, const Rules& rules);

    [[nodiscard]] bool isForLayerChannel() const { return layer_chan; }
    void applyTo(ECChannel& channel) const;
    void applyTo(LayerChannel& channel) const;

private:
    struct Coil {
        float rotation = 0;
        float hscale = 0;
        float vscale = 0;
        EcDataPoint null;
    };

    [[nodiscard]] static AlarmArea readAlarmArea(const Utilities::XmlElement& element, int version);
    [[nodiscard]] std::optional<std::vector<Coil>> readCoils(const Utilities::XmlElement& element) const;
    void applyCoils(ChannelCoils& target) const;

    Rules rules;
    bool layer_chan;
    std::optional<std::vector<Coil>> coils; ///< None when its lists differ in length.
    AlarmArea alarm;
    std::optional<double> origin_x;
    std::optional<double> origin_y;
    Mix mix;
    DepthCurveSettings lengthCurve;
    DepthCurveSettings percentCurve;
};
