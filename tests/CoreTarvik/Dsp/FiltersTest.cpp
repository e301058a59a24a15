/*
 * Checks the filter design, interpolation and least-squares helpers against values worked out
 * independently. Filters are compared tap by tap and through their response, the interpolators on
 * short rows whose results can be followed by hand, and the solver on one overdetermined and one
 * singular system.
 */
#include "CoreTarvik/Dsp/HiLoFilter.h"
#include "CoreTarvik/Dsp/Interp.h"
#include "CoreTarvik/Dsp/LeastSquares.h"

namespace {

using Dsp::HiLoFilter;
using Dsp::Interp;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

TEST(HiLoFilter, DesignsTheSameTapsAsScipy)
{
    // firwin(n, cutoffs, window=("kaiser", kaiser_beta(0.718 * n + 7.95)), scale=False, fs=rate / skip)
    constexpr std::array fromCentre{0, 1, 2, 7, 16, 25};
    // The centre tap is twice the passed band over the sample rate: 2 * 50 / 1000 = 0.1 for the
    // first case. In the last, 10000 / 3 is cut to 3333, and 800 / 3333 gives 0.240024. Its 67
    // taps, 3 samples apart, span 66 * 3 + 1 = 199 samples, whereas the high-pass keeps adjacent
    // taps despite its skip of 3.
    const struct {
        HiLoFilter filter;
        int taps;
        int window;
        std::array<double, fromCentre.size()> expected;
    } cases[] = {
        {{1000, -1, 50, 1}, 51, 51, {0.1, 0.098097536, 0.092541519, 0.032153702, -0.008826898, 0.001200482}},
        {{1000, 10, -1, 3}, 51, 51, {0.98, -0.019932869, -0.019732594, -0.016922241, -0.007836334, -0.001200482}},
        {{12500, 100, 1000, 1}, 251, 251, {0.144, 0.137269018, 0.118114176, -0.031446121, 0.004447947, -0.008204861}},
        {{10000, -1, 400, 3}, 67, 199, {0.240024002, 0.217447022, 0.157479732, -0.034502991, -0.005339237, 4.942e-6}},
    };
    for (const auto& [filter, taps, window, expected] : cases) {
        ASSERT_EQ(filter.Coefs().size(), taps);
        EXPECT_EQ(filter.SampleWindow(), window);
        for (std::size_t row = 0; row < fromCentre.size(); ++row) {
            // The tap counts are odd, so taps / 2 is the centre; checking both sides also proves
            // the symmetry.
            EXPECT_NEAR(filter.Coefs()[taps / 2 + fromCentre[row]], expected[row], 1e-6) << taps << " taps";
            EXPECT_NEAR(filter.Coefs()[taps / 2 - fromCentre[row]], expected[row], 1e-6) << taps << " taps";
        }
    }
}

TEST(HiLoFilter, ItsResponseHalvesAtTheCutoffAndFollowsTheSampleRate)
{
    // A response step is 1/200 of the sample rate, so a cutoff of 100 lies at entry 20 for a rate
    // of 1000 and at entry 40 for 500.
    HiLoFilter lowPass(1000, HiLoFilter::NONE, 100, 1);
    EXPECT_NEAR(lowPass.calcFilterResponse()[0], 1, 0.01);
    EXPECT_NEAR(lowPass.calcFilterResponse()[20], 0.5, 0.01);
    EXPECT_NEAR(lowPass.calcFilterResponse()[40], 0, 0.01);

    // A redesign for 950 would move the half point to about entry 21; finding it still at 20 shows
    // that so small a change keeps the old taps.
    lowPass.updateCoefs(950);
    EXPECT_NEAR(lowPass.calcFilterResponse()[20], 0.5, 0.01);
    lowPass.updateCoefs(500);
    EXPECT_NEAR(lowPass.calcFilterResponse()[40], 0.5, 0.01);
}

TEST(Interp, ExtrapolatesOnlyTowardsZero)
{
    // The straight continuation of 2, 4 is 6, farther from zero, so 4 is held. That of 4, 3 is 2,
    // and that of 4, 1 would cross to -2, so it stops at 0.
    EXPECT_EQ(Interp::TamedExtrap(2, 4), 4);
    EXPECT_EQ(Interp::TamedExtrap(4, 3), 2);
    EXPECT_EQ(Interp::TamedExtrap(4, 1), 0);
    EXPECT_EQ(Interp::TamedExtrap(-1, 2), 2);
    EXPECT_EQ(Interp::TamedExtrap(3, 2, -1), 3);
    // The missing left neighbour is the tamed continuation of 1, 2, which is 2: (-2 + 9 * 2 + 9 *
    // 1 - 0) / 16 = 1.5625.
    EXPECT_EQ(Interp::LeftInterp(2, 1, 0), 1.5625f);
}

TEST(Interp, ReadsATransverseRowAtTheAxialCoils)
{
    const auto readAt = [](std::span<const float> row, std::initializer_list<int> coils) {
        std::vector<float> values;
        for (const int coil : coils)
            values.push_back(Interp::GetPointTransToAxial(coil, row));
        return values;
    };
    const std::vector<float> hill{4, 6, 6, 4};
    // With four values the odd coils fall on the row and the even ones between; coils 0 and 8 lie
    // half a step outside, where 4 - 2 / 2 gives 3.
    EXPECT_THAT(readAt(hill, {0, 1, 2, 3, 4, 5, 6, 7, 8}), ElementsAre(3, 4, 5.125, 6, 6.25, 6, 5.125, 4, 3));

    std::vector<float> fifteen;
    for (int coil = 0; coil < 15; ++coil)
        fifteen.push_back(40 - 2.0f * coil);
    // With fifteen values it is the even coils that fall on the row: coil 28 is the last value,
    // 12. Coil 29 repeats it and coil 30 goes half a step further, to 11.
    EXPECT_THAT(readAt(fifteen, {0, 2, 3, 27, 28, 29, 30}), ElementsAre(40, 38, 37, 13, 12, 12, 11));

    EXPECT_THAT(readAt(std::array{5.0f}, {0, 1, 2, 3}), testing::Each(5));
}

TEST(Interp, UpsamplesAndFollowsSegments)
{
    const std::vector<float> hill{4, 6, 6, 4};
    std::vector<float> seven(7);
    ASSERT_TRUE(Interp().CubicUpSample(hill, seven));
    EXPECT_THAT(seven, ElementsAre(4, 5.125, 6, 6.25, 6, 5.125, 4));
    EXPECT_FALSE(Interp().CubicUpSample(std::span(hill).first(3), seven));

    // A Catmull-Rom segment is exact for a parabola.
    EXPECT_THAT(Interp::CatMullInterp(0, 1, 4, 9, 0.25f), FloatEq(1.25f * 1.25f));
    // Full tension flattens the tangents, leaving the midpoint of 1 and 4.
    EXPECT_THAT(Interp::HermiteInterp(0, 1, 4, 9, 0.5f, 1), FloatEq(2.5f));
}

TEST(LeastSquares, FitsALineAndTakesTheShortestAnswerOfASingularSystem)
{
    // Rows are stored one after another: intercept column, then x = 0, 1, 2. The means are 1 and 2
    // and the slope is 5 / 2, hence the intercept 2 - 2.5.
    EXPECT_THAT(Dsp::solveLeastSquares(std::vector{1., 0., 1., 1., 1., 2.}, 2, std::vector{0., 1., 5.}),
                Pointwise(DoubleNear(1e-12), {-0.5, 2.5}));
    // Both rows say x + y = 2 and leave z free; the solution of least length shares the 2 evenly
    // and sets z to 0.
    EXPECT_THAT(Dsp::solveLeastSquares(std::vector{1., 1., 0., 2., 2., 0.}, 3, std::vector{2., 4.}),
                Pointwise(DoubleNear(1e-12), {1., 1., 0.}));
}

} // namespace
