/*
 * Builds curves from calibration points and reads conductivity and liftoff back from them. A point
 * is treated as an angle, which mainly tells the conductivity, and a magnitude, which falls as
 * liftoff grows. The constructor first fixes the angle offset, then fills one level per liftoff,
 * lets golden curves shape them if there are few references, and last traces each material's path
 * from air. A reading goes through findConductivity first, since findLiftoff needs its result.
 * Lists that do not fit each other leave no levels, and the object then counts as uncalibrated.
 */
#include "CoreTarvik/Data/Calibration/ConductivityCurves.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/Calibration/GoldenCurves.h"

#include <numbers>

namespace {

constexpr double Degree = std::numbers::pi / 180;
constexpr double UnnamedConductivity = 50;
constexpr std::size_t MostReferencesThatNeedShaping = 6;

// What the calibration vouches for.
constexpr double LowestConductivity = 0.05;
constexpr double HighestConductivity = 110;
constexpr double HighestLiftoff = 80;
constexpr double LeastShareOfMagnitude = 0.667;

CalibrationCurve smoothCurve(double id = 0)
{
    CalibrationCurve curve(CalibrationCurve::Type::Velmar, CalibrationCurve::Mode::Continuous);
    curve.IdValue = id;
    return curve;
}

double withinTurn(double degrees)
{
    // Rounding down also brings negative angles into range: -30 becomes 330, and 725 becomes 5.
    return degrees - 360 * std::floor(degrees / 360);
}

bool listsFitEachOther(const ConductivityPoints& points)
{
    // The constructor and traceLiftoffPaths index without checks and rely on this: one level more
    // than there are shims at most, for the bare material, and no level shorter than the first.
    const auto& levels = points.cond_cal_pts;
    return levels.size() <= points.liftoff_refs.size() + 1 &&
           std::ranges::all_of(levels, [&](const auto& level) { return level.size() >= levels.front().size(); });
}

} // namespace

void ConductivityPoints::setConductivityCalPoint(int level, int material, EcDataPoint point)
{
    if (level < 0 || material < 0)
        return;
    cond_cal_pts.resize(std::max<std::size_t>(cond_cal_pts.size(), level + 1));
    std::vector<EcDataPoint>& row = cond_cal_pts[level];
    row.resize(std::max<std::size_t>(row.size(), material + 1));
    row[material] = point;
}

bool ConductivityPoints::complete() const
{
    // With no named materials, one point per level is still expected.
    const std::size_t materials = std::max<std::size_t>(1, cond_refs.size());
    return cond_cal_pts.size() == liftoff_refs.size() + 1 &&
           std::ranges::all_of(cond_cal_pts, [&](const auto& level) { return level.size() == materials; });
}

LiftoffLevel::LiftoffLevel(double mils)
    : liftoff(mils), cond_theta(smoothCurve(mils)), theta_cond(cond_theta), mag_cond(cond_theta)
{
}

void LiftoffLevel::add(double conductivity, double angle, double magnitude)
{
    // Points of the same angle replace each other in this curve. Two materials that cannot be told
    // apart by angle therefore leave it a point short, and conductivityCalibrated() fails.
    cond_theta.addRef(angle, conductivity);
    theta_cond.addRef(conductivity, angle);
    mag_cond.addRef(conductivity, magnitude);
}

ConductivityCurves::ConductivityCurves(ConductivityPoints references, std::vector<LiftoffLevel> levels)
    : taken(std::move(references)), curves(std::move(levels))
{
}

