/*
 * Checks a calibration curve's answers against values that can be worked out by hand. Curves are
 * mostly built by feeding points in one at a time, then asked at those points, between them and
 * beyond them. The last test changes one curve step by step, so the order of its cutoff, ceiling
 * and clearing matters.
 */
#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"

#include "support/Support.h"

namespace {

using enum CalibrationCurve::Type;
using enum CalibrationCurve::Mode;
using Points = std::vector<CalibrationCurve::Ref>;

CalibrationCurve curveThrough(CalibrationCurve::Type type, CalibrationCurve::Mode mode, const Points& points)
{
    CalibrationCurve curve(type, mode);
    // Some cases answer below zero, such as -10 on the end line, so the floor lies far beneath
    // them and cannot clip the fitted value.
    curve.MinAnswer = -1e9;
    for (const auto [key, answer] : points)
        curve.addRef(key, answer);
    return curve;
}

TEST(CalibrationCurve, AContinuousCurvePassesThroughItsOwnPoints)
{
    const Points sets[] = {
        {{1, 10}, {2, 20}, {3, 30}},
        {{0, 0}, {1, 10}, {3, 30}, {4, 31}, {9, 70}},
        {{-5, -2}, {-1, 4}, {2, 4}, {6, 1}},
        {{60e3, 61.2}, {120e3, 70.9}, {240e3, 77.5}, {480e3, 82.1}},
    };
    for (const Points& points : sets)
        for (const auto type : {Velmar, Quadratic, Linear})
            for (const auto [key, answer] : points)
                EXPECT_NEAR(curveThrough(type, Continuous, points).getAnswer(key), answer, 1e-6)
                    << int(type) << ' ' << key;
}

TEST(CalibrationCurve, AnswersBetweenAndBeyondItsPoints)
{
    const Points bent{{0, 0}, {1, 10}, {3, 50}};
    // The least squares points 0, 3, 0 give a flat line at their mean, 1. The hyperbola is 12/x,
    // so 4 at 3. The parabola through 1, 4, 2 is 4 + 0.5t - 2.5t² with t = key - 2, so 3.625 at t
    // = 0.5.
    const struct {
        const char* what;
        CalibrationCurve curve;
        double input, answer;
    } cases[] = {
        {"one point is a constant", curveThrough(Velmar, Single, {{2, 7}}), 100, 7},
        {"two points are a line", curveThrough(Velmar, Single, {{1, 1}, {3, 5}}), 4, 7},
        {"a line between points", curveThrough(Linear, Continuous, bent), 2, 30},
        {"the end line goes on", curveThrough(Linear, Continuous, bent), -1, -10},
        {"neighbours stay level", curveThrough(WeightedNeighbor, Continuous, bent), 9, 50},
        {"least squares", curveThrough(Linear, Single, {{0, 0}, {1, 3}, {2, 0}}), 5, 1},
        {"a hyperbola is exact", curveThrough(Velmar, Single, {{1, 12}, {2, 6}, {4, 3}}), 3, 4},
        {"a pole among the points gives the parabola", curveThrough(Velmar, Single, {{1, 1}, {2, 4}, {3, 2}}), 2.5,
         3.625},
        // The parabolas answer 0.640625 and 0.3125, and a quarter of the way the second weighs 5/32.
        {"parabolas blend", curveThrough(Quadratic, Continuous, {{0, 1.5}, {1, 1}, {2, -1}, {3, -1}}), 1.25,
         0.640625 + (0.3125 - 0.640625) * 5 / 32},
        {"a power curve has a default", CalibrationCurve(Power, Single), 4, 17.713 * std::pow(4, 0.5551)},
    };
    for (const auto& row : cases)
        EXPECT_NEAR(row.curve.getAnswer(row.input), row.answer, 1e-9) << row.what;
}

TEST(CalibrationCurve, ADualCurveSharesThePointAtItsCutoff)
{
    // Until a cutoff is set, all three points share one least squares line, which passes through
    // their mean (2, 10/3).
    CalibrationCurve curve = curveThrough(Linear, Dual, {{0, 0}, {2, 2}, {4, 8}});
    EXPECT_NEAR(curve.getAnswer(2), 10.0 / 3, 1e-9);
    // The point at key 2 now ends the lower line, y = x, and starts the upper one, whose slope is
    // 3: 2 + 3 * 1 = 5 at key 3.
    curve.setDualModeCutoff(2);
    EXPECT_NEAR(curve.getAnswer(1), 1, 1e-9);
    EXPECT_NEAR(curve.getAnswer(3), 5, 1e-9);

    // The upper line would reach 2 + 3 * 998 = 2996 at 1000, so the ceiling decides the answer.
    curve.MaxAnswer = 100;
    EXPECT_EQ(curve.getAnswer(1000), 100);
    curve.clearRefs();
    EXPECT_FALSE(curve.tryGetAnswer(1));
}

} // namespace
