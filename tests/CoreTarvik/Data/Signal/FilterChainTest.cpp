/*
 * Checks a channel's filter chain against plain versions of the same filters and against itself
 * under other block sizes. LoneChannel stands in for the data set: it feeds numbered slices with
 * matching encoder values and returns the prepared window. reference() computes the same result
 * for one coil from the whole signal at once, filter by filter and then with the slew shift, and
 * endsAlike() compares the two. The signals depend only on slice and coil, so both sides can
 * produce them independently.
 */
#include "SignalBench.h"

#include <random>

namespace {

using Signal = std::vector<PlanePoint>;

/// Runs forwards for 50 slices and back for 30.
int encoderAt(int slice)
{
    // Each cycle of 80 slices rises from 0 to 50 and falls back to 20, where the next one begins,
    // so the count changes by one on every slice and never stands still. Direction is thus defined
    // at every slice.
    return slice / 80 * 20 + 50 - std::abs(slice % 80 - 50);
}

/// Drift, noise and now and then a flaw.
EcDataPoint sampleAt(int slice, int coil)
{
    // A flaw lasts four slices and returns every 61, and it comes seven slices earlier on each
    // further coil, so mixed-up coils are noticed. It lowers the horizontal value by 900 and
    // raises the vertical one by the same.
    const int flaw = (slice + 7 * coil) % 61 < 4 ? 900 : 0;
    return counts(slice / 8 + noiseAt(slice, coil, 40) - flaw, noiseAt(slice, coil + 100, 40) + flaw);
}

struct Layout {
    int coils = 1;
    ChanType type = ChanType::Diff;
    SlewOffset slew;
};

/// One channel without a data set around it, sampling at 1000 Hz and showing counts.
struct LoneChannel final : ChannelHost {
    // The bulk of the setup runs in the body, once the members exist. The filters are set at a
    // rate of 1000 samples per second, the rate that reference() assumes too.
    LoneChannel(const Layout& layout, const FilterParams& filters, int bufferSlices) : withheld(layout.slew.largest())
    {
        probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Orvil);
        info.init(0, bufferSlices, TarvoTechnique());
        channel.init({.coils = layout.coils, .type = layout.type, .bufferSlices = bufferSlices});
        channel.setSlewOffset(layout.slew);
        channel.setFilterStuff(filters, {.samplespersec = 1000});
        channel.coils().setScale(1, 1);
    }

    AcquisitionContext context() const override { return {}; }
    const InfoChannel& InfoChan() const override { return info; }
    bool FiltersDisabled() const override { return false; }
    double HoleDiameterInches() const override { return 0.25; }
    int slew_cant_process() const override { return withheld; }
    int slicesOnScreen() const override { return 0; }

    PreparedWindow feed(int slices)
    {
        // The samples and the encoder value of a slice must carry the same number, so fed moves on
        // only after all coils are written.
        channel.appendSlices(slices, [&](std::span<EcDataPoint> slice) {
            for (int coil = 0; coil < std::ssize(slice); ++coil)
                slice[coil] = signal(fed, coil);
            info.append({.axial = encoderAt(fed++)});
        });
        return channel.prepareData();
    }

    std::function<EcDataPoint(int, int)> signal = sampleAt;
    // Must stay declared ahead of info, which is built from it.
    TarvoProbeInfo probe;
    InfoChannel info{probe};
    ECChannel channel{*this};
    // Newest slices that cannot be shown yet. With slew offsets of 2 and 7, a slice may need the
    // sample seven further on, so seven stay back and 600 slices give a window of 593.
    int withheld;
    int fed = 0;
};

// One coil without slew, three absolute coils, whose odd one swaps its offsets, and two array
// coils with one offset at zero.
const Layout layouts[] = {{}, {3, ChanType::Abs, {2, 7}}, {2, ChanType::ArrayAxial, {5, 0}}};

// First and Last differ only in greenzone_cutoff, which filtersOf() sets to 0 or 300.
enum class Spike { Off, First, Last };
enum class Median { Off, Running, Continuous };
using Combination = std::tuple<Spike, Median, bool, bool, int>;

FilterParams filtersOf(const Combination& combination)
{
    const auto [spike, median, average, band, difference] = combination;
    // The band flag switches hp_active and lp_active together. A difference of 0 turns that filter
    // off, 11 subtracts the slice 11 back, and -1 picks the weighted sum of slices 2 to 8 back.
    return {.median_active = median != Median::Off,
            .median_continuous = median == Median::Continuous,
            .median_hz = 40,
            .spike_active = spike != Spike::Off,
            .ma_active = average,
            .ma_length = 6,
            .greenzone_cutoff = spike == Spike::Last ? 300.0f : 0,
            .cc_rate = difference,
            .hp_active = band,
            .lp_active = band,
            .cc_active = difference != 0};
}

