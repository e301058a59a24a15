/*
 * Compares what is read through blocks kept from one call to the next with what is worked out
 * straight from the samples, and demands exact equality. The fixture scans a specimen and picks
 * the channels to read as maps; the test then makes one change after another to the same running
 * data. The kept blocks live in the fixture through all those changes, so one left stale by a
 * change shows up as a difference in the next comparison. The order of the changes matters, since
 * each starts from the state the last one left.
 */
#include "Tarvik/Displays/Render/MapLines.h"
#include "Tarvik/Displays/Render/StripColumn.h"
#include "support/Displays/TestDisplays.h"

namespace {

struct MapBlocksFollow : testing::Test, TestDisplays, testing::WithParamInterface<InspectionKind> {
    void SetUp() override
    {
        setUp(GetParam(), [](TarvoTechnique& chosen) {
            chosen.setEncoderSampling(false);
            chosen.setSampleRate(chosen.Probe() == ProbeType::RotatingScanner ? 1200 : 300);
            chosen.setBufferSeconds(10);
        });
        scanSpecimen();
        // Four seconds leave the ten-second buffer partly filled, so that the later run of 12 s
        // takes it past its end.
        runUnwatched(4s);
        for (int chan = 0; chan < data.NumChans(); ++chan) {
            // A channel only one value wide is left out of the map comparison; the strip
            // comparison still goes through every channel.
            if (data.prepared2d(chan).width >= 2)
                maps.push_back(chan);
        }
    }

    /// Every line of the whole buffer and of review windows along it, read through the blocks that each map keeps
    /// and straight from the samples.
    void expectTheSameLines(const std::string& after)
    {
        SCOPED_TRACE(after);
        // Each window keeps blocks of its own size.
        blocks.resize(4 * maps.size());
        // The resize above keeps existing entries while the number of maps stays the same, which
        // is what carries blocks over between calls. A failed assertion below leaves only this
        // function, and the test goes on with its next step.
        for (std::size_t map = 0; map < maps.size(); ++map) {
            const RingView<float> buffer = data.prepared2d(maps[map]).Vert();
            ASSERT_TRUE(buffer.changes);
            ASSERT_GE(buffer.length, 60);
            const int shown = buffer.length / 3;
            // The order fixes which blocks belong to which window: the third window of the second
            // map uses entry 4 * 1 + 2 = 6 every time.
            const std::array windows{RingLayout(buffer), buffer.part(0, shown), buffer.part(buffer.length / 3, shown),
                                     buffer.newest(shown)};
            for (std::size_t window = 0; window < windows.size(); ++window) {
                const RingView<float> scans{windows[window], buffer.values, buffer.changes};
                // A window of 20 scans gives 20 / 16 = 1, raised to 2 lines; from 368 scans on it
                // stays at 23. A line thus stands for several scans, not one.
                const int lines = std::clamp(scans.length / 16, 2, 23);
                const MapLines cached(scans, lines, &blocks[4 * map + window]), plain(scans, lines);
                std::vector<float> fromBlocks(scans.width), fromSamples(scans.width);
                for (int line = 0; line < lines; ++line) {
                    cached.read(line, fromBlocks);
                    plain.read(line, fromSamples);
                    ASSERT_EQ(fromBlocks, fromSamples) << "channel " << maps[map] << ", line " << line;
                }
            }
        }
    }

