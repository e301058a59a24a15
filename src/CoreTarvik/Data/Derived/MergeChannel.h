#pragma once

#include "CoreTarvik/Data/ECChannel.h"

/// Two channels shown as one: an array's axial and transverse coils, the two halves of a cross coil, or a multi-drive
/// probe's reflection and absolute signals. It is computed when it is read.
class MergeChannel {
public:
    explicit MergeChannel(const ChannelHost& host) : host(host) {}

    /// With `abs_reflection_merge` the sources are added; otherwise the stronger one shows.
    void init(ECChannel& axialorrefchan, ECChannel& transorabschan, bool abs_reflection_merge);

    /// Nothing when the sources hold no data or do not fit each other.
    PreparedWindow prepareData();
    /// The sum of the sources' per-revolution rows; without such rows it gives the slices.
    PreparedWindow prepareData2d(double trans_pct);

    /// Whether the sources are added, and the first one's scales hold for both.
    [[nodiscard]] bool addsSources() const { return absreflection; }

private:
    [[nodiscard]] bool compatible(const RingLayout& first, const RingLayout& second) const;
    void mergeSlice(const PreparedWindow& first, const PreparedWindow& second, int slice);
    [[nodiscard]] int takeChangedSlices(FilterChain::Reader reader);

    const ChannelHost& host;
    ECChannel* axial_or_ref = nullptr;
    ECChannel* trans_or_abs = nullptr;
    bool absreflection = false;
    bool allStale = true;
    PlaneRings merged;
    RingChanges mergedChanges;
    RevolutionRows rows;
};
