#include "CoreTarvik/Model/Display/DisplayModes.h"
#include "Tarvik/Displays/Maps/Waterfall.h"
#include "support/Displays/TestDisplays.h"

namespace {

/// What a waterfall shows: its channel, and the prepared values of every coil of each scan, the oldest first.
struct Map {
    int chan = 0;
    std::vector<std::vector<float>> scans;
};

/// A zoomed recording, and what its waterfalls showed as it was saved.
struct Saved {
    std::string where;
    std::filesystem::path file;
    std::vector<Map> shown;
};

struct ZoomedSaves : testing::Test, TestDisplays, testing::WithParamInterface<InspectionKind> {
    std::vector<const Waterfall*> shownWaterfalls()
    {
        layOut();
        std::vector<const Waterfall*> shown;
        for (const QWidget* child : area.findChildren<QWidget*>()) {
            if (const auto* const map = dynamic_cast<const Waterfall*>(child); map && map->isVisible())
                shown.push_back(map);
        }
        return shown;
    }

    std::vector<Map> waterfalls()
    {
        std::vector<Map> maps;
        for (const Waterfall* map : shownWaterfalls()) {
            const RingView<float> buffer = data.prepared2d(map->Channel()).Vert();
            // The oldest row of a scanner's map is only a margin: no revolution ends there.
            ScanWindow scans = map->shownScans();
            scans.length = std::min(scans.length, data.AvailableScans() - scans.offset);
            const RingLayout shown = scans.within(buffer);
            Map& each = maps.emplace_back(Map{map->Channel(), {}});
            for (int scan = 0; scan < shown.length; ++scan) {
                std::vector<float>& coils = each.scans.emplace_back();
                for (int coil = 0; coil < shown.width; ++coil)
                    coils.push_back(buffer.values[shown.index(scan, coil)]);
            }
        }
        return maps;
    }

    /// A review mode with a waterfall of every scan and coil, which a scanner shows only in its 2-D modes.
    void showAWaterfall()
    {
        for (const ReviewDisplayMode mode : DisplayModes::GetValidReviewDispModes(technique)) {
            showMode(mode);
            if (DisplayOptions::is2dReviewDisplay(mode) && !shownWaterfalls().empty())
                return;
        }
        FAIL() << "no review mode shows a waterfall";
    }

    /// Stops once the buffer has wrapped, or before it fills.
    void scan(bool wrapped)
    {
        controller.StartAcquisition();
        runUnwatched(3s);
        while (wrapped && data.NumSlices() < data.BufferSlices())
            runUnwatched(1s);
        runUnwatched(wrapped ? 2s : 0s);
        controller.HaltAcquisition();
        ASSERT_EQ(data.NumSlices() == data.BufferSlices(), wrapped);
    }

    /// Zoomed on a third of the scans, with the cursor at the newest end, in the middle and at the oldest end.
    void saveAtEachEnd(const std::string& buffer, std::vector<Saved>& saved)
    {
        const int held = data.AvailableScans();
        data.cursor().setReviewLissBufferSlices(held / 3);
        options.setZoomed(true);
        for (const auto& [end, scan] : {std::pair{"newest", 0}, {"middle", held / 2}, {"oldest", held - 1}}) {
            if (data.isRotating())
                data.cursor().set2dCursor(scan, 0.5);
            else
                data.cursor().SetAxialCursorEndOffset(scan);
            const ScanWindow zoomed = shownWaterfalls().front()->shownScans();
            ASSERT_EQ(zoomed.length, held / 3);
            saved.push_back({std::string("the cursor at the ") + end + " end of " + buffer,
                             saveDataFile(QString::fromStdString(buffer + " " + end)), waterfalls()});
        }
    }
};

TEST_P(ZoomedSaves, ReadsBackAsTheVeryScansThatTheZoomedWaterfallShowed)
{
    // Filters that reach back before the first saved slice would change what the file's first slices show.
    setUp(GetParam(), [](TarvoTechnique& chosen) {
        for (int chan = 0; chan < chosen.NumRawAndMixChans(); ++chan)
            chosen.GetChan(chan)->assignFilterParams(FilterSettings());
    });
    showAWaterfall();
    // The calibration has left scales and rotations with more digits than a file keeps; a scan starts from the
    // set-up as it is kept.
    std::vector<Saved> saved;
    scan(false);
    saveAtEachEnd("a buffer", saved);
    scan(true);
    saveAtEachEnd("a wrapped buffer", saved);

    for (const Saved& each : saved) {
        SCOPED_TRACE(each.where);
        controller.SelectStoredDataFile(each.file);
        ASSERT_FALSE(options.Zoomed());
        const std::vector<Map> readBack = waterfalls();
        ASSERT_EQ(readBack.size(), each.shown.size());
        for (std::size_t map = 0; map < readBack.size(); ++map) {
            const Map &was = each.shown[map], &is = readBack[map];
            SCOPED_TRACE("channel " + std::to_string(was.chan));
            EXPECT_EQ(is.chan, was.chan);
            ASSERT_EQ(is.scans.size(), was.scans.size());
            std::vector<std::size_t> differing;
            for (std::size_t scan = 0; scan < is.scans.size(); ++scan) {
                if (is.scans[scan] != was.scans[scan])
                    differing.push_back(scan);
            }
            EXPECT_THAT(differing, testing::IsEmpty()) << "counted from the oldest";
        }
    }
}

std::vector<InspectionKind> kindsWithMaps()
{
    std::vector<InspectionKind> kinds;
    std::ranges::copy_if(InspectionKind::all(), std::back_inserter(kinds), [](const InspectionKind& kind) {
        return kind.probe == ProbeType::SurfaceArray || kind.probe == ProbeType::RotatingScanner;
    });
    return kinds;
}

INSTANTIATE_TEST_SUITE_P(EveryProbeWithMaps, ZoomedSaves, testing::ValuesIn(kindsWithMaps()));

} // namespace
