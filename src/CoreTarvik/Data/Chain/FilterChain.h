#pragma once

#include "CoreTarvik/Data/Chain/AlignedSignal.h"
#include "CoreTarvik/Data/Chain/FilterPlan.h"
#include "CoreTarvik/Data/Chain/GreenZone.h"
#include "CoreTarvik/Data/Chain/LinearStage.h"
#include "CoreTarvik/Data/Chain/MedianStages.h"
#include "CoreTarvik/Data/ChannelHost.h"

#include <memory>

class ChannelSettings;

/// From a channel's raw samples to its display values: spike filter, median, moving average, band filter, slew,
/// difference, null with rotation and scale, green zone.
///
/// Each stage is behind by some number of the newest slices. It recomputes only those and the half window before them,
/// so a frame costs the same however full the buffer is. Only the stages in use have rings.
class FilterChain {
public:
    /// Those who build rings of their own from the display values.
    enum class Reader { Rows, Merge, MergeRows, SweptMerge, Overlay, Count };

    explicit FilterChain(const ChannelHost& host) : host(host) {}

    /// Works on `ring` from now on, without filters. The ring must keep its size until the next call.
    void attach(const RawRing& ring);
    void setPlan(FilterPlan wanted);
    void setSlewOffset(SlewOffset offset, bool oddCoilsInOtherRow);
    /// The figure-six filter's taps follow the slices per revolution.
    void setExpectedScanlen(int slices) { expected_scanlen = slices; }

    [[nodiscard]] const FilterPlan& plan() const { return filters; }
    [[nodiscard]] SlewOffset Slew() const { return slew; }
    [[nodiscard]] const RingLayout& held() const { return raw->held; }

    /// The raw ring has grown by `slices`.
    void incomingData(int slices);
    /// Every stage starts afresh from the raw samples.
    void clearCachedData();
    /// Every display value is stale.
    void invalidateAll();
    /// The display values are stale. While acquiring, those off screen wait for `RevalidatePreparedData`.
    void invalidatePreparedData();
    void RevalidatePreparedData();

    /// Brings the display values up to date, with one record of `coils` for each coil.
    PreparedWindow prepareData(std::span<const ChannelSettings> coils);

    /// How many of the newest slices have been recomputed since `reader` last asked.
    [[nodiscard]] int takeChangedSlices(Reader reader);

    /// The signal before null, rotation and scale; it has `shownSlices` slices.
    [[nodiscard]] AlignedSignal signal();
    [[nodiscard]] int shownSlices() const;

    /// The moving average in counts; nothing while it is off.
    [[nodiscard]] PreparedWindow averaged();
    /// A steady reading from the spike filter's window; none while it is off.
    [[nodiscard]] std::optional<EcDataPoint> steadyReading(int coil);

private:
    void filterThroughAverage();
    [[nodiscard]] StageOutput counts() const;
    [[nodiscard]] StageOutput averagedCounts() const;
    [[nodiscard]] bool subtractsNull() const;
    [[nodiscard]] int figureSixSlices() const;
    void display(const AlignedSignal& source, std::span<const ChannelSettings> coils, int firstSlice);
    void displayThroughGreenZone(const AlignedSignal& source, std::span<const ChannelSettings> coils, int firstSlice);

    const ChannelHost& host;
    const RawRing* raw = nullptr;
    FilterPlan filters;
    SlewOffset slew;
    bool staggeredCoils = false;
    int expected_scanlen = 0;

    std::optional<RunningMedian> spike;
    std::unique_ptr<MedianStage> median;
    std::optional<LinearStage> average;
    std::optional<LinearStage> band;
    std::vector<GreenZone> greenZones; // one for each worker
    PlaneRings prepared;
    RingChanges preparedChanges;

    int raw_behind_by = 0;
    int hilobp_behind_by = 0;
    int prepared_data_behind_by = 0;
    std::array<int, static_cast<int>(Reader::Count)> readers_behind_by{};
    bool awaiting_prepared_data_refresh = false;
};