// The filters as they are defined, for one coil's whole signal.

float medianOf(std::span<const PlanePoint> window, float PlanePoint::*axis)
{
    // Works on a copy, one axis at a time, so the two halves of a result can come from different
    // slices. An even window takes the upper of its two middle values, and the window must not be
    // empty.
    Signal sorted(window.begin(), window.end());
    std::ranges::sort(sorted, {}, axis);
    return sorted[sorted.size() / 2].*axis;
}

Signal centredMedian(const Signal& in, int length)
{
    Signal out;
    for (int at = 0; at < std::ssize(in); ++at) {
        // Near the ends the window is pushed inwards, not shortened: with length 5, slices 0, 1
        // and 2 all use slices 0 to 4. The signal must be at least as long as the window, or the
        // clamp would have its limits the wrong way round.
        const auto window = std::span(in).subspan(std::clamp<int>(at - length / 2, 0, in.size() - length), length);
        out.push_back({medianOf(window, &PlanePoint::h), medianOf(window, &PlanePoint::v)});
    }
    return out;
}

Signal backgroundMedian(const Signal& in, int length, double cutoff)
{
    // A cutoff of 10 gives a limit of about 690 counts from zero, and a second one of about 73
    // counts from the current median.
    const double near = cutoff / 95 * 6552;
    // Starting with a full window of zeros means every slice has a median, and the level stays at
    // zero until enough real points have come in.
    Signal accepted(length);
    Signal out;
    PlanePoint median;
    for (const PlanePoint point : in) {
        // A point that is far from both zero and the last median is not added, so a flaw leaves
        // the level where it was. The median assigned below is the one that the next point is
        // judged by, so the slices must be taken in order.
        if (std::sqrt(point.squaredMagnitude()) <= near ||
            std::sqrt((point - median).squaredMagnitude()) <= near * cutoff / 95)
            accepted.push_back(point);
        const auto window = std::span(accepted).last(length);
        out.push_back(median = {medianOf(window, &PlanePoint::h), medianOf(window, &PlanePoint::v)});
    }
    return out;
}

Signal convolved(const Signal& in, std::span<const float> taps, int skip = 1)
{
    // Six taps one slice apart reach from 3 before to 2 after the slice, and seven taps three
    // apart reach 9 to either side.
    const int half = ((std::ssize(taps) - 1) * skip + 1) / 2;
    // Starting from a copy leaves the slices at both ends, where the taps would not fit, with
    // their input value.
    Signal out = in;
    for (int at = half; at < std::ssize(in) - half; ++at) {
        out[at] = {};
        for (int tap = 0; tap < std::ssize(taps); ++tap)
            out[at] = out[at] + in[at - half + tap * skip] * taps[tap];
    }
    return out;
}

Signal differenced(const Signal& in, int distance)
{
    // Slices before the first count as zero, so the first results are the input itself.
    const auto before = [&](int at) { return at < 0 ? PlanePoint{} : in[at]; };
    Signal out;
    for (int at = 0; at < std::ssize(in); ++at) {
        // Symmetric about the slice five back, which has the largest weight.
        const PlanePoint six = before(at - 2) + before(at - 8) + (before(at - 3) + before(at - 7)) * 1.5f +
                               (before(at - 4) + before(at - 6)) * 3 + before(at - 5) * 5;
        out.push_back(in[at] - (distance > 0 ? before(at - distance) : six * (1 / 15.0f)));
    }
    return out;
}

Signal reference(const Layout& layout, const FilterParams& filters, int coil, int slices)
{
    Signal raw;
    for (int slice = 0; slice < slices; ++slice)
        raw.push_back({float(sampleAt(slice, coil).h), float(sampleAt(slice, coil).v)});

    // The green zone cutoff is not reproduced here, so a combination with Spike::Last must not be
    // compared with this result.
    Signal signal = filters.preSpikeActive() ? centredMedian(raw, filters.spike_length) : raw;
    if (filters.median_active) {
        // The level is taken from the raw signal even when the spike filter has already changed
        // the other one. Its 25 slices match a median_hz of 40 at 1000 samples per second.
        const Signal level = filters.median_continuous ? backgroundMedian(raw, 25, filters.median_continuous_cutoff)
                                                       : centredMedian(raw, 25);
        std::ranges::transform(signal, level, signal.begin(), std::minus());
    }
    if (filters.ma_active)
        signal = convolved(signal, std::vector(filters.ma_length, 1.0f / filters.ma_length));
    if (filters.lp_active)
        signal = convolved(signal, Dsp::HiLoFilter(1000, filters.low_cut, filters.high_cut, 3).Coefs());
    if (filters.cc_active)
        signal = differenced(signal, filters.cc_rate);

    Signal aligned;
    // The shift comes last, after all filters. The direction is the step to the next slice: slice
    // 49 goes from 49 to 50 and uses one offset, slice 50 goes back to 49 and uses the other.
    // Stopping short by the largest offset keeps the index within the signal.
    for (int slice = 0; slice < slices - layout.slew.largest(); ++slice) {
        const bool up = encoderAt(slice + 1) > encoderAt(slice);
        const bool swapped = layout.type == ChanType::Abs && coil % 2 == 1;
        aligned.push_back(signal[slice + (up != swapped ? layout.slew.pos : layout.slew.neg)]);
    }
    return aligned;
}