ConductivityCurves::ConductivityCurves(ConductivityPoints points, const ConductivityCurves* golden)
    : taken(std::move(points))
{
    if (taken.cond_cal_pts.empty() || !listsFitEachOther(taken))
        return;
    const bool needsShaping = !taken.cond_refs.empty() && taken.cond_refs.size() <= MostReferencesThatNeedShaping;
    // Golden curves that pass this test have at least one level, which
    // determineConductivityAngleOffset reads unasked.
    if (!needsShaping || (golden && !golden->conductivityCalibrated()))
        golden = nullptr;

    // Must precede the loop, because conductivityAngle adds this offset to every angle stored in
    // the levels.
    cond_theta_offset = determineConductivityAngleOffset(golden);
    for (const std::vector<EcDataPoint>& row : taken.cond_cal_pts) {
        // The size is read before the new level is added: shims of 2 and 4 mils give levels 0, 2
        // and 4.
        LiftoffLevel& level = curves.emplace_back(curves.empty() ? 0 : taken.liftoff_refs[curves.size() - 1]);
        for (std::size_t material = 0; const EcDataPoint point : row)
            level.add(conductivityOf(material++), conductivityAngle(point.h, point.v),
                      conductivityMag(point.h, point.v));
    }
    if (golden)
        shapeWithGoldenCurves(curves, *golden);
    traceLiftoffPaths();
}

double ConductivityCurves::conductivityOf(std::size_t material) const
{
    return material < taken.cond_refs.size() ? taken.cond_refs[material].pct_iacs() : UnnamedConductivity;
}

double ConductivityCurves::determineConductivityAngleOffset(const ConductivityCurves* golden) const
{
    const std::vector<EcDataPoint>& bare = taken.cond_cal_pts.front();
    if (bare.empty())
        return 0;
    const double first = conductivityAngle(bare.front().h, bare.front().v);
    // Turns the first material onto its golden angle: measured at 100 with 70 expected, the offset
    // is 330, and 430 wraps to 70.
    if (golden)
        return withinTurn(golden->levels().front().theta_cond.getAnswer(conductivityOf(0)) - first);

    // The first and the last material come to lie either side of 90 degrees.
    const double last = conductivityAngle(bare.back().h, bare.back().v);
    // Angles 100 and 140 are 40 apart, so the offset is 260 + 70 = 330 and they land on 70 and
    // 110. If they straddle zero, as 350 and 10 do, the second form gives 10 + 80 = 90, and they
    // land on 80 and 100. A single material lands on 90.
    const double apart = std::abs(last - first);
    return apart > 180 ? 360 - std::max(first, last) + (apart - 180) / 2
                       : 360 - std::min(first, last) + (180 - apart) / 2;
}

void ConductivityCurves::traceLiftoffPaths()
{
    if (taken.cond_cal_pts.size() < 2)
        return;
    for (std::size_t material = 0; material < taken.cond_cal_pts.front().size(); ++material) {
        CalibrationCurve fromAir = smoothCurve(conductivityOf(material));
        // The answers here are h and v, which may be negative; the default minimum of 0 would cut
        // them off. It has to be set before the curve is copied into the path.
        fromAir.MinAnswer = std::numeric_limits<double>::lowest();
        fromAir.addRef(0, 0);
        LiftoffPath path{fromAir.IdValue, fromAir, fromAir};
        for (const std::vector<EcDataPoint>& level : taken.cond_cal_pts) {
            const EcDataPoint point = level[material];
            path.x_mag.addRef(conductivityMag(point.h, point.v), point.h);
            path.y_mag.addRef(conductivityMag(point.h, point.v), point.v);
        }
        liftoffPaths.push_back(std::move(path));
    }
}

bool ConductivityCurves::conductivityCalibrated() const
{
    const int needed = std::max(1, static_cast<int>(taken.cond_refs.size()));
    return curves.size() > taken.liftoff_refs.size() &&
           std::ranges::all_of(curves, [&](const LiftoffLevel& level) { return level.cond_theta.NumRefs() >= needed; });
}

double ConductivityCurves::conductivityAngle(double h, double v) const
{
    return withinTurn(180 - std::atan2(v, h) / Degree + cond_theta_offset);
}

double ConductivityCurves::conductivityMag(double h, double v)
{
    return std::hypot(h, v);
}

