#include "CoreTarvik/Data/Calibration/DepthCalibration.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/Technique/ReferenceLists.h"

namespace {

ECChannel* curveOwner(const ECData& data, int chan)
{
    return data.IsLayerChan(chan) ? nullptr : data.baseChannel(chan);
}

} // namespace

bool DepthCalibration::inPercent() const
{
    return data.context().depthUnit == DepthUnit::PCT;
}

const std::vector<double>& DepthCalibration::DefectRefs() const
{
    return inPercent() ? pct_defect_refs : len_defect_refs;
}

void DepthCalibration::setDefectRefs(std::vector<double> depths)
{
    (inPercent() ? pct_defect_refs : len_defect_refs) = std::move(depths);
}

void DepthCalibration::SortDefectRefs()
{
    setDefectRefs(sortedReferences(DefectRefs()));
}

DepthCurveSettings DepthCalibration::settings(int chan) const
{
    const ECChannel* channel = curveOwner(data, chan);
    return channel ? channel->depth.active() : DepthCurveSettings{};
}

void DepthCalibration::editPoints(int chan, const auto& edit)
{
    const std::optional<int> second = data.IsAbsRefMerge(chan) ? std::nullopt : data.secondarychan(chan);
    for (ECChannel* channel : {curveOwner(data, chan), second ? curveOwner(data, *second) : nullptr}) {
        if (channel) {
            edit(channel->depth.active());
            channel->depth.UpdateDepthCurve(DefectRefs());
        }
    }
}

void DepthCalibration::SetDepthCurveCalPt(int chan, int which, float volts, float angle)
{
    editPoints(chan, [=](DepthCurveSettings& curve) { curve.setCalPt(which, volts, angle); });
}

void DepthCalibration::RemoveDepthCurveCalPt(int chan, int which)
{
    editPoints(chan, [=](DepthCurveSettings& curve) { curve.removeCalPt(which); });
}

const CalibrationCurve* DepthCalibration::GetDepthCurve(int chan) const
{
    const ECChannel* channel = curveOwner(data, chan);
    return channel ? &channel->depth.GetDepthCurve() : nullptr;
}

std::optional<double> DepthCalibration::CalcDepth(int chan, float volts, float angle) const
{
    const ECChannel* channel = curveOwner(data, chan);
    return channel ? channel->depth.CalcDepth(volts, angle) : std::nullopt;
}

void DepthCalibration::updateDepthCurves()
{
    if (data.Technique().IsConductivity())
        return;
    for (const auto& channel : data.channels())
        channel->depth.UpdateDepthCurve(DefectRefs());
}
