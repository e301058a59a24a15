/*
 * Holds a data set's calibration points from capture to fit and runs the drift correction beside
 * them. The collect methods store what the first channel delivers, checkCurveValidity renews the
 * references and drops points that no longer suit them, and the calibrate methods rebuild the
 * fits, of which read() uses the conductivity one. Points and their owner sit in one record, so
 * that caching, restoring and discarding treat them together.
 */
#include "CoreTarvik/Data/Calibration/ConductivityCalibration.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/Technique/ReferenceLists.h"

namespace {

constexpr int DriftWindow = 201;
/// What counts as air: a share of the first point while calibrating, and of the faintest calibrated reading after.
constexpr double AirShareOfFirstPoint = 0.1;
constexpr double AirShareOfFaintest = 0.15;
constexpr float DriveTolerance = 0.01f;

} // namespace

void ConductivityCalibration::setGoldenSource(GoldenCurveSource source)
{
    goldenSource = std::move(source);
    // An empty frequency equals no channel's, so the next load asks the new source even if the
    // frequency has not changed.
    goldenHertz.reset();
}

const ConductivityCurves* ConductivityCalibration::loadGoldenConductivityCurves()
{
    const TarvoTechChannel* channel = data.Technique().GetChan(0);
    if (!goldenSource || !channel || data.Technique().Probe() != ProbeType::Conductivity)
        return nullptr;
    // The frequency is remembered even when the source has no curves for it, so a failed lookup is
    // not repeated at each fit. The pointer returned leads into `golden` and holds only until that
    // is replaced.
    if (std::exchange(goldenHertz, channel->Freq()) != channel->Freq())
        golden = goldenCurvesFor(channel->Freq(), goldenSource);
    return golden ? &*golden : nullptr;
}

ConductivityCalibration::Owner ConductivityCalibration::Owner::of(const TarvoTechnique& technique)
{
    return {technique.CachedApplication(), technique.CachedName()};
}

void ConductivityCalibration::setPoints(ConductivityPoints conductivity, CoatingLiftoff coating)
{
    taken = {std::move(conductivity), std::move(coating), Owner::of(data.Technique())};
}

void ConductivityCalibration::keepOnlyFor(const TarvoTechnique& technique)
{
    if (taken.owner != Owner::of(technique))
        discard(Owner::of(technique));
}

void ConductivityCalibration::discard(Owner next)
{
    stopDriftCorrection();
    taken = {.owner = std::move(next)};
    // Otherwise unCacheCurveStuff could bring back the points and the owner dropped here.
    cached.reset();
    fitted = {};
    coatingFit = {};
}

bool ConductivityCalibration::keepOnlyForReferences(const TarvoTechnique& other)
{
    // A shim held more finely than its file gives it is the same shim once the technique has been read back.
    const auto stored = [](const TarvoTechnique& technique) {
        return std::pair(createMaterialsString(technique.ConductivityRefs()),
                         createDoublesString(technique.LiftoffRefs()));
    };
    if (stored(other) == stored(data.Technique()))
        return false;
    if (!taken.conductivity.cond_cal_pts.empty() || !taken.coating.nc_liftoff_cal_pts.empty()) {
        taken.conductivity.cond_cal_pts.clear();
        taken.coating = {};
        data.calibrateCurves();
    }
    return true;
}

ConductivityCalibration::Reading ConductivityCalibration::read(double h, double v) const
{
    const double magnitude = ConductivityCurves::conductivityMag(h, v);
    // The liftoff is looked up at the conductivity just found, whether or not that is valid, so
    // this has to come first.
    const CalibratedValue conductivity = fitted.findConductivity(fitted.conductivityAngle(h, v), magnitude);
    return {conductivity, fitted.findLiftoff(conductivity.value, magnitude)};
}

void ConductivityCalibration::collectCondAirPt()
{
    stopDriftCorrection();
}

