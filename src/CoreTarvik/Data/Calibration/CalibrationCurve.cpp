/*
 * Turns reference points of key and answer into a curve and reads answers off it. Points are kept
 * sorted by key with no key twice, and a change to them discards the fit, which is worked out
 * again when an answer is next asked for. A fit is a list of segments, each with its own form and
 * coefficients, cut from the points according to the mode. An answer comes from one segment or a
 * blend of two, and is then held within the allowed limits.
 */
#include "CoreTarvik/Data/Calibration/CalibrationCurve.h"

#include "CoreTarvik/Dsp/CurveFit.h"

#include <algorithm>
#include <cmath>

namespace {

using Type = CalibrationCurve::Type;

/// What a power curve answers before it has any points.
constexpr double DefaultPowerFactor = 17.713;

bool isStraight(Type type)
{
    return type == Type::Linear || type == Type::WeightedNeighbor;
}

std::size_t pointsNeededBy(Type type)
{
    return type == Type::Constant ? 1 : isStraight(type) ? 2 : 3;
}

/// The unknowns are C, B and A, in that order.
Dsp::Equation equationOf(Type type, double x, double y, double exponent)
{
    switch (type) {
    // From y = (1 + Bx) / (Ax + C), multiplied out so that the unknowns stand linearly: Cy - Bx +
    // Axy = 1.
    case Type::Velmar: return {{y, -x, x * y}, 1};
    case Type::Quadratic: return {{1, x, x * x}, y};
    case Type::Power: return {{1, x, std::pow(x, exponent)}, y};
    case Type::Constant: return {{1, 0, 0}, y};
    default: return {{1, x, 0}, y};
    }
}

double smoothstep(double left, double right, double x)
{
    const double t = left == right ? 0 : std::clamp((x - left) / (right - left), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

void CalibrationCurve::addRef(double key, double answer)
{
    if (!std::isfinite(key) || !std::isfinite(answer))
        return;
    removeRef(key);
    refs.insert(std::ranges::lower_bound(refs, key, {}, &Ref::key), {key, answer});
    fitted.reset();
}

void CalibrationCurve::removeRef(double key)
{
    if (std::erase_if(refs, [key](const Ref& ref) { return ref.key == key; }) > 0)
        fitted.reset();
}

double CalibrationCurve::RangeMin() const
{
    return refs.empty() ? 0 : std::ranges::min(refs, {}, &Ref::answer).answer;
}

double CalibrationCurve::RangeMax() const
{
    return refs.empty() ? 0 : std::ranges::max(refs, {}, &Ref::answer).answer;
}

double CalibrationCurve::getAnswer(double input) const
{
    return tryGetAnswer(input).value_or(limited(0));
}

std::optional<double> CalibrationCurve::tryGetAnswer(double input) const
{
    if (!fitted)
        calcCoefs();
    return fitted->segments.empty() ? std::nullopt : std::optional(limited(unlimitedAnswer(input)));
}

double CalibrationCurve::limited(double answer) const
{
    // The lower limit wins if the two cross, and an answer that is not a number comes out as the
    // lower limit.
    return std::max(MinAnswer, std::min(answer, MaxAnswer));
}

void CalibrationCurve::calcCoefs() const
{
    // Stored before it is filled, because fitSegment and isAsymptotic read the offsets from it.
    Fitted& fit = fitted.emplace(Fitted{});
    if (type == Type::Velmar) {
        fit.ans_offset = std::max(0.0, -RangeMin());
        fit.key_offset = std::max(0.0, -DomainMin());
        // The form cannot pass through the origin.
        if (RangeMin() <= 0 && DomainMin() <= 0)
            fit.key_offset += 0.0001;
    }

    for (const std::span<const Ref> points : segmentPoints())
        if (const Type as = validateType(points.size()); as != Type::Error)
            fit.segments.push_back(fitSegment(as, points));

    if (fit.segments.empty() && type == Type::Power)
        fit.segments.push_back({.type = Type::Power, .A = DefaultPowerFactor});
}

std::vector<std::span<const CalibrationCurve::Ref>> CalibrationCurve::segmentPoints() const
{
    if (mode == Mode::Single)
        return {refs};
    if (mode == Mode::Dual) {
        // A point exactly on the cutoff belongs to both halves: keys 1, 3, 5 and 7 cut at 5 give
        // 1, 3, 5 and 5, 7.
        const auto atCutoff = std::ranges::lower_bound(refs, dual_mode_cutoff, {}, &Ref::key);
        const auto aboveCutoff = std::ranges::upper_bound(refs, dual_mode_cutoff, {}, &Ref::key);
        return {{refs.begin(), aboveCutoff}, {atCutoff, refs.end()}};
    }

    std::vector<std::span<const Ref>> runs;
    // Runs overlap: four points of a quadratic give 1 to 3 and 2 to 4. With only two points the
    // type falls to linear, and they make one run.
    const std::size_t length = pointsNeededBy(validateType(refs.size()));
    for (std::size_t first = 0; first + length <= refs.size(); ++first)
        runs.push_back(Refs().subspan(first, length));
    return runs;
}

Type CalibrationCurve::validateType(std::size_t points) const
{
    if (points == 0 || type == Type::Error)
        return Type::Error;
    if (points >= pointsNeededBy(type))
        return type;
    return points == 1 ? Type::Constant : Type::Linear;
}

CalibrationCurve::Coefficients CalibrationCurve::fitSegment(Type as, std::span<const Ref> points) const
{
    std::vector<Dsp::Equation> equations;
    for (const Ref& point : points)
        equations.push_back(
            equationOf(as, point.key + fitted->key_offset, point.answer + fitted->ans_offset, exponent));
    const auto [unknowns, determined] = Dsp::fit(equations);

    // The key is what unlimitedAnswer looks segments up by. A line answers up to its last point,
    // while a curve is centred on its middle one.
    const double key = isStraight(as) ? points.back().key : points[(points.size() - 1) / 2].key;
    const Coefficients segment{key, as, unknowns[2], unknowns[1], unknowns[0]};
    // The quadratic is fitted to the same shifted points, so evaluate can take the offsets off
    // whatever the type.
    if (as == Type::Velmar && (!determined || isAsymptotic(segment, points)))
        return fitSegment(Type::Quadratic, points);
    return segment;
}

bool CalibrationCurve::isAsymptotic(const Coefficients& segment, std::span<const Ref> points) const
{
    if (!std::isfinite(segment.A) || !std::isfinite(segment.B) || !std::isfinite(segment.C))
        return true;
    if (segment.A == 0)
        return segment.C == 0;
    // Two equal answers put the pole exactly on the third point, give or take the rounding.
    const double margin = 1e-9 * (points.back().key - points.front().key);
    // Where Ax + C is zero, as an unshifted key. With A = 1, C = -5 and no offset it is 5, which
    // rules out a fit over keys 2 to 8 but not one over 1 to 4.
    const double pole = -segment.C / segment.A - fitted->key_offset;
    return pole >= points.front().key - margin && pole <= points.back().key + margin;
}

double CalibrationCurve::evaluate(const Coefficients& segment, double input) const
{
    const auto& [key, as, A, B, C] = segment;
    const double x = input + fitted->key_offset;
    if (as == Type::Velmar)
        return A * x + C == 0 ? 0 : (1 + B * x) / (A * x + C) - fitted->ans_offset;
    return A * (as == Type::Power ? std::pow(x, exponent) : x * x) + B * x + C - fitted->ans_offset;
}

double CalibrationCurve::unlimitedAnswer(double input) const
{
    if (type == Type::WeightedNeighbor && (input < DomainMin() || input > DomainMax()))
        return input < DomainMin() ? refs.front().answer : refs.back().answer;

    const std::vector<Coefficients>& segments = fitted->segments;
    // If one half has no points, front and back are the same segment, and it answers on both
    // sides.
    if (mode == Mode::Dual)
        return evaluate(input < dual_mode_cutoff ? segments.front() : segments.back(), input);

    const auto right = std::ranges::lower_bound(segments, input, {}, &Coefficients::key);
    if (right == segments.end())
        return evaluate(segments.back(), input);
    if (right == segments.begin() || isStraight(right->type))
        return evaluate(*right, input);
    // Between two middle points the curves cross over smoothly: for a quadratic with keys 1 to 4
    // the segments are centred on 2 and 3, and an input of 2.5 takes half of each.
    const Coefficients& left = *std::prev(right);
    return std::lerp(evaluate(left, input), evaluate(*right, input), smoothstep(left.key, right->key, input));
}
