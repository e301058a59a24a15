#pragma once

#include "CoreTarvik/Data/ECData.h"
#include "support/Support.h"

/// A data set that is fed known samples. At `CountScale` a thousand counts span the screen.
struct Recorder {
    static constexpr float CountScale = 0.001f;
    /// The sample of a slice, raw channel and coil.
    using Signal = std::function<EcDataPoint(int slice, int chan, int coil)>;

    AcquisitionContext context;
    TarvoTechnique technique;
    TarvoProbeInfo probe;
    ECData data{[this] { return context; }};
    int slicesPerTurn = 50;
    /// The axial encoder's count at a slice.
    std::function<std::int32_t(int slice)> axialCount = [](int slice) { return 25 * slice; };
    int recorded = 0;

    void useArray(DriveMode mode, ArrayAssembly assembly = ArrayAssembly::Orvil);
    void useScanner(DriveMode mode);
    /// Sets the data set up for the technique, empty and at `CountScale`.
    void start();
    void record(int slices, const Signal& signal);
    /// One slice for each point, the same on every coil.
    void record(const std::vector<EcDataPoint>& points);

    /// No two samples of a short recording are alike.
    static EcDataPoint pattern(int slice, int chan, int coil);
};

/// The raw samples of a channel, oldest first.
[[nodiscard]] std::vector<EcDataPoint> samplesOf(const ECData& data, int chan);