    /// Every column of a strip of the whole buffer, ranged through blocks and straight from the samples.
    void expectTheSameColumns(const std::string& after)
    {
        SCOPED_TRACE(after);
        strips.resize(data.NumChans());
        for (int chan = 0; chan < data.NumChans(); ++chan) {
            const RingView<float> scans = data.prepared(chan).Vert();
            // Short channels or those without a change record are passed over here, where a map in
            // the same state fails the test.
            if (!scans.changes || scans.length < 60)
                continue;
            const int coil = scans.width / 2, columns = 3;
            // The blocks follow the current scans before any column is ranged through them.
            strips[chan].follow(scans, scans.length / columns, 1, coil);
            for (int column = 0; column < columns; ++column) {
                const Base::Section covered = Base::nthThreadSplit(scans.length, column, columns);
                const ValueRange fromBlocks = rangeOf(scans, covered, coil, strips[chan]);
                // The same section is cut out as a view of its own, so this range owes nothing to
                // the blocks.
                const ValueRange fromSamples = rangeOf({scans.part(covered.begin, covered.size()), scans.values}, coil);
                ASSERT_EQ(fromBlocks.least, fromSamples.least) << "channel " << chan << ", column " << column;
                ASSERT_EQ(fromBlocks.greatest, fromSamples.greatest) << "channel " << chan << ", column " << column;
            }
        }
    }

    // Channel numbers chosen once in SetUp and used even after the data set is made anew from the
    // same technique.
    std::vector<int> maps;
    std::vector<MapBlocks> blocks;
    std::vector<ScanBlocks<ValueRange>> strips;
};

TEST_P(MapBlocksFollow, EveryChangeOfTheSamplesUnderAMapOrAStrip)
{
    // With no maps the line comparison would loop over nothing and pass.
    ASSERT_FALSE(maps.empty());
    expectTheSameLines("the first scan");
    expectTheSameColumns("the first scan");

    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"a null, which starts afresh",
         [&] {
             controller.nullRequested();
             runUnwatched(4s);
         }},
        {"more scans, the ring wrapping", [&] { runUnwatched(12s); }},
        {"a rotation", [&] { controller.SetRotation(maps.front(), controller.GetRotation(maps.front()) + 40); }},
        {"a scale",
         [&] { controller.SetVerticalVoltsPerDiv(maps.front(), controller.GetVerticalVoltsPerDiv(maps.front()) / 3); }},
        {"a filter",
         [&] {
             FilterSettings filters = technique.GetChan(maps.front())->Filters();
             filters.hp_active = !filters.hp_active;
             filters.ma_active = true;
             // Maps numbered past the raw and mix channels fall back to the last of those: with 4
             // of them, map 5 assigns to channel 3.
             for (const int chan : maps)
                 controller.AssignFilterParams(std::min(chan, technique.NumRawAndMixChans() - 1), filters);
         }},
        {"a new mix",
         [&] {
             for (int chan = 0; chan < data.NumRawAndMixChans(); ++chan) {
                 if (data.channel(chan).IsMix())
                     data.channel(chan).setMix({.mix_offset_h = 50, .mix_offset_v = -80, .mix_coefs = {1, 0, 0, 1}});
             }
         }},
        {"review", [&] { controller.HaltAcquisition(); }},
        {"a null in review", [&] { controller.nullRequested(); }},
        {"the merge rebuilt",
         [&] {
             // Switched off first, then set to what the technique asks for, which may be off
             // again.
             data.activateMerge(false);
             data.activateMerge(technique.MergeActive());
         }},
        {"a new acquisition",
         [&] {
             scanSpecimen();
             runUnwatched(4s);
         }},
        {"the data set made anew",
         [&] {
             // The kept blocks outlast the samples they were built from, so they must not be taken
             // for blocks of the new ones.
             data.init(technique, data.ProbeInfo());
             scanSpecimen();
             runUnwatched(4s);
         }},
    };
    for (const auto& [change, make] : changes) {
        make();
        layOut();
        expectTheSameLines("after " + change);
        expectTheSameColumns("after " + change);
        // While acquiring at 300 scans a second this adds about 30, a small step after the change
        // itself.
        runUnwatched(100ms);
        expectTheSameLines("a little after " + change);
        expectTheSameColumns("a little after " + change);
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapBlocksFollow,
                         testing::Values(InspectionKind{ProbeType::SurfaceArray, DriveMode::Reflection, 2, true},
                                         InspectionKind{ProbeType::RotatingScanner, DriveMode::ReflectionPlusAbsolute,
                                                        2}));

} // namespace
