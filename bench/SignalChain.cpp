/*
 * Times the signal processing on synthetic samples, first single filters and then whole
 * acquisition ticks. `main` makes the samples once and hands them through a temporary file to a
 * Python script, whose three figures are the references for the two medians and the band filter.
 * After that `benchTick` drives an `Acquisition` for one coil and for 64, and reports its time,
 * allocations and memory. The allocation count comes from a replacement `malloc` that covers the
 * whole process, so code inside the counted stretch must not allocate for itself.
 */
#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Dsp/LinearFilters.h"
#include "Report.h"

#include <QProcess>
#include <QTemporaryFile>

#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace {

// Atomic because any thread may allocate, and constant-initialised, so it is ready for calls to
// `malloc` before `main`.
std::atomic<long> allocations = 0;

constexpr int ticksPerSecond = 60;
constexpr int bufferSeconds = 60;

/// Drift, noise and now and then a flaw.
std::vector<EcDataPoint> makeSamples(int count)
{
    // A fixed seed, so that every run filters the same signal.
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0, 200);
    std::vector<EcDataPoint> samples;
    for (int at = 0; at < count; ++at) {
        // A slow sine of ±2000 with a step of 8000 during the first 50 of every 5000 samples. The
        // peak of about 10,000 plus noise stays well within 16 bits.
        const double level = 2000 * std::sin(at * 1e-4) + (at % 5000 < 50 ? 8000 : 0);
        samples.push_back({std::int16_t(level + noise(random)), std::int16_t(noise(random) - level)});
    }
    return samples;
}

std::vector<double> timePeers(std::span<const EcDataPoint> samples)
{
    QTemporaryFile file;
    file.open();
    file.write(reinterpret_cast<const char*>(samples.data()), samples.size_bytes());
    // The script opens the file by name, so whatever Qt still buffers has to be written out first.
    file.flush();

    QProcess python;
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script's path is relative, so the benchmark has to be started from the directory that
    // holds `bench`.
    python.start("/usr/bin/python3", {"bench/signal_peers.py", file.fileName()});
    // -1 waits without a time limit. If Python cannot start, no lines arrive and the result is
    // empty, which `main` checks by its size.
    python.waitForFinished(-1);
    std::vector<double> milliseconds;
    while (python.canReadLine())
        milliseconds.push_back(python.readLine().toDouble());
    return milliseconds;
}

void benchMedian(std::span<const EcDataPoint> samples, int length, double peer)
{
    Dsp::OrderedShortArray window(length);
    std::vector<std::int16_t> medians(samples.size());
    const double figure = Bench::fastestOf(7, [&] {
        // Empties the window, so every run starts from the same state. The window and the output
        // are allocated outside the timed part.
        window.reset();
        for (std::size_t at = 0; at < samples.size(); ++at) {
            window.push(samples[at].h);
            medians[at] = window.median();
        }
    });
    // The target is a third of the peer's time, not just parity.
    Bench::report(fmt::format("Running median of {}, 750,000 samples", length), figure, "bottleneck", peer, 1 / 3.0);
}

void benchBandFilter(std::span<const EcDataPoint> samples, double peer)
{
    const int slices = static_cast<int>(samples.size());
    const RingLayout ring{0, 1, slices, slices};
    const Dsp::HiLoFilter design(12500, 100, 1000, 1);
    LinearStage band(ring, design.SampleWindow(),
                     [&](auto input, auto output) { Dsp::applyTaps(input, output, 1, design.Coefs(), 1); });
    const double figure = Bench::fastestOf(7, [&] { band.update(ring, {.samples = samples.data()}, slices); });
    Bench::report("Band filter of 251 taps, 750,000 slices", figure, "oaconvolve", peer, 1);
}

double residentMegabytes()
{
    // The second field of `statm` is the resident size in pages, hence the multiplication by the
    // page size.
    long size = 0;
    long resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * 1e-6 * sysconf(_SC_PAGESIZE);
}

/// A data set that is acquiring with the median, the band filter and an alarm on, which never goes off.
class Acquisition {
public:
    // Slices per tick are rounded up: 12,500 a second gives 12,559 / 60 = 209, and 2500 gives 42.
    // Sixty ticks thus bring slightly more than a second of data.
    Acquisition(const TarvoTechnique& technique, std::span<const EcDataPoint> samples)
        : samples(samples), tickSlices((technique.SampleRate() + ticksPerSecond - 1) / ticksPerSecond)
    {
        data.init(technique, TarvoProbeInfo());
        // The box lies at 19 to 20 on both axes. With the scale of 1e-4 set below, even a full
        // 16-bit sample comes to only about 3.3, so the alarm is checked on each tick but never
        // met.
        data.alarms().setAlarmStuff(0, {{.x1 = 19, .x2 = 20, .y1 = 19, .y2 = 20}, ChannelSettings::AlarmInside});
        data.alarms().setSatMasks(std::vector<std::int16_t>(6, -1));
        data.channel(0).coils().setScale(1e-4f, 1e-4f);
        block.resize(tickSlices * data.ShortsPerSlice());
    }