void ConductivityCalibration::collectCondCalPt(int level, int material)
{
    ECChannel* channel = data.baseChannel(0);
    if (!channel)
        return;
    const EcDataPoint point = channel->conductivityCalDp();
    taken.conductivity.setConductivityCalPoint(level, material, point);

    if (level == 0 && material == 0) {
        // A first point of 5000 counts sets the limit for air at 500.
        startDriftCorrection(AirShareOfFirstPoint * ConductivityCurves::conductivityMag(point.h, point.v));
        adjusted_first_cond_cal_pt = false;
    } else if (level == 0 && material == 1 && !std::exchange(adjusted_first_cond_cal_pt, true)) {
        // Every later point arrives with the drift taken off; the first was taken before any was known.
        EcDataPoint& first = taken.conductivity.cond_cal_pts[0][0];
        // Storing material 1 has already widened the row, so this element exists. The flag keeps a
        // second take of material 1 from subtracting the drift again; taking the first point anew
        // re-arms it.
        first = first.less(channel->cond_op_point.Median());
    }
    data.calibrateScale(0);
}

void ConductivityCalibration::collectNCLiftoffAirPt()
{
    if (ECChannel* channel = data.baseChannel(0))
        taken.coating.nc_liftoff_air_pt = channel->conductivityCalDp();
}

void ConductivityCalibration::collectNCLiftoffCalPt(int index)
{
    ECChannel* channel = data.baseChannel(0);
    if (!channel || index < 0)
        return;
    std::vector<EcDataPoint>& points = taken.coating.nc_liftoff_cal_pts;
    // The list only grows here: taking index 2 first leaves default points at 0 and 1, and
    // retaking an early shim keeps the later ones.
    points.resize(std::max<std::size_t>(points.size(), index + 1));
    points[index] = channel->conductivityCalDp();
}

void ConductivityCalibration::unCacheCurveStuff()
{
    if (cached)
        taken = *cached;
    data.calibrateCurves();
}

bool ConductivityCalibration::calibrateConductivity()
{
    // Comes before the early returns, so that a failed fit leaves no correction running with the
    // limit of an earlier one.
    stopDriftCorrection();
    if (!data.Technique().IsConductivity())
        return false;

    const bool anyPoints = !taken.conductivity.cond_cal_pts.empty();
    fitted = ConductivityCurves(taken.conductivity, anyPoints ? loadGoldenConductivityCurves() : nullptr);
    if (!fitted.conductivityCalibrated())
        return false;
    startDriftCorrection(AirShareOfFaintest * fitted.smallestMagnitude());
    return true;
}

void ConductivityCalibration::calibrateNCLiftoff()
{
    coatingFit = CoatingLiftoffCurve(taken.coating, data.Technique().LiftoffRefs());
}

void ConductivityCalibration::checkCurveValidity()
{
    const TarvoTechnique& technique = data.Technique();
    const TarvoTechChannel* channel = technique.GetChan(0);
    if (!technique.IsConductivity() || !channel) {
        if (taken.coating.nc_liftoff_cal_pts.size() != technique.LiftoffRefs().size())
            taken.coating.nc_liftoff_cal_pts.clear();
        return;
    }

    // The old record is set aside because the points must be judged by the settings they were
    // taken with, while the new record gets the technique's present ones even if the points are
    // then dropped.
    const ConductivityPoints before = std::move(taken.conductivity);
    ConductivityPoints& now = taken.conductivity;
    now = {technique.ConductivityRefs(), technique.LiftoffRefs(), channel->Freq(), channel->Drive(), technique.Gain(),
           before.cond_cal_pts};
    // complete() compares counts only; changed values in lists of equal length are left to
    // keepOnlyForReferences. The drive may differ by up to 0.01, frequency and gain not at all.
    if (now.cond_freq != before.cond_freq || now.cond_gain != before.cond_gain ||
        std::abs(now.cond_drive - before.cond_drive) > DriveTolerance || !now.complete())
        now.cond_cal_pts.clear();
}

void ConductivityCalibration::startDriftCorrection(double limit)
{
    if (ECChannel* channel = data.baseChannel(0)) {
        channel->cond_op_point.setMaxMag(limit);
        channel->cond_op_point.setSize(DriftWindow);
    }
}

void ConductivityCalibration::stopDriftCorrection()
{
    if (ECChannel* channel = data.baseChannel(0))
        channel->cond_op_point.setSize(0);
}