ConductivityCurves::Counts ConductivityCurves::conductivityAngleMagToDataPoint(double angle, double magnitude) const
{
    // Undoes conductivityAngle. The angle needs no wrapping, as sine and cosine repeat every turn.
    const double direction = (180 - (angle - cond_theta_offset)) * Degree;
    return {magnitude * std::cos(direction), magnitude * std::sin(direction)};
}

EcDataPoint ConductivityCurves::rawPointAt(double angle, double magnitude) const
{
    const auto [h, v] = conductivityAngleMagToDataPoint(angle, magnitude);
    return {Base::roundTo<std::int16_t>(h), Base::roundTo<std::int16_t>(v)};
}

CalibratedValue ConductivityCurves::findConductivity(double angle, double magnitude) const
{
    if (!conductivityCalibrated())
        return {};
    const bool hasSlope = curves.front().cond_theta.NumRefs() > 1;
    // With bare material only, the angle alone decides. A single reference has no slope, so its
    // answer is returned but marked not valid.
    if (curves.size() == 1)
        return {curves.front().cond_theta.getAnswer(angle),
                hasSlope && magnitude >= LeastShareOfMagnitude * smallestMagnitude()};

    // The ray at this angle crosses each level at another conductivity; the magnitude says where between them it ends.
    CalibrationCurve alongRay = smoothCurve();
    // The cap lies just above the highest valid value, so a capped answer fails the range check
    // below instead of passing as exactly 110.
    alongRay.MaxAnswer = HighestConductivity + 0.01;
    for (const LiftoffLevel& level : curves) {
        const double conductivity = level.cond_theta.getAnswer(angle);
        alongRay.addRef(level.mag_cond.getAnswer(conductivity), conductivity);
    }
    const double found = alongRay.getAnswer(magnitude);
    return {found, hasSlope && magnitude >= LeastShareOfMagnitude * alongRay.DomainMin() &&
                       found > LowestConductivity && found <= HighestConductivity};
}

CalibratedValue ConductivityCurves::findLiftoff(double conductivity, double magnitude) const
{
    if (!conductivityCalibrated() || curves.size() == 1)
        return {};
    // At least as strong as on bare material means contact, so the reading is 0 and not a negative
    // liftoff.
    if (magnitude >= curves.front().mag_cond.getAnswer(conductivity))
        return {0, true};

    CalibrationCurve towardsAir = smoothCurve();
    towardsAir.MaxAnswer = HighestLiftoff + 0.001;
    for (const LiftoffLevel& level : curves)
        towardsAir.addRef(level.mag_cond.getAnswer(conductivity), level.liftoff);
    // Read before the air point is added, which would make it 0 and let the faintest signal pass.
    // With a smallest level magnitude of 600, readings below 400.2 are not valid.
    const double smallest = towardsAir.DomainMin();
    towardsAir.addRef(0, airLiftoff());
    const double found = towardsAir.getAnswer(magnitude);
    return {found, magnitude >= LeastShareOfMagnitude * smallest && found <= HighestLiftoff};
}

LiftoffLevel ConductivityCurves::generateLevelForLiftoff(double mils) const
{
    LiftoffLevel generated(mils);
    if (!conductivityCalibrated())
        return generated;
    for (const Material& material : taken.cond_refs) {
        const double conductivity = material.pct_iacs();
        CalibrationCurve angles = smoothCurve();
        CalibrationCurve magnitudes = smoothCurve();
        for (const LiftoffLevel& level : curves) {
            angles.addRef(level.liftoff, level.theta_cond.getAnswer(conductivity));
            magnitudes.addRef(level.liftoff, level.mag_cond.getAnswer(conductivity));
        }
        // Only the magnitudes get a point in air: the signal vanishes there and has no angle to
        // add.
        magnitudes.addRef(airLiftoff(), 0);
        generated.add(conductivity, angles.getAnswer(mils), magnitudes.getAnswer(mils));
    }
    return generated;
}