    /// Acquires for so many seconds. Returns the median cost of a tick in milliseconds.
    double run(int seconds)
    {
        // An array on the stack, since a vector would show up in the allocation count. It limits
        // `seconds` to `bufferSeconds`.
        std::array<double, bufferSeconds * ticksPerSecond> costs;
        const auto used = std::span(costs).first(seconds * ticksPerSecond);
        for (double& cost : used) {
            // Making the input is not part of the tick, so it stays outside the stopwatch.
            fillBlock();
            cost = Bench::fastestOf(1, [&] {
                const int slices = data.receiveData(block).slices;
                data.prepareData();
                data.alarms().checkAlarms(slices);
            });
        }
        std::ranges::sort(used);
        return used[used.size() / 2];
    }

    // The memory that the rings alone should need, as a reference for the growth measured in
    // `benchTick`.
    [[nodiscard]] double ringMegabytes() const
    {
        // Raw samples and their median, then the band filter's output and the display values.
        const double perEntry = 2 * sizeof(EcDataPoint) + 2 * sizeof(PlanePoint);
        const double perSlice = sizeof(InfoChannel::SaturationWords) + (data.InfoChan().hasAxialCounts() ? 5 : 0);
        return (perEntry * data.channel(0).NumCoils() + perSlice) * data.BufferSlices() * 1e-6;
    }

private:
    void fillBlock()
    {
        for (int slice = 0; slice < tickSlices; ++slice, ++fed) {
            for (int coil = 0; coil < data.channel(0).NumCoils(); ++coil) {
                // Coils read the same signal 9973 samples apart, so they do not all carry the same
                // values: in the first slice coil 2 gets sample 19,946. `fed` runs on between
                // ticks and the modulo wraps it round the samples.
                const EcDataPoint sample = samples[(fed + 9973 * coil) % samples.size()];
                // Each coil has two neighbouring shorts in its slice, so coil 3 fills offsets 6
                // and 7.
                block[slice * data.ShortsPerSlice() + 2 * coil] = sample.h;
                block[slice * data.ShortsPerSlice() + 2 * coil + 1] = sample.v;
            }
        }
    }

    ECData data{[] { return AcquisitionContext{.acquiring = true}; }};
    std::span<const EcDataPoint> samples;
    std::vector<std::int16_t> block;
    int tickSlices;
    std::size_t fed = 0;
};

// Switches all three filters on in its own copy of `filters`, but changes the caller's
// `technique`.
void benchTick(std::string_view name, TarvoTechnique& technique, FilterSettings filters,
               std::span<const EcDataPoint> samples)
{
    filters.median_active = filters.hp_active = filters.lp_active = true;
    technique.GetChan(0)->assignFilterParams(filters);
    technique.setBufferSeconds(bufferSeconds);

    // Gives freed heap back to the system. Otherwise the new rings could reuse pages that are
    // already resident, and the growth would look too small.
    malloc_trim(0);
    const double before = residentMegabytes();
    Acquisition acquisition(technique, samples);
    // Read after construction, so that only allocations made during ticks are counted.
    const long allocated = allocations;
    // The four runs last 4 + 2 + 54 + 2 = 62 s, or 3720 ticks. `early` covers seconds 4 to 6, and
    // `full` begins once 60 s have gone in and the buffer is full.
    acquisition.run(4);
    const double early = acquisition.run(2);
    acquisition.run(bufferSeconds - 6);
    const double full = acquisition.run(2);
    const long allocatedInTicks = allocations - allocated;

    // A fiftieth of a 16.7 ms tick, about 0.33 ms.
    Bench::report(fmt::format("Tick, {}", name), full, "real time", 1000.0 / ticksPerSecond, 1 / 50.0);
    Bench::report(fmt::format("Tick with a full buffer, {}", name), full, "with 5 s in it", early, 1.2);
    // With a reference of 1 and an allowed ratio of 0, a single allocation misses the target.
    Bench::report(fmt::format("Allocations in 3,720 ticks, {}", name), allocatedInTicks, "fewer than", 1, 0, "");
    Bench::report(fmt::format("Memory, {}", name), residentMegabytes() - before, "its rings",
                  acquisition.ringMegabytes(), 1.1, "MB");
}

} // namespace

// Counts every allocation, Qt's included.
extern "C" void* __libc_malloc(std::size_t bytes);
extern "C" void* malloc(std::size_t bytes)
{
    ++allocations;
    return __libc_malloc(bytes);
}

int main()
{
    const std::vector<EcDataPoint> samples = makeSamples(750'000);
    const std::vector<double> peers = timePeers(samples);
    // The figures are used by position: the short median, the long median, then the band filter.
    if (peers.size() != 3) {
        fmt::print(stderr, "bench/signal_peers.py gave no figures; run this through scripts/bench\n");
        return 1;
    }
    benchMedian(samples, 31, peers[0]);
    benchMedian(samples, 25'001, peers[1]);

    const Base::WorkerPool workers;
    benchBandFilter(samples, peers[2]);

    TarvoTechnique pencil;
    pencil.setSampleRate(12'500);
    FilterSettings longest;
    longest.median_hz = 0.5f;
    longest.hilobp_sharpness = 1;
    benchTick("one coil at 12,500/s", pencil, longest, samples);

    TarvoTechnique array;
    array.setProbe(ProbeType::SurfaceArray);
    array.setArrayAssembly(ArrayAssembly::Orvil64);
    array.setMode(DriveMode::Absolute);
    array.setEncoderSampling(false);
    array.setSampleRate(2500);
    benchTick("64 coils at 2,500/s", array, {}, samples);
}
