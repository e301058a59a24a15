#pragma once

#include "CoreTarvik/Model/Display/DisplayModes.h"

/// What the choice of channels needs to know of a data set. Its channels are numbered raw and mix first, then the layer
/// channel, then the merges.
struct DataSetFacts {
    const TarvoTechnique& technique;
    int rawAndMixChans = 1;
    int mergeChans = 0;
    bool hasLayerChan = false;
    bool acquiring = false;
    bool measuring = false; ///< The measurements tool is open.

    /// The layer channel counts only in review.
    [[nodiscard]] int NumChans() const { return rawAndMixChans + mergeChans + (hasLayerChan && !acquiring ? 1 : 0); }
};

/// Which channels the displays show: the head channel, which the operator steps, and those that go with it in the
/// current display mode.
class ShownChannels : public DisplayModes {
public:
    struct Companion {
        int chan = 0;
        bool merged = false; ///< `chan` is one of the two sources of the merge display.

        bool operator==(const Companion&) const = default;
    };

    [[nodiscard]] int validatedHeadChan(const DataSetFacts& data);
    [[nodiscard]] int HeadChan(const DataSetFacts& data) { return validatedHeadChan(data); }
    [[nodiscard]] Companion SecondaryChan(const DataSetFacts& data);
    [[nodiscard]] Companion TertiaryChan(const DataSetFacts& data);

    /// Steps by +1 or -1 among the channels that the display mode can show, and gives the new head channel.
    int incDecHeadChan(const DataSetFacts& data, int step);
    void MoveHeadToMixIfAvailable(const DataSetFacts& data);
    void MoveHeadToMergeIfAvailable(const DataSetFacts& data);
    /// From a weld array's cross coils to the array channel that goes with them.
    void forceArrayChanIfButtWeld(const TarvoTechnique& technique);

    /// Whether three impedance planes show a multi-drive technique's channels, group by group.
    [[nodiscard]] bool IsAbsDiffMultiDrivePlusMixMultiDispMode(const DataSetFacts& data);

private:
    [[nodiscard]] bool showsMergeDisplay(const DataSetFacts& data);
    [[nodiscard]] bool showsWeldProbeInfo(const DataSetFacts& data);
    [[nodiscard]] int acquiringHead(const DataSetFacts& data);
    [[nodiscard]] int steppedHead(const DataSetFacts& data, int step);
    [[nodiscard]] int acquiringSecondary(const DataSetFacts& data, int head);
    [[nodiscard]] int reviewSecondary(const DataSetFacts& data, int head);
};
