/*
 * Builds raw instrument blocks from two callbacks, feeds them to a data set and reads the prepared
 * values back. A test picks the technique with the use... helpers, calls start() to initialise the
 * data set, then feed() as often as it needs, and looks at newest() or pointsOf(). The slice
 * counter runs on across feeds, so cutting a recording into blocks of another size leaves the
 * signal unchanged. The free functions print points, make repeatable noise and compare the ends of
 * two series.
 */
#pragma once

#include "CoreTarvik/Data/ECData.h"
#include "support/Support.h"

inline void PrintTo(const PlanePoint& point, std::ostream* out)
{
    *out << '(' << point.h << ", " << point.v << ')';
}

inline void PrintTo(const EcDataPoint& point, std::ostream* out)
{
    *out << '(' << point.h << ", " << point.v << ')';
}

inline EcDataPoint counts(int h, int v)
{
    return {static_cast<std::int16_t>(h), static_cast<std::int16_t>(v)};
}

/// Noise that is the same however often and in whatever order it is asked for.
inline int noiseAt(int slice, int salt, int spread)
{
    std::uint32_t bits = slice * 0x9E3779B1u + salt * 0x85EBCA77u;
    bits = (bits ^ bits >> 15) * 0x2C1B3C6Du;
    // The remainder lies in 0 to 2 * spread, so a spread of 3 gives results from -3 to 3.
    return static_cast<int>((bits ^ bits >> 13) % (2 * spread + 1)) - spread;
}

/// Slice by slice, coil within slice.
inline std::vector<PlanePoint> pointsOf(const PreparedWindow& window)
{
    std::vector<PlanePoint> points;
    // The entry runs on past the first slice's width, which relies on index() counting straight on
    // into the next slice.
    for (int entry = 0; entry < window.length * window.width; ++entry)
        points.push_back(window.entry(window.index(0, entry)));
    return points;
}

/// Whether `actual` is how `expected` ends.
inline testing::AssertionResult endsAlike(const std::vector<PlanePoint>& actual,
                                          const std::vector<PlanePoint>& expected, float tolerance)
{
    // An empty result fails, so a test cannot pass by having produced nothing.
    if (actual.empty() || actual.size() > expected.size())
        return testing::AssertionFailure() << actual.size() << " values for " << expected.size();
    for (std::size_t at = 0; at < actual.size(); ++at) {
        // The two series are lined up at their ends: with 3 values against 10, value 0 is compared
        // with expected[7].
        const PlanePoint wanted = expected[expected.size() - actual.size() + at];
        // Written as a negated <= so that a NaN counts as a mismatch.
        if (!((actual[at] - wanted).squaredMagnitude() <= tolerance * tolerance))
            return testing::AssertionFailure()
                   << "value " << at << " of " << actual.size() << " is " << testing::PrintToString(actual[at])
                   << ", not " << testing::PrintToString(wanted);
    }
    return testing::AssertionSuccess();
}

/// A data set on the bench, fed with blocks as the instrument would send them.
struct SignalBench {
    AcquisitionContext context;
    TarvoTechnique technique;
    TarvoProbeInfo probe;
    // The callback captures this bench and reads its context at each call, so a copied bench would
    // still answer with the context of the original.
    ECData data{[this] { return context; }};

    std::function<EcDataPoint(int slice, int chan, int coil)> signal = [](int, int, int) { return EcDataPoint{}; };
    /// `trigger` is the level of the input.
    std::function<InfoChannel::Slice(int slice)> info = [](int) { return InfoChannel::Slice{}; };
    int fed = 0;

    void useArray(DriveMode mode, ArrayAssembly assembly = ArrayAssembly::Orvil)
    {
        technique.setProbe(ProbeType::SurfaceArray);
        technique.setArrayAssembly(assembly);
        technique.setMode(mode);
        technique.setEncoderSampling(true);
        technique.setBufferCm(10);
    }

    /// A trigger at slice 10 and every 100 slices after it; the buffer holds ten revolutions.
    void useScanner(DriveMode mode = DriveMode::Reflection)
    {
        technique.setProbe(ProbeType::RotatingScanner);
        technique.setMode(mode);
        // 1000 samples a second at 600 revolutions a minute make 100 slices a turn, the period of
        // the trigger below; change one and the other must follow.
        technique.setSampleRate(1000);
        technique.setRpm(600);
        technique.setBufferSeconds(1);
        info = [](int slice) { return InfoChannel::Slice{.trigger = slice % 100 >= 10 && slice % 100 < 14}; };
    }

    void setFilters(int chan, const FilterParams& params)
    {
        FilterSettings settings;
        // Assigns the base part alone; what FilterSettings adds keeps its defaults.
        static_cast<FilterParams&>(settings) = params;
        technique.GetChan(chan)->assignFilterParams(settings);
    }

    /// Starts afresh, with display values that read as counts.
    void start()
    {
        data.init(technique, probe, 0, true);
        for (ProcessedChannel* channel : data.processedChannels())
            channel->coils().setScale(1, 1);
        fed = 0;
    }

    ECData::Intake feed(int slices)
    {
        std::vector<std::int16_t> block;
        for (const int end = fed + slices; fed < end; ++fed) {
            for (int chan = 0; chan < data.Technique().NumRawChans(); ++chan) {
                const ECChannel& channel = data.channel(chan);
                // KellTrans channels contribute no words to the block, although they count among
                // the raw channels.
                for (int coil = 0; channel.Type() != ChanType::KellTrans && coil < channel.NumCoils(); ++coil) {
                    const EcDataPoint sample = signal(fed, chan, coil);
                    block.insert(block.end(), {sample.h, sample.v});
                }
            }
            // The info words follow the coils of their slice. An axial count is split low word
            // first: 70000 goes out as 4464 and 1.
            const InfoChannel::Slice words = info(fed);
            if (data.InfoChan().hasAxialCounts())
                block.insert(block.end(), {std::int16_t(words.axial), std::int16_t(words.axial >> 16)});
            block.insert(block.end(), words.saturation.begin(), words.saturation.end());
            block.insert(block.end(), {words.trigger, 0});
        }
        // The intake is kept until the data is prepared, so newest() is up to date when feed()
        // returns.
        const ECData::Intake intake = data.receiveData(block);
        data.prepareData();
        return intake;
    }

    // Needs at least one prepared slice, since the row is length - 1.
    [[nodiscard]] PlanePoint newest(int chan, int coil = 0)
    {
        const PreparedWindow shown = data.prepared(chan);
        return shown.at(shown.length - 1, coil);
    }
};
