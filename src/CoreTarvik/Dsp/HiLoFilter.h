#pragma once

#include <array>
#include <span>
#include <vector>

namespace Dsp {

/// Kaiser's design values for a band-pass of `numcoefs` taps with a transition 0.05 of the sample rate wide.
class FilterAttenuator {
public:
    FilterAttenuator(int numcoefs, int lowcut, int highcut, int samplerate);

    /// The ideal band-pass and the window, `tap` taps from the centre.
    [[nodiscard]] double unweightedCoef(int tap) const;
    [[nodiscard]] double coefWeight(int tap) const;

    /// Of the stop band, in dB.
    [[nodiscard]] double calcAttenuation() const;
    [[nodiscard]] double calcAlpha() const;

    /// The modified Bessel function of order 0.
    [[nodiscard]] static double i0(double x);

private:
    int num_coefs;
    double lowEdge;  // cycles per sample
    double highEdge; // cycles per sample
};

/// The taps of a low-pass, high-pass or band-pass filter. Cut-offs are in the unit of the sample rate: hertz, or cycles
/// per 10 cm when sampling by encoder. The taps are not normalised.
class HiLoFilter {
public:
    static constexpr int NONE = -1;
    static constexpr int DefaultSharpness = 51;

    /// A long filter stays affordable by using only every `skip`th slice.
    struct Footprint {
        int numcoefs = 1;
        int skip = 1;

        [[nodiscard]] constexpr int slices() const { return (numcoefs - 1) * skip + 1; }
    };

    /// `sharpness_mode` 0 is a fixed short filter; 1 spans 20 ms; 2 and 3 do so with half and a third of the taps.
    [[nodiscard]] static Footprint SamplingFootprint(int samplerate, int sharpness_mode);

    /// With both cut-offs `NONE`, one tap that passes its input.
    HiLoFilter(int samplerate, int lo_cut, int hi_cut, int sharpness_mode);

    /// Redesigns the taps, keeping their number, when the sample rate has moved by a tenth or more.
    std::span<const float> updateCoefs(int samplerate);

    [[nodiscard]] std::span<const float> Coefs() const { return coefs; }
    [[nodiscard]] int SampleIncrement() const { return footprint.skip; }
    [[nodiscard]] int SampleWindow() const { return footprint.slices(); }
    [[nodiscard]] int LowCut() const;
    [[nodiscard]] int HighCut() const;

    /// The gain at 100 frequencies from 0 to just under half the effective rate.
    [[nodiscard]] std::array<double, 100> calcFilterResponse() const;

    bool operator==(const HiLoFilter& other) const;

private:
    void calcCoefs();

    int configured_lo_cut;
    int configured_hi_cut;
    Footprint footprint;
    int sample_rate; // of the slices that the taps use
    std::vector<float> coefs;
};

} // namespace Dsp
