/*
 * Designs the taps of a band-pass as an ideal response multiplied by a Kaiser window, and
 * redesigns them when the sample rate moves far enough. The footprint is chosen once, on
 * construction; after that the taps change their values but not their number or spacing. All
 * cut-offs are taken relative to the rate of the slices that the taps really use, which is the
 * sample rate divided by the skip.
 */
#include "CoreTarvik/Dsp/HiLoFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace Dsp {

using std::numbers::pi;

FilterAttenuator::FilterAttenuator(int numcoefs, int lowcut, int highcut, int samplerate)
    : num_coefs(numcoefs), lowEdge(static_cast<double>(lowcut) / samplerate),
      highEdge(static_cast<double>(highcut) / samplerate)
{
}

double FilterAttenuator::unweightedCoef(int tap) const
{
    // The general formula would divide 0 by 0 here; this is its limit.
    if (tap == 0)
        return 2 * (highEdge - lowEdge);
    return (std::sin(2 * pi * tap * highEdge) - std::sin(2 * pi * tap * lowEdge)) / (pi * tap);
}

double FilterAttenuator::coefWeight(int tap) const
{
    const int half = num_coefs / 2;
    // Beyond the window the square root below would get a negative argument.
    if (tap > half)
        return 0;
    const double position = static_cast<double>(tap) / half;
    return i0(calcAlpha() * std::sqrt(1 - position * position)) / i0(calcAlpha());
}

double FilterAttenuator::calcAttenuation() const
{
    return num_coefs * 0.5 * 28.72 * 0.05 + 7.95;
}

double FilterAttenuator::calcAlpha() const
{
    // For 51 taps the attenuation is about 44.6 dB, which gives an alpha of about 3.93.
    const double db = calcAttenuation();
    if (db >= 50)
        return 0.1102 * (db - 8.7);
    return db > 21 ? 0.5842 * std::pow(db - 21, 0.4) + 0.07886 * (db - 21) : 0;
}

double FilterAttenuator::i0(double x)
{
    double sum = 1;
    double term = 1;
    // Sums the power series until a term adds no more than a hundred-thousandth of the sum.
    for (int k = 1; term / sum > 1e-5; ++k) {
        term *= (x / 2 / k) * (x / 2 / k);
        sum += term;
    }
    return sum;
}

HiLoFilter::Footprint HiLoFilter::SamplingFootprint(int samplerate, int sharpness_mode)
{
    if (sharpness_mode == 0)
        return {DefaultSharpness, 1};
    // Setting the lowest bit makes the number odd, so that there is a centre tap. At 10000 Hz this
    // gives 201 slices; mode 3 then takes 67 taps, three slices apart, and mode 2 takes 101 taps,
    // two apart.
    const int slices = std::max((samplerate / 50) | 1, DefaultSharpness);
    const int skip = sharpness_mode >= 3 && slices > 166 ? 3 : sharpness_mode >= 2 && slices > 83 ? 2 : 1;
    return {(slices / skip) | 1, skip};
}

HiLoFilter::HiLoFilter(int samplerate, int lo_cut, int hi_cut, int sharpness_mode)
    : configured_lo_cut(lo_cut), configured_hi_cut(hi_cut),
      footprint(lo_cut == NONE && hi_cut == NONE ? Footprint{} : SamplingFootprint(samplerate, sharpness_mode)),
      sample_rate(std::max(1, samplerate / footprint.skip))
{
    calcCoefs();
}

std::span<const float> HiLoFilter::updateCoefs(int samplerate)
{
    const int rate = samplerate / footprint.skip;
    // The comparison is with the rate of the last design, so small drifts add up: from 1000, a
    // rate of 1099 keeps the taps and 1100 redesigns them.
    if (rate > 0 && std::abs(rate - sample_rate) * 10.0 >= sample_rate) {
        sample_rate = rate;
        calcCoefs();
    }
    return coefs;
}

int HiLoFilter::LowCut() const
{
    // NONE is negative and so becomes 0, which leaves the low side open.
    return std::clamp(configured_lo_cut, 0, sample_rate / 2);
}

int HiLoFilter::HighCut() const
{
    return configured_hi_cut == NONE ? sample_rate / 2 : std::clamp(configured_hi_cut, 0, sample_rate / 2);
}

void HiLoFilter::calcCoefs()
{
    coefs.assign(footprint.numcoefs, 1);
    if (footprint.numcoefs == 1)
        return;
    const FilterAttenuator design(footprint.numcoefs, LowCut(), HighCut(), sample_rate);
    const int half = footprint.numcoefs / 2;
    // Mirrored taps delay all frequencies equally. Of 51 taps, tap 3 fills places 28 and 22.
    for (int tap = 0; tap <= half; ++tap)
        coefs[half + tap] = coefs[half - tap] = static_cast<float>(design.coefWeight(tap) * design.unweightedCoef(tap));
}

std::array<double, 100> HiLoFilter::calcFilterResponse() const
{
    std::array<double, 100> gains;
    for (std::size_t point = 0; point < gains.size(); ++point) {
        std::complex<double> sum;
        for (std::size_t tap = 0; tap < coefs.size(); ++tap)
            sum += static_cast<double>(coefs[tap]) * std::polar(1.0, -pi * tap * point / gains.size());
        gains[point] = std::abs(sum);
    }
    return gains;
}

bool HiLoFilter::operator==(const HiLoFilter& other) const
{
    // Filters with different cut-offs or rates are equal if their taps and skip agree, since they
    // then treat slices alike.
    return footprint.skip == other.footprint.skip && coefs == other.coefs;
}

} // namespace Dsp
