#include "Base/ParallelFor.h"
#include "Tarvik/Displays/Plane/Lissajous.h"
#include "Tarvik/Displays/Render/DenseTrace.h"
#include "Tarvik/Displays/Views/ScanWindow.h"
#include "support/Displays/TestDisplays.h"

#include <algorithm>
#include <numbers>

namespace {

/// The kept trace notes the points off the plane in blocks of this many scans of its ring.
constexpr int offPlaneBlock = 1024;

/// A ring of made-up scans: spirals whose arms lie a few pixels apart, so that a step too many or too few shows,
/// with here and there a point far off the plane.
struct Spirals {
    static constexpr int scans = 40'000, turn = 251;
    static constexpr QSize plane{801, 801};
    /// Each alone in its block and its neighbours: the first or last scan of a block or the next one in, the last
    /// scan of one worker's share and the first of another's when the window from 20'000 is counted, and the ring's
    /// last scan.
    static constexpr std::array offPlane{2 * offPlaneBlock,
                                         4 * offPlaneBlock + 1,
                                         7 * offPlaneBlock - 1,
                                         9 * offPlaneBlock - 2,
                                         13 * offPlaneBlock,
                                         17 * offPlaneBlock - 1,
                                         21 * offPlaneBlock,
                                         24 * offPlaneBlock - 1,
                                         27'999,
                                         32'000,
                                         34 * offPlaneBlock - 1,
                                         36 * offPlaneBlock + 1,
                                         scans - 1};

    explicit Spirals(int coils) : coils(coils)
    {
        rings.resize(scans * coils);
        changes.resize(scans * coils);
        write(0, scans, 0);
    }

    void write(int first, int count, double phase)
    {
        for (int scan = first; scan < first + count; ++scan) {
            const bool off = std::ranges::find(offPlane, scan % scans) != offPlane.end();
            for (int coil = 0; coil < coils; ++coil) {
                const int at = (scan % scans) * coils + coil;
                const double angle = 2 * std::numbers::pi * scan / turn + phase + coil;
                const double radius = off ? 3.0 : 0.25 + 0.2 * (scan % 12'000) / 12'000.0 + 0.02 * coil;
                rings.set(at, {float(radius * std::cos(angle)), float(radius * std::sin(angle))});
            }
        }
        changes.wrote(RingLayout{(first % scans) * coils, coils, count, scans * coils});
    }

    [[nodiscard]] SearchArea area(int first, int count, int firstCoil, int lastCoil) const
    {
        return {rings.window(RingLayout{(first % scans) * coils, coils, count, scans * coils}, &changes), firstCoil,
                lastCoil};
    }

    int coils;
    PlaneRings rings;
    RingChanges changes;
};

struct Drawing {
    explicit Drawing(QSize size)
    {
        lissajous.createGrid(backdrop(size));
        lissajous.setColors(Rgb::hex(0x00FF00), Rgb::hex(0xFF8000));
    }
    static Backdrop backdrop(QSize size)
    {
        return {size, Rgb::hex(0x000000), Rgb::hex(0x303030), {}, {}, {}, {}, GridType::Linear};
    }
    [[nodiscard]] DenseTrace::Frames frames() const
    {
        const DenseTrace* const kept = lissajous.keptTrace();
        return kept ? kept->frames() : DenseTrace::Frames{};
    }
    DirectLissajous lissajous;
};

/// The pixels in which two pictures of one size differ.
[[nodiscard]] int differingPixels(const QImage& one, const QImage& other)
{
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x)
            differing += one.pixel(x, y) != other.pixel(x, y);
    }
    return differing;
}

/// How a frame came about: drawn whole as a short trace is, counted afresh, or caught up with what had changed.
enum class Way { Drawn, Counted, CaughtUp };

void PrintTo(Way way, std::ostream* out)
{
    *out << std::array{"drawn whole", "counted afresh", "caught up"}[static_cast<int>(way)];
}

