// Whole frames (tick, draw and paint) with full 60 s buffers at each probe's highest rate, in its heaviest display
// mode.

#include "Base/ParallelFor.h"
#include "Report.h"
#include "Utilities/Text/EnumNames.h"
#include "support/Displays/TestDisplays.h"

#include <numeric>
#include <set>

extern "C" void* __libc_malloc(std::size_t bytes);

namespace {

// Constant initialisation matters here: `malloc` runs before dynamic initialisers do, and must
// find this ready.
constinit std::atomic<std::size_t> largestAllocation = 0;

} // namespace

/// Stands in for the C library's, which serves Qt's containers as well as `new`.
extern "C" void* malloc(std::size_t bytes)
{
    if (bytes > largestAllocation.load(std::memory_order_relaxed))
        largestAllocation = bytes;
    // Forwards to glibc's own entry point, since calling `malloc` here would recurse without end.
    return __libc_malloc(bytes);
}

namespace {

// A quarter of a 60 Hz frame: 16.67 ms / 4 = 4.17 ms.
constexpr double frameBudget = 1000.0 / 60 / 4; // ms
/// Below this many samples a frame is mostly pixels, and a pass over the samples says nothing about it.
constexpr std::size_t largeBuffer = 1'000'000;

// Measures one probe. `run` fills the buffers, times the live modes, then halts and times the
// review modes while the cursor moves. The steps share one fixture, so their order matters.
class FrameBench : TestDisplays {
public:
    /// With `persistences`, it also sets the longest persistence against one second's.
    FrameBench(std::string name, const InspectionKind& kind, bool persistences = false)
        : name(std::move(name)), persistences(persistences)
    {
        // Slices come by time and not by encoder, so advancing the clock is enough to fill the
        // buffers.
        setUp(kind, [](TarvoTechnique& chosen) {
            chosen.setEncoderSampling(false);
            chosen.setSampleRate(chosen.Probe() == ProbeType::SurfaceArray ? TarvoTechnique::MAX_SAMPLERATE
                                                                           : TarvoTechnique::MAX_SILLY_SAMPLERATE);
            chosen.setBufferSeconds(TarvoTechnique::MAX_BUFFER_SECONDS);
        });
        options.setAcqLissPersistSec(ECController::MAX_LISS_ERASE_SECONDS);
        options.setAcqCscanSec(TarvoTechnique::MAX_BUFFER_SECONDS);
    }

    void run()
    {
        scanSpecimen();
        // A second longer than the 60 s buffers, so they are full before the first frame is timed.
        runUnwatched(61s);
        reportHeaviest("live", DisplayModes::GetValidAcqDispModes(technique));
        if (persistences)
            reportPersistences();
        // `frameTimes` moves the cursor only when nothing is being acquired, so the halt has to
        // come before the dragging figures.
        controller.HaltAcquisition();
        data.cursor().setReviewLissBufferSlices(data.AvailableSlices() / 2);
        reportHeaviest("dragging", DisplayModes::GetValidReviewDispModes(technique));
    }

private:
    /// Sorted, in milliseconds.
    std::vector<double> frameTimes(int count)
    {
        std::vector<double> times;
        for (int frame = 0; frame < count; ++frame) {
            // A little over one 60 Hz period, and outside the timed part.
            clock.advance(17ms);
            if (!state.IsAcquiring()) {
                // Moves the cursor's end through 50 positions, so that frames differ: with 1000
                // slices it goes 0, 20, 40 up to 980 and back to 0. The multiplication must come
                // first, as `frame % 50 / 50` alone is always 0 in integers.
                data.cursor().SetAxialCursorEndOffset(data.AvailableSlices() * (frame % 50) / 50);
                controller.Refresh();
            }
            // With one run `fastestOf` is just a stopwatch. `processEvents` is inside it so that
            // paint events posted by the refresh are paid for here.
            times.push_back(Bench::fastestOf(1, [&] {
                controller.processRefresh();
                QApplication::processEvents();
            }));
        }
        std::ranges::sort(times);
        return times;
    }

    /// The rings of the channels on show.
    std::vector<std::span<const float>> samplesShown()
    {
        // A set, so that a channel shown in several views is summed only once in the reference
        // pass.
        std::set<int> channels;
        for (int view = 0; view < static_cast<int>(View::Setter); ++view) {
            if (area.view(View(view)).isVisible())
                channels.insert(area.view(View(view)).Channel());
        }
        std::vector<std::span<const float>> rings;
        for (const int chan : channels)
            rings.push_back(data.prepared(chan).vert);
        return rings;
    }

