#pragma once

#include "CoreTarvik/Data/Files/ByteSink.h"

class ECData;
class TarvoProbeInfo;
class TarvoTechnique;

/// The samples of a recording: their count, the information channel's three runs and a block for each raw channel.
class SampleBlocks {
public:
    /// `count` slices, of which the newest lies `start` slices before the data set's newest.
    struct Stretch {
        int start = 0;
        int count = 0;
    };

    /// Masked coils are stored as zeros. False when the data set does not hold the stretch, or the sink fails.
    [[nodiscard]] static bool saveRawTo(const ECData& data, Stretch stretch, const ByteSink& sink);

    /// Finds and checks the blocks that a file of this version, technique and probe must hold, without copying them.
    /// Throws `Base::CorruptData`.
    SampleBlocks(Base::ByteReader& reader, int version, const TarvoTechnique& technique, const TarvoProbeInfo& probe);

    /// The data set must be empty, and made for the same technique and probe.
    void appendTo(ECData& data) const;

private:
    struct Channel {
        Base::ByteView points;
        int storedCoils = 0; ///< Old files have one more or one less than the channel.
    };

    void appendInformation(ECData& data) const;
    [[nodiscard]] std::int32_t readTriggerDistance(Base::ByteReader& run) const;

    int version;
    int slices;
    int encoders;
    Base::ByteView encoderRun;
    Base::ByteView triggerRun;
    Base::ByteView saturationRun;
    std::vector<Channel> channels;
};