Signal coilOf(const PreparedWindow& shown, int coil)
{
    Signal signal;
    for (int slice = 0; slice < shown.length; ++slice)
        signal.push_back(shown.at(slice, coil));
    return signal;
}

class FilterCombination : public testing::TestWithParam<Combination> {
protected:
    static constexpr int slices = 1000;
    const FilterParams filters = filtersOf(GetParam());
};

TEST_P(FilterCombination, GivesTheSameResultWhateverTheBlockSizesAndTheWorkers)
{
    std::mt19937 random(7);
    for (const Layout& layout : layouts) {
        // Computed before the worker pool exists, to have a result to compare the pool's with. The
        // points are copied out within the same expression, while the temporary channel is still
        // alive.
        const Signal whole = pointsOf(LoneChannel(layout, filters, slices + 50).feed(slices));

        const Base::WorkerPool workers;
        EXPECT_EQ(pointsOf(LoneChannel(layout, filters, slices + 50).feed(slices)), whole);

        // 1000 slices pass through a buffer of 253, so it turns over almost four times and state
        // has to carry across each wrap.
        LoneChannel live(layout, filters, 253);
        // Mixes very short blocks with blocks of up to 120 slices, and the limit makes the run end
        // at exactly 1000. The generator has a fixed seed and runs on from one layout to the next.
        while (live.fed < slices)
            live.feed(std::min<int>(slices - live.fed, 1 + random() % (random() % 2 ? 6 : 120)));
        const PreparedWindow shown = live.channel.prepareData();
        EXPECT_EQ(shown.length, 253 - layout.slew.largest());
        EXPECT_TRUE(endsAlike(pointsOf(shown), whole, 0.01f)) << layout.coils << " coils";
    }
}

// 3 × 3 × 2 × 2 × 3 = 108 combinations, each run on all three layouts.
INSTANTIATE_TEST_SUITE_P(All, FilterCombination,
                         testing::Combine(testing::Values(Spike::Off, Spike::First, Spike::Last),
                                          testing::Values(Median::Off, Median::Running, Median::Continuous),
                                          testing::Bool(), testing::Bool(), testing::Values(0, 11, -1)));

TEST(FilterChain, AgreesWithTheFiltersDefinitions)
{
    const Combination combinations[] = {
        {Spike::Off, Median::Off, false, false, 0},     {Spike::First, Median::Off, false, false, 0},
        {Spike::Off, Median::Running, false, false, 0}, {Spike::Off, Median::Continuous, false, false, 0},
        {Spike::Off, Median::Off, true, false, 0},      {Spike::Off, Median::Off, false, true, 0},
        {Spike::Off, Median::Off, false, false, 11},    {Spike::Off, Median::Off, true, false, -1},
        {Spike::First, Median::Running, true, true, 3},
    };
    for (const Combination& combination : combinations) {
        FilterParams filters = filtersOf(combination);
        // Low enough to shut the flaws out of the background: their magnitude is about 1270 counts
        // against a limit of about 690.
        filters.median_continuous_cutoff = 10;
        for (const Layout& layout : layouts) {
            // The buffer is larger than the 600 slices fed, so the window starts at slice 0 just
            // as reference() does.
            LoneChannel lone(layout, filters, 700);
            const PreparedWindow shown = lone.feed(600);
            ASSERT_EQ(shown.length, 600 - layout.slew.largest());
            for (int coil = 0; coil < layout.coils; ++coil)
                EXPECT_TRUE(endsAlike(coilOf(shown, coil), reference(layout, filters, coil, 600), 0.01f))
                    << testing::PrintToString(combination) << ", coil " << coil << " of " << layout.coils;
        }
    }
}

