#pragma once

#include "CoreTarvik/Data/Derived/LayerShaper.h"
#include "CoreTarvik/Data/ECChannel.h"

/// Shows where a rotating scanner passes from one layer of a stack to the next. It smooths a raw channel over a quarter
/// of a revolution, which hides cracks, and compares each revolution with the two before and the two after it.
class LayerChannel final : public ProcessedChannel {
public:
    explicit LayerChannel(const ChannelHost& host) : ProcessedChannel(host) {}

    /// `overlay` is the channel whose rows `Accentuate` adds; null for the other modes.
    void init(const ECChannel& source, ECChannel* overlay, int samplespersec, int rpm, LayerMode mode);

    /// The source has taken `slices` more.
    void incomingData(int slices) { filterChain.incomingData(slices); }
    /// The source has been emptied.
    void clear(bool nulls_too) { restart(nulls_too); }

    /// Picks the slices to calibrate on from those prepared.
    using Footprint = std::function<RingLayout(const RingLayout& prepared)>;

    /// Turns the footprint's mean signal to 90 degrees.
    void calibrateRotation(const Footprint& footprint);
    /// Makes the footprint's typical height two divisions.
    void calibrateScale(const Footprint& footprint);

private:
    PreparedWindow updateRows(const PreparedWindow& slices, double trans_pct) override;
    [[nodiscard]] std::span<const LayerShaper::Column> compare(const PreparedWindow& slices, int nth);

    ECChannel* overlaydata = nullptr;
    LayerMode layermode = LayerMode::RetainShape;
    LayerShaper shaper;
    std::array<LayerShaper::Column, RevolutionShape::maxWidth> columns;
};