    // Tries every mode briefly, then measures the slowest at length. `modes` must not be empty,
    // because the last entry of the map is read without a check.
    template <class Mode>
    void reportHeaviest(std::string_view activity, const std::vector<Mode>& modes)
    {
        std::map<double, Mode> byTime;
        for (const Mode mode : modes) {
            showMode(mode);
            // Index 7 of 15 sorted times is the median, so one stray frame does not decide which
            // mode is heaviest. The map's order then puts the slowest mode last.
            byTime[frameTimes(15)[7]] = mode;
        }
        const Mode heaviest = byTime.rbegin()->second;
        showMode(heaviest);
        // Lets the mode settle first. The counter is reset after these frames, so what the switch
        // itself allocates does not count against the steady state.
        frameTimes(5);
        largestAllocation = 0;
        const std::vector<double> times = frameTimes(300);
        const double allocated = static_cast<double>(largestAllocation) / 1000;

        const auto rings = samplesShown();
        // Being volatile, it keeps the compiler from dropping sums that nothing else reads.
        volatile float sink = 0;
        const double pass = Bench::fastestOf(5, [&] {
            for (const std::span<const float> ring : rings)
                sink = std::accumulate(ring.begin(), ring.end(), 0.0f);
        });
        const std::string target =
            fmt::format("Frame, {0}, {1}, {2}", name, activity, Utilities::enumName(heaviest).toStdString());
        const double median = times[times.size() / 2];
        // For 300 sorted times the index is 300 * 99 / 100 - 1 = 296, which leaves the three
        // slowest frames out.
        Bench::report(fmt::format("{0} (median {1:.2f} ms, one pass {2:.2f} ms), 99 in 100", target, median, pass),
                      times[times.size() * 99 / 100 - 1], "a quarter frame", frameBudget, 1);
        if (rings.front().size() >= largeBuffer)
            Bench::report(target + ", median", median, "one pass", pass, 3);
        Bench::report(target + ", largest allocation", allocated, "limit", 100, 1, "kB");
    }

    /// The heaviest live mode with three planes: a plane should cost what changes, whatever the length of its window.
    void reportPersistences()
    {
        std::map<double, AcqDisplayMode> byTime;
        for (const AcqDisplayMode mode : DisplayModes::GetValidAcqDispModes(technique)) {
            showMode(mode);
            if (std::ranges::all_of(std::array{View::Liss1, View::Liss2, View::Liss3},
                                    [&](View view) { return area.view(view).isVisible(); }))
                byTime[frameTimes(15)[7]] = mode;
        }
        // A probe without a mode that shows all three planes gets no line in the table.
        if (byTime.empty())
            return;
        const AcqDisplayMode heaviest = byTime.rbegin()->second;
        showMode(heaviest);
        // In turns, so that what else the machine does falls on both alike.
        constexpr int longest = ECController::MAX_LISS_ERASE_SECONDS;
        std::map<int, std::vector<double>> times;
        for (int turn = 0; turn < 6; ++turn) {
            for (const int seconds : {1, longest}) {
                options.setAcqLissPersistSec(seconds);
                // Frames drawn just after the persistence changes are thrown away; only the next
                // 50 count.
                frameTimes(5);
                std::ranges::copy(frameTimes(50), std::back_inserter(times[seconds]));
            }
        }
        const auto slowest = [&](int seconds) {
            // Six turns of 50 give 300 times for each persistence. Each batch arrives sorted but
            // the whole does not, so it is sorted again before the index is taken.
            std::vector<double>& sorted = times[seconds];
            std::ranges::sort(sorted);
            return sorted[sorted.size() * 99 / 100 - 1];
        };
        Bench::report(fmt::format("Frame, {0}, live, {1}, 99 in 100 with a persistence of {2} s", name,
                                  Utilities::enumName(heaviest).toStdString(), longest),
                      slowest(longest), "of 1 s", slowest(1), 1.3);
    }

    std::string name;
    bool persistences;
};

} // namespace

int main(int argc, char* argv[])
{
    // Both variables must be set before the `QApplication` is made, which reads them as it starts.
    // With the offscreen platform no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    const QApplication application(argc, argv);
    const Base::WorkerPool pool;
    const std::vector<std::pair<std::string, InspectionKind>> probes{
        {"pencil", {ProbeType::Pencil, DriveMode::Reflection, 2}},
        {"bobbin", {ProbeType::Bobbin, DriveMode::Differential, 2}},
        {"scanner", {ProbeType::RotatingScanner, DriveMode::ReflectionPlusAbsolute, 2}},
        {"array", {ProbeType::SurfaceArray, DriveMode::Reflection}},
        {"conductivity", {ProbeType::Conductivity, DriveMode::Reflection}},
    };
    // Names on the command line run only those probes, for a profiler.
    const std::vector<std::string> chosen(argv + 1, argv + argc);
    for (const auto& [name, kind] : probes) {
        // Only the first probe in the list also compares persistences. A name that matches no
        // probe runs nothing.
        if (chosen.empty() || std::ranges::count(chosen, name))
            FrameBench(name, kind, name == probes.front().first).run();
    }
}
