#include "CoreTarvik/Data/Calibration/GoldenCurves.h"

#include <map>

namespace {

using Type = CalibrationCurve::Type;
using Mode = CalibrationCurve::Mode;

constexpr std::size_t LeastGoldenLevels = 3;
constexpr int LeastGoldenPoints = 7;

/// How the operator's probe differs from the factory's, as a function of some key.
struct Correction {
    explicit Correction(Type type = Type::Linear) : difference(type, Mode::Continuous), ratio(difference)
    {
        difference.MinAnswer = std::numeric_limits<double>::lowest();
    }

    CalibrationCurve difference; ///< Of the angles.
    CalibrationCurve ratio;      ///< Of the magnitudes.
};

/// For each conductivity, the correction over liftoff.
using Corrections = std::map<double, Correction>;

// A factory point this close to a measured one would only put a kink in the curve.
double conductivityTolerance(double percentIacs)
{
    return percentIacs > 10 ? 1.0 : percentIacs > 5 ? 0.5 : 0.2;
}

double liftoffTolerance(double mils)
{
    return mils > 6 ? 2.0 : mils > 3 ? 1.0 : 0.5;
}

void shapeLevel(LiftoffLevel& level, const LiftoffLevel& golden, Corrections& overLiftoff)
{
    const auto note = [&](double conductivity, double difference, double ratio) {
        overLiftoff[conductivity].difference.addRef(level.liftoff, difference);
        overLiftoff[conductivity].ratio.addRef(level.liftoff, ratio);
    };

    const LiftoffLevel measured = level;
    Correction alongCurve(Type::WeightedNeighbor);
    for (const auto [conductivity, angle] : measured.theta_cond.Refs()) {
        const double goldenAngle = golden.theta_cond.getAnswer(conductivity);
        const double goldenMagnitude = golden.mag_cond.getAnswer(conductivity);
        const double ratio = measured.mag_cond.getAnswer(conductivity) / goldenMagnitude;
        alongCurve.difference.addRef(goldenAngle, angle - goldenAngle);
        alongCurve.ratio.addRef(goldenMagnitude, ratio);
        note(conductivity, angle - goldenAngle, ratio);
    }

    for (const CalibrationCurve::Ref point : golden.theta_cond.Refs()) {
        const auto isClose = [&](const CalibrationCurve::Ref& reference) {
            return std::abs(reference.key - point.key) <= conductivityTolerance(point.key);
        };
        if (std::ranges::any_of(measured.theta_cond.Refs(), isClose))
            continue;
        const double goldenMagnitude = golden.mag_cond.getAnswer(point.key);
        const double difference = alongCurve.difference.getAnswer(point.answer);
        const double ratio = alongCurve.ratio.getAnswer(goldenMagnitude);
        level.add(point.key, point.answer + difference, ratio * goldenMagnitude);
        note(point.key, difference, ratio);
    }
}

LiftoffLevel correctedLevel(const LiftoffLevel& golden, const Corrections& overLiftoff)
{
    LiftoffLevel level(golden.liftoff);
    for (const auto& [conductivity, correction] : overLiftoff)
        level.add(conductivity,
                  golden.theta_cond.getAnswer(conductivity) + correction.difference.getAnswer(level.liftoff),
                  golden.mag_cond.getAnswer(conductivity) * correction.ratio.getAnswer(level.liftoff));
    return level;
}

bool canBeInterpolated(const std::vector<ConductivityCurves>& sets)
{
    const std::vector<LiftoffLevel>& model = sets.front().levels();
    if (model.size() < LeastGoldenLevels || model.front().theta_cond.NumRefs() < LeastGoldenPoints)
        return false;
    const auto points = [](const LiftoffLevel& level) { return level.theta_cond.NumRefs(); };
    return std::ranges::all_of(sets, [&](const ConductivityCurves& set) {
        return std::ranges::equal(set.levels(), model, {}, points, points);
    });
}

LiftoffLevel interpolatedLevel(const std::vector<ConductivityCurves>& sets, std::size_t index, int hertz)
{
    const LiftoffLevel& model = sets.front().levels()[index];
    LiftoffLevel level(model.liftoff);
    for (int point = 0; point < model.theta_cond.NumRefs(); ++point) {
        const auto atFrequency = [&](CalibrationCurve LiftoffLevel::*curve) {
            CalibrationCurve overFrequency(Type::Velmar, Mode::Continuous);
            for (std::size_t set = 0; set < sets.size(); ++set)
                overFrequency.addRef(GoldenFrequencies[set], (sets[set].levels()[index].*curve).RefValue(point));
            return overFrequency.getAnswer(hertz);
        };
        level.add(model.theta_cond.RefKey(point), atFrequency(&LiftoffLevel::theta_cond),
                  atFrequency(&LiftoffLevel::mag_cond));
    }
    return level;
}

} // namespace

std::optional<ConductivityCurves> goldenCurvesFor(int hertz, const GoldenCurveSource& packaged)
{
    if (std::optional<ConductivityCurves> exact = packaged(hertz))
        return exact;

    std::vector<ConductivityCurves> sets;
    for (const int frequency : GoldenFrequencies) {
        std::optional<ConductivityCurves> set = packaged(frequency);
        if (!set)
            return std::nullopt;
        sets.push_back(std::move(*set));
    }
    if (!canBeInterpolated(sets))
        return std::nullopt;

    std::vector<LiftoffLevel> levels;
    for (std::size_t index = 0; index < sets.front().levels().size(); ++index)
        levels.push_back(interpolatedLevel(sets, index, hertz));
    const ConductivityPoints& model = sets.front().points();
    return ConductivityCurves({.cond_refs = model.cond_refs, .liftoff_refs = model.liftoff_refs, .cond_freq = hertz},
                              std::move(levels));
}

void shapeWithGoldenCurves(std::vector<LiftoffLevel>& levels, const ConductivityCurves& golden)
{
    Corrections overLiftoff;
    std::vector<double> shims;
    shapeLevel(levels.front(), golden.levels().front(), overLiftoff);
    for (LiftoffLevel& level : std::span(levels).subspan(1)) {
        shapeLevel(level, golden.generateLevelForLiftoff(level.liftoff), overLiftoff);
        shims.push_back(level.liftoff);
    }

    for (const LiftoffLevel& extra : std::span(golden.levels()).subspan(1)) {
        const auto isClose = [&](double shim) {
            return std::abs(shim - extra.liftoff) <= liftoffTolerance(extra.liftoff);
        };
        if (std::ranges::any_of(shims, isClose))
            continue;
        const auto isAbove = [&](const LiftoffLevel& level) { return level.liftoff > extra.liftoff; };
        levels.insert(std::find_if(levels.begin() + 1, levels.end(), isAbove), correctedLevel(extra, overLiftoff));
    }
}
