/*
 * Adds an offset and a mapped secondary signal to a primary one, and finds the coefficients that
 * make the sum smallest. `fit` solves for them over a footprint, and `apply` uses them on the
 * newest slices. Both must agree on `sliceOfMatrix` and on the coefficient order, two for h and
 * then two for v in each matrix.
 */
#include "CoreTarvik/Data/Channel/Mix.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Dsp/LeastSquares.h"

namespace {

constexpr int fewestSlicesToFit = 5;

/// The secondary's slice that each of the three matrices maps, counted from the one being mixed.
constexpr std::array sliceOfMatrix{0, -1, 1};

bool sameSize(const RawRing& a, const RawRing& b)
{
    return a.held.width == b.held.width && a.held.array_size == b.held.array_size;
}

/// The neighbouring samples have to exist.
RingLayout withoutEnds(const RingLayout& held, const RingLayout& footprint)
{
    if (footprint.length > held.length - 2)
        return held.part(1, held.length - 2);
    const int first = held.wrapped(footprint.start_loc - held.start_loc) / held.width;
    // Trims just the ends that touch the ring's. Of 100 slices held, a footprint of slices 95 to
    // 99 loses the last, and the four left are too few for `fit`.
    const int begin = std::max(1, first);
    return held.part(begin, std::min(held.length - 1, first + footprint.length) - begin);
}

} // namespace

void Mix::apply(const RawRing& primary, const RawRing& secondary, RawRing& target, int slices, bool turbo) const
{
    const RingLayout& held = primary.held;
    // With no matrices the offsets are dropped too, so the target becomes a plain copy of the
    // primary.
    const int matrices = !sameSize(primary, secondary) ? 0 : turbo ? 3 : 1;
    for (int slice = std::max(0, held.length - slices); slice < held.length; ++slice) {
        for (int coil = 0; coil < held.width; ++coil) {
            double h = matrices ? mix_offset_h : 0;
            double v = matrices ? mix_offset_v : 0;
            for (int matrix = 0; matrix < matrices; ++matrix) {
                const int source = slice + sliceOfMatrix[matrix];
                // A neighbour beyond either end adds nothing. With `turbo` the newest slice thus
                // lacks its later neighbour until another call covers it again.
                if (source < 0 || source >= held.length)
                    continue;
                const EcDataPoint q = secondary.points[held.index(source, coil)];
                const double* c = &mix_coefs[4 * matrix];
                h += c[0] * q.h + c[1] * q.v;
                v += c[2] * q.h + c[3] * q.v;
            }
            const int entry = held.index(slice, coil);
            const EcDataPoint p = primary.points[entry];
            // The whole correction is rounded once: an offset of 3 and a coefficient of 0.5 on 5
            // counts give 5.5, so 6 is added.
            target.points[entry] = {Base::truncateTo<std::int16_t>(p.h + Base::roundEven(h)),
                                    Base::truncateTo<std::int16_t>(p.v + Base::roundEven(v))};
        }
    }
}

std::optional<Mix> Mix::fit(const RawRing& primary, const RawRing& secondary, RingLayout footprint, bool turbo)
{
    if (turbo && footprint.length >= fewestSlicesToFit)
        footprint = withoutEnds(primary.held, footprint);
    // Checked after the trimming, which may have shortened the footprint.
    if (footprint.length < fewestSlicesToFit || !sameSize(primary, secondary))
        return {};

    const int matrices = turbo ? 3 : 1;
    std::vector<double> rows, minusH, minusV;
    for (int slice = 0; slice < footprint.length; ++slice) {
        for (int coil = 0; coil < footprint.width; ++coil) {
            // Each sample gives one equation: the offset's 1, then h and v for each matrix. The
            // right side is the negated primary, so that primary plus mix comes out near zero.
            rows.push_back(1);
            for (int matrix = 0; matrix < matrices; ++matrix) {
                const EcDataPoint q = secondary.points[footprint.index(slice + sliceOfMatrix[matrix], coil)];
                rows.push_back(q.h);
                rows.push_back(q.v);
            }
            const EcDataPoint p = primary.points[footprint.index(slice, coil)];
            minusH.push_back(-p.h);
            minusV.push_back(-p.v);
        }
    }

    const std::vector<double> h = Dsp::solveLeastSquares(rows, 1 + 2 * matrices, minusH);
    const std::vector<double> v = Dsp::solveLeastSquares(rows, 1 + 2 * matrices, minusV);
    const auto finite = [](double value) { return std::isfinite(value); };
    // Samples that do not determine the coefficients may yield infinities or NaN, which must not
    // reach a mix.
    if (!std::ranges::all_of(h, finite) || !std::ranges::all_of(v, finite))
        return {};

    Mix mix{h[0], v[0]};
    // Solution columns start after the offset: matrix 1 takes columns 3 and 4 into coefficients 4
    // to 7. Without `turbo` the last eight stay 0.
    for (int matrix = 0; matrix < matrices; ++matrix) {
        std::copy_n(&h[1 + 2 * matrix], 2, &mix.mix_coefs[4 * matrix]);
        std::copy_n(&v[1 + 2 * matrix], 2, &mix.mix_coefs[4 * matrix + 2]);
    }
    return mix;
}