TEST(FilterChain, ALongBandFilterUsesEveryThirdSlice)
{
    LoneChannel lone({}, {}, 700);
    lone.channel.setFilterStuff({.high_cut = 400, .lp_active = true}, {.samplespersec = 10000});
    // Without filters or slew reference() returns the raw signal. The taps are designed for the
    // full 10000 samples per second and then laid three slices apart.
    const Signal expected = convolved(reference({}, {}, 0, 600), Dsp::HiLoFilter(10000, -1, 400, 3).Coefs(), 3);
    EXPECT_TRUE(endsAlike(pointsOf(lone.feed(600)), expected, 0.01f));
}

TEST(FilterChain, AReviewedMedianCarriesOnWhenMoreSlicesArrive)
{
    const FilterParams filters{.median_active = true, .median_hz = 40};
    LoneChannel lone({}, filters, 2000);
    lone.feed(900);
    // No tolerance is needed, since a median picks one of the whole-number samples and their
    // difference is exact.
    EXPECT_TRUE(endsAlike(pointsOf(lone.feed(30)), reference({}, filters, 0, 930), 0));
}

TEST(GreenZone, FlattensNoiseInBlocksOfFourAndLeavesAnExcursionAndItsNeighbours)
{
    LoneChannel lone({}, {.spike_active = true, .spike_length = 9, .greenzone_cutoff = 100}, 100);
    lone.signal = [](int slice, int) {
        // In nine slices (-2, 1) comes up three times and (8, -9) six times, so a median would
        // give the second. The expected (-2, 1) is the smaller of the two, not the more frequent.
        return slice == 20 ? counts(5, 500) : slice % 3 ? counts(8, -9) : counts(-2, 1);
    };
    while (lone.fed < 40)
        lone.feed(4);

    const Signal shown = pointsOf(lone.channel.prepareData());
    for (int slice = 0; slice < 40; ++slice) {
        // Four slices at either end lack half of the nine-slice window and stay as they were, as
        // do slices 19 to 21 around the excursion.
        const bool kept = slice < 4 || slice >= 36 || std::abs(slice - 20) <= 1;
        const EcDataPoint expected = kept ? lone.signal(slice, 0) : counts(-2, 1);
        EXPECT_EQ(shown[slice], PlanePoint(expected.h, expected.v)) << slice;
    }
}

TEST(FilterChain, SurvivesAnyWindowLengthAndABlockLongerThanTheBuffer)
{
    for (const int length : {-5, 0, 1, 2, 64, 100'000}) {
        for (const float cutoff : {0.0f, 50.0f}) {
            // A length of 0 makes median_hz infinite and -5 makes it negative, so unusable rates
            // are covered along with unusable lengths.
            const FilterParams filters{.median_active = true,
                                       .median_hz = 1000.0f / length,
                                       .spike_active = true,
                                       .spike_length = length,
                                       .ma_active = true,
                                       .ma_length = length,
                                       .greenzone_cutoff = cutoff,
                                       .cc_rate = length,
                                       .lp_active = true,
                                       .cc_active = true};
            LoneChannel lone(layouts[1], filters, 40);
            for (const int block : {1, 3, 39, 700, 1, 25})
                lone.feed(block);
            // The settings read back exactly as given, so any limiting may happen only in the
            // plan. A remainder of 1 also rules out a negative window length.
            EXPECT_EQ(lone.channel.Filters(), filters);
            EXPECT_EQ(lone.channel.chain().plan().median % 2, 1);
            for (const PlanePoint point : pointsOf(lone.channel.prepareData()))
                ASSERT_LT(point.squaredMagnitude(), 4e7) << length;
        }
    }
}

TEST(FilterChain, SubtractingTheMedianSaturatesAndSoDoesTheNull)
{
    // 200 Hz at 1000 samples per second is a window of five slices. The median around slice 10 is
    // (-30000, 30000), so the difference of 60000 stops at the 16-bit limits, and the null of 500
    // set below must not shift them.
    LoneChannel median({}, {.median_active = true, .median_hz = 200}, 100);
    median.signal = [](int slice, int) { return slice == 10 ? counts(30000, -30000) : counts(-30000, 30000); };
    median.channel.coils().setNulls({500, 500});
    EXPECT_EQ(median.feed(20).at(10), PlanePoint(32767, -32768));

    LoneChannel difference({}, {.cc_rate = 9, .cc_active = true}, 100);
    difference.signal = median.signal;
    difference.feed(20);
    // The newest slice is 19 and the slice nine back is 10, the odd one out. Their difference of
    // (-60000, 60000) is cut to the 16-bit range when it becomes the null.
    difference.channel.balanceData(0);
    EXPECT_EQ(difference.channel.coils().Null(), counts(-32768, 32767));
}

} // namespace
