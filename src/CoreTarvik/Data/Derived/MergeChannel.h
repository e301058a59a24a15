#pragma once

#include "CoreTarvik/Data/ECChannel.h"

/// Two channels shown as one: an array's axial and transverse coils, the two halves of a cross coil, or a multi-drive
/// probe's reflection and absolute signals. It is computed when it is read.
class MergeChannel {
public:
    /// With `abs_reflection_merge` the sources are added; otherwise the stronger one shows.
    void init(ECChannel& axialorrefchan, ECChannel& transorabschan, bool abs_reflection_merge);

    /// Nothing when the sources hold no data or do not fit each other.
    PreparedWindow prepareData();
    /// The sum of the sources' per-revolution rows; without such rows it gives the slices.
    PreparedWindow prepareData2d(double trans_pct);

    /// The channels whose scales hold for the merge: the first source twice when the sources are added.
    [[nodiscard]] std::array<const ECChannel*, 2> scaleSources() const;

private:
    [[nodiscard]] bool compatible(const RingLayout& first, const RingLayout& second) const;
    void mergeSlice(const PreparedWindow& first, const PreparedWindow& second, int slice);

    ECChannel* axial_or_ref = nullptr;
    ECChannel* trans_or_abs = nullptr;
    bool absreflection = false;
    bool allStale = true;
    PlaneRings merged;
    RevolutionRows rows;
};