TEST(KeptTrace, DrawsWhatATraceDrawnAfreshDrawsAfterEveryMoveOfItsWindow)
{
    // Counting afresh is shared among the workers, as in the program.
    const Base::WorkerPool workers;
    struct Move {
        std::string what;
        int first, count; ///< scans of the window; a first past the end counts on round the ring
        Way way;
        std::optional<std::pair<int, int>> rewrite = {};
        QSize size = Spirals::plane;
        double scale = 800;
    };
    // A catch-up takes away and adds up to a quarter of the window's scans, each rewritten one counting twice, and
    // notes rewrites for each 1024 values of the ring.
    const std::vector<Move> moves{
        {"the first window", 1000, 15'000, Way::Counted},
        {"new scans in, old ones out", 1300, 15'000, Way::CaughtUp},
        {"a few scans on", 1301, 15'000, Way::CaughtUp},
        {"back a little", 1100, 15'000, Way::CaughtUp},
        {"a longer window", 1000, 17'000, Way::CaughtUp},
        {"a shorter one, at both ends", 1500, 14'000, Way::CaughtUp},
        {"a long step on, as much as a catch-up takes", 3250, 14'000, Way::CaughtUp},
        {"a step just too long for one", 5001, 14'000, Way::Counted},
        {"up to the ring's end", 24'500, 15'000, Way::Counted},
        {"new scans across the ring's end", 25'500, 15'000, Way::CaughtUp},
        {"the newest back across it", 24'800, 15'000, Way::CaughtUp},
        {"past the ring's end", 39'000, 15'000, Way::Counted},
        {"the oldest scans across the ring's end", 40'500, 15'000, Way::CaughtUp},
        {"the oldest back across it", 39'300, 15'000, Way::CaughtUp},
        {"the newest scans rewritten", 39'300, 15'000, Way::CaughtUp, std::pair(53'312, 988)},
        {"scans in the middle rewritten", 39'300, 15'000, Way::CaughtUp, std::pair(45'200, 300)},
        {"rewritten while moving", 39'500, 15'000, Way::CaughtUp, std::pair(49'300, 600)},
        {"a short rewrite at the end of a write record", 39'500, 15'000, Way::CaughtUp, std::pair(50'237, 3)},
        {"a short rewrite at the start of one", 39'500, 15'000, Way::CaughtUp, std::pair(50'240, 3)},
        {"the oldest scan rewritten, the last of its write record", 39'935, 15'000, Way::CaughtUp,
         std::pair(39'935, 1)},
        {"the newest scan rewritten, the first of its write record", 40'361, 15'000, Way::CaughtUp,
         std::pair(55'360, 1)},
        {"the whole ring", 0, Spirals::scans, Way::Counted},
        {"the whole ring, from another scan", 1000, Spirals::scans, Way::CaughtUp},
        {"workers' shares that meet at a jump and beside points off the plane", 20'000, 16'000, Way::Counted},
        // The shares counted there meet at 24'000, 28'000 and 32'000: each bound is rewritten or leaves the window
        // by catching up, so that a point or step counted twice or not at all there would have to be taken away.
        {"a rewrite across the bound of two shares at the jump", 20'000, 16'000, Way::CaughtUp, std::pair(23'900, 200)},
        {"on by an eighth, as much as a catch-up takes", 21'999, 16'000, Way::CaughtUp},
        {"on to the scan before the bound at the jump", 23'999, 16'000, Way::CaughtUp},
        {"that bound out", 25'999, 16'000, Way::CaughtUp},
        {"on to the last scan of a share, off the plane", 27'999, 16'000, Way::CaughtUp},
        {"the bound beside it out", 29'999, 16'000, Way::CaughtUp},
        {"on to the scan before the bound at a point off the plane", 31'999, 16'000, Way::CaughtUp},
        {"the last bound out", 33'999, 16'000, Way::CaughtUp},
        {"all rewritten", 20'000, 16'000, Way::Counted, std::pair(0, Spirals::scans)},
        {"a new scale", 20'000, 16'000, Way::Counted, {}, Spirals::plane, 700},
        {"a smaller plane", 20'000, 16'000, Way::Counted, {}, {500, 420}, 440},
        {"too short to be dense", 20'000, 5000, Way::Drawn, {}, {500, 420}, 440},
        {"dense again", 20'100, 16'000, Way::CaughtUp, {}, {500, 420}, 440},
    };
    for (const auto& [firstCoil, lastCoil, coils] : {std::tuple(0, 0, 1), std::tuple(1, 2, 3)}) {
        Spirals spirals(coils);
        Drawing kept(Spirals::plane);
        for (const Move& move : moves) {
            SCOPED_TRACE(move.what + ", coils " + std::to_string(firstCoil) + " to " + std::to_string(lastCoil));
            if (move.rewrite)
                spirals.write(move.rewrite->first, move.rewrite->second, 0.5);
            const SearchArea area = spirals.area(move.first, move.count, firstCoil, lastCoil);
            const PlaneMapping mapping{QPointF(move.size.width() - 1, move.size.height() - 1) / 2, move.scale};
            const DenseTrace::Frames before = kept.frames();
            kept.lissajous.createGrid(Drawing::backdrop(move.size));
            kept.lissajous.drawWindow(area, mapping, false);
            const DenseTrace::Frames after = kept.frames();
            EXPECT_EQ(after.caughtUp > before.caughtUp ? Way::CaughtUp
                      : after.afresh > before.afresh   ? Way::Counted
                                                       : Way::Drawn,
                      move.way);

            Drawing fresh(move.size);
            fresh.lissajous.drawData(area, mapping, false);
            ASSERT_TRUE(kept.lissajous.image() == fresh.lissajous.image())
                << differingPixels(kept.lissajous.image(), fresh.lissajous.image()) << " pixels differ";
        }
    }
}

constexpr int sampleRate = 5000;  // a second's window is a smooth trace, four seconds' a dense one
constexpr int persistSeconds = 4; // so that the window is dense

struct PlanesKeepTheirTraces : testing::Test, TestDisplays, testing::WithParamInterface<InspectionKind> {
    void SetUp() override
    {
        setUp(GetParam(), [](TarvoTechnique& chosen) {
            chosen.setEncoderSampling(false);
            chosen.setSampleRate(sampleRate);
            chosen.setBufferSeconds(10);
        });
        options.setAcqLissPersistence(true);
        options.setAcqLissPersistSec(persistSeconds);
        scanSpecimen();
        showMostPlanes();
    }

    /// The live or review mode with the most impedance planes.
    void showMostPlanes()
    {
        const auto planesShown = [&] {
            return std::ranges::count_if(planes, [&](View view) { return area.view(view).isVisible(); });
        };
        std::int64_t most = 0;
        const auto tryEach = [&](const auto& modes) {
            auto best = modes.front();
            for (const auto mode : modes) {
                showMode(mode);
                if (planesShown() > most)
                    std::tie(most, best) = std::pair(planesShown(), mode);
            }
            showMode(best);
        };
        if (state.IsAcquiring())
            tryEach(DisplayModes::GetValidAcqDispModes(technique));
        else
            tryEach(DisplayModes::GetValidReviewDispModes(technique));
        ASSERT_GE(most, 2);
    }

    /// Each plane on show against one that draws the same frame with nothing kept from before.
    void expectAsDrawnAfresh(const std::string& after)
    {
        SCOPED_TRACE(after);
        if (controller.IsContinuousLiss())
            return; // the trace accumulates there, which nothing fresh could show
        int compared = 0;
        for (const View view : planes) {
            Lissajous& kept = static_cast<Lissajous&>(area.view(view));
            if (!kept.isVisible())
                continue;
            Lissajous fresh(nullptr, view == View::Liss1);
            fresh.setChannel(kept.Channel());
            fresh.resize(kept.size());
            fresh.show();
            fresh.setNewScans(std::nullopt);
            fresh.draw();
            const QImage drawnAfresh = fresh.grab().toImage(), drawnOn = kept.grab().toImage();
            ASSERT_EQ(drawnOn.size(), drawnAfresh.size());
            for (int y = 0; y < drawnOn.height(); ++y) {
                for (int x = 0; x < drawnOn.width(); ++x)
                    ASSERT_EQ(drawnOn.pixel(x, y), drawnAfresh.pixel(x, y))
                        << "plane " << int(view) << " at " << x << ", " << y;
            }
            ++compared;
        }
        EXPECT_GE(compared, 1);
    }

    void changeFilters()
    {
        FilterSettings filters = technique.GetChan(0)->Filters();
        filters.hp_active = !filters.hp_active;
        filters.ma_active = true;
        controller.AssignFilterParams(0, filters);
    }

    /// The scans that the planes show in review, centred on the cursor.
    [[nodiscard]] ScanWindow reviewWindow()
    {
        return ScanWindow::settled(data.cursor().GetAxialCursorEndOffset(false), data.cursor().LissSlices(),
                                   data.prepared(0).length, false);
    }

    /// The window moves with the cursor only while it is more than half a window from either end of the buffer.
    void moveCursorTo(double fraction)
    {
        const ScanWindow before = reviewWindow();
        data.cursor().SetAxialCursorEndOffset(static_cast<int>(data.AvailableSlices() * fraction));
        controller.Refresh();
        runFrame();
        EXPECT_NE(reviewWindow().offset, before.offset) << "with the cursor at " << fraction << " of the buffer";
    }

    static constexpr std::array planes{View::Liss1, View::Liss2, View::Liss3};
};

TEST_P(PlanesKeepTheirTraces, AndDrawThemAsIfAfreshAfterEveryKindOfChange)
{
    const auto scaleBy = [&](float factor) {
        for (int chan = 0; chan < technique.NumRawAndMixChans(); ++chan)
            controller.SetVerticalVoltsPerDiv(chan, controller.GetVerticalVoltsPerDiv(chan) * factor);
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the first frames", [] {}},
        {"new scans, frame by frame", [&] { runFor(300ms); }},
        {"scans that came while the planes were hidden", [&] { runUnwatched(2s); }},
        {"the ring wrapping, so that the oldest scans are written over", [&] { runUnwatched(7s); }},
        {"a filter that rewrites what is shown", [&] { changeFilters(); }},
        {"a null, which starts the buffer afresh", [&] { controller.nullRequested(); }},
        {"scans after the null", [&] { runUnwatched(4s); }},
        {"a rotation", [&] { controller.SetRotation(0, controller.GetRotation(0) + 40); }},
        {"a scale that takes the trace off the plane", [&] { scaleBy(0.05f); }},
        {"scans off the plane", [&] { runFor(200ms); }},
        {"the scale back", [&] { scaleBy(20); }},
        {"a persistence short enough for a smooth trace", [&] { options.setAcqLissPersistSec(1); }},
        {"the long persistence again", [&] { options.setAcqLissPersistSec(persistSeconds); }},
        {"erasing in place of persistence for a while",
         [&] {
             options.setAcqLissPersistence(false);
             runFor(500ms);
             options.setAcqLissPersistence(true);
         }},
        {"a clear", [&] { controller.Refresh(true); }},
        {"a smaller plane", [&] { layOut(true); }},
        {"the origin dragged", [&] { controller.SetOriginOffset(0, 1.5, -2); }},
        {"review",
         [&] {
             controller.HaltAcquisition();
             showMostPlanes();
             data.cursor().setReviewLissBufferSlices(persistSeconds * sampleRate);
             controller.Refresh();
             ASSERT_GE(data.cursor().LissSlices(), denseTraceSamples);
         }},
        {"the cursor moving by small steps",
         [&] {
             for (const double at : {0.45, 0.46, 0.48, 0.5})
                 moveCursorTo(at);
         }},
        {"the cursor moving back", [&] { moveCursorTo(0.47); }},
        {"the cursor leaping across the buffer", [&] { moveCursorTo(0.9); }},
        {"a null in review", [&] { controller.nullRequested(); }},
        {"a rotation in review", [&] { controller.SetRotation(0, controller.GetRotation(0) - 70); }},
    };
    // A scanner shows its revolutions while acquiring, and dense traces in review.
    if (!data.isRotating()) {
        ASSERT_GE(data.cursor().LissSlices(), denseTraceSamples);
    }
    int pictures = 0;
    const std::set<std::string> pictured{"new scans, frame by frame", "scans off the plane",
                                         "the cursor moving by small steps"};
    for (const auto& [change, make] : changes) {
        make();
        runFor(2 * frameTime);
        expectAsDrawnAfresh("after " + change);
        if (pictured.contains(change))
            keepPicture(area, QString("kept-trace-%1-%2").arg(int(GetParam().probe)).arg(pictures++));
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, PlanesKeepTheirTraces,
                         testing::Values(InspectionKind{ProbeType::Pencil, DriveMode::Reflection, 2},
                                         InspectionKind{ProbeType::RotatingScanner, DriveMode::ReflectionPlusAbsolute,
                                                        2}));

} // namespace
