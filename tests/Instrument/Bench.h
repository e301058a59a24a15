/*
 * Drives a simulated instrument through configuration, balance and sampling on a clock that the
 * test moves itself. A test calls configure first, then startNulled, then acquire, whose slices
 * pairOf and peakOf read. Settings changed through set reach the instrument by way of the unit it
 * was built on.
 */
#pragma once

#include "Instrument/Simulated/SimulatedInstrument.h"
#include "support/Unit/TestUnit.h"

using Hardware::ChanType;
using Hardware::DriveMode;
using Hardware::ProbeType;
using Simulated::Phasor;

/// The simulated instrument, configured by hand and read word by word.
class InstrumentBench : public testing::Test, public TestUnit {
protected:
    static constexpr float CountsPerCm = 500;

    /// Gives the sample rate, or 0 when the configuration is refused.
    int configure(const std::vector<ChanType>& types, const std::vector<int>& hertz = {400'000})
    {
        basic.numChans = static_cast<int>(types.size());
        basic.numFreqs = static_cast<int>(hertz.size());
        instrument.setBasicConfigStuff(basic);
        instrument.setEncoderStuff({basic.encoderSampling, CountsPerCm, 1000, true}, {});
        // Channels share the frequencies out in equal runs: with 4 types and 2 entries in hertz,
        // the index chan * 2 / 4 gives 0, 0, 1, 1.
        for (std::size_t chan = 0; chan < types.size(); ++chan)
            instrument.setBasicChannelConfigStuff(static_cast<int>(chan), {hertz[chan * hertz.size() / types.size()],
                                                                           drive, static_cast<int>(types[chan])});
        return instrument.buildConfig() ? instrument.sendConfig() : 0;
    }

    void startNulled()
    {
        ASSERT_TRUE(instrument.startAcquire());
        ASSERT_TRUE(instrument.performBalance());
    }

    /// The slices of this much time.
    std::vector<std::vector<std::int16_t>> acquire(Platform::Uptime time)
    {
        clock.advance(time);
        std::vector<std::vector<std::int16_t>> slices;
        // The data must be a whole number of slices, since each pass takes a full slice without
        // looking at how many words remain.
        if (instrument.checkForData())
            for (auto rest = instrument.getData(); !rest.empty(); rest = rest.subspan(slices.back().size()))
                slices.emplace_back(rest.begin(), rest.begin() + instrument.getDataShortsPerSlice());
        return slices;
    }

    static Phasor pairOf(const std::vector<std::int16_t>& slice, int pair)
    {
        return Phasor(slice.at(2 * pair), slice.at(2 * pair + 1));
    }

    /// The index of the slice in which a pair is furthest from zero.
    static int peakOf(std::span<const std::vector<std::int16_t>> slices, int pair)
    {
        const auto size = [&](const auto& slice) { return std::abs(pairOf(slice, pair)); };
        // On a tie the first slice wins, and an empty span gives 0.
        return static_cast<int>(std::ranges::max_element(slices, {}, size) - slices.begin());
    }

    void set(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }

    SimulatedInstrument instrument{unit};
    BasicConfig basic;
    float drive = 19;
};
