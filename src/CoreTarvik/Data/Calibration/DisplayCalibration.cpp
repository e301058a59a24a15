#include "CoreTarvik/Data/Calibration/DisplayCalibration.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Data/Measure/SignalSearch.h"
#include "CoreTarvik/Model/Display/Angles.h"

#include <numbers>

namespace DisplayCalibration {

namespace {

constexpr float DivisionsPerScreen = 10;
/// A pencil probe's lift-off trace curls at its end, so its direction is read this far along it.
constexpr double PencilShareOfTrace = 0.6667;
/// Shows the conductivity curve as an inspector expects it: high conductivities down and to the right.
constexpr float ConductivityRotation = 135;
constexpr float ConductivityShareOfScreen = 0.8f;
constexpr int EachCoilItsOwn = -1;

/// A step for each coil of a channel, and the coil that had the strongest signal.
struct CoilSteps {
    std::vector<float> steps;
    int strongest = 0;
};

PreparedWindow signalToCalibrateOn(ECData& data, int chan)
{
    const PreparedWindow window = data.prepared(chan);
    return {footprint(data, window, true), window.horz, window.vert};
}

int coilUnderCursor(const ECData& data, int coils)
{
    return data.cursor().coilAtCursor(coils);
}

/// Whether all coils of the channel take one coil's result, by the technique's array mode.
bool coilsShare(const ECData& data, int chan, ArrayAutocalMode singleMode)
{
    const ArrayAutocalMode mode = data.Technique().ArrayCalMode();
    return !data.channel(chan).IsKell() && (mode == singleMode || mode == ArrayAutocalMode::SingleGainPhase);
}

/// The direction of one coil's signal from its quietest point, in degrees, and how strong it is.
struct Direction {
    float degrees = 0;
    float squaredSize = 0;
};

Direction directionOf(const PreparedWindow& signal, int coil, bool pencil)
{
    const auto size = [&](int slice) {
        const PlanePoint point = signal.at(slice, coil);
        return point.h * point.h + point.v * point.v;
    };
    int largest = 0;
    int smallest = 0;
    for (int slice = 1; slice < signal.length; ++slice) {
        largest = size(slice) > size(largest) ? slice : largest;
        smallest = size(slice) < size(smallest) ? slice : smallest;
    }

    int peak = largest;
    if (pencil && largest != smallest) {
        const auto reach = static_cast<float>(
            std::lerp(std::sqrt(double{size(smallest)}), std::sqrt(double{size(largest)}), PencilShareOfTrace));
        const int step = smallest > largest ? 1 : -1;
        int next = largest + step;
        while (next != smallest && size(next) >= reach * reach)
            next += step;
        peak = next == smallest ? largest : next - step;
    }
    const PlanePoint from = signal.at(smallest, coil);
    const PlanePoint to = signal.at(peak, coil);
    const double radians = std::atan2(double{to.v - from.v}, double{from.h - to.h});
    return {static_cast<float>(radians * 180 / std::numbers::pi), size(largest)};
}

CoilSteps turnsToCalAngle(ECData& data, int chan)
{
    const PreparedWindow signal = signalToCalibrateOn(data, chan);
    const auto rounded = [mode = data.context().angleMode](float angle) {
        return Angles::AppropriatelyRoundedAngle(angle, mode);
    };
    CoilSteps turns{std::vector<float>(data.channel(chan).NumCoils())};
    float strongest = 0;
    for (int coil = 0; signal.length > 0 && coil < signal.width; ++coil) {
        const Direction direction = directionOf(signal, coil, data.Technique().Probe() == ProbeType::Pencil);
        if (data.isRotating() && direction.squaredSize == 0)
            continue;
        turns.steps[coil] = rounded(data.Technique().CalAngle()) - rounded(direction.degrees);
        if (direction.squaredSize > strongest) {
            strongest = direction.squaredSize;
            turns.strongest = coil;
        }
    }
    return turns;
}

void rotateChannel(ECData& data, int chan)
{
    ECChannel& channel = data.channel(chan);
    ChannelCoils& coils = channel.coils();
    data.clearMeasurement();

    // Angles are only true on a square display.
    const std::vector<float> xScales = coils.getXScales();
    const bool stretched = !data.Technique().LockAspectRatio();
    if (stretched)
        coils.scaleXtoY();
    channel.RevalidatePreparedData();

    const CoilSteps turns = turnsToCalAngle(data, chan);
    const int leader = data.context().acquiring ? turns.strongest : coilUnderCursor(data, coils.size());
    coils.rotateBy(turns.steps, coilsShare(data, chan, ArrayAutocalMode::SinglePhase) ? leader : EachCoilItsOwn);

    if (stretched)
        coils.setXScales(xScales);
    data.geometry().syncSister(chan);
    data.RevalidatePreparedData();
}

CoilSteps factorsToFill(const PreparedWindow& signal, std::span<const float> values, int coils, float divisions)
{
    CoilSteps factors{std::vector<float>(coils, 1)};
    float widest = 0;
    for (int coil = 0; signal.length > 0 && coil < signal.width; ++coil) {
        const auto [lowest, highest] = findExtremes({signal, coil, coil}, values);
        const float span = values[highest] - values[lowest];
        if (span > 0)
            factors.steps[coil] = divisions / DivisionsPerScreen / span;
        if (span > widest) {
            widest = span;
            factors.strongest = coil;
        }
    }
    return factors;
}

void scaleChannel(ECData& data, int chan)
{
    const TarvoTechnique& technique = data.Technique();
    ChannelCoils& coils = data.channel(chan).coils();
    data.clearMeasurement();
    data.channel(chan).RevalidatePreparedData();

    const PreparedWindow signal = signalToCalibrateOn(data, chan);
    const bool locked = technique.LockAspectRatio();
    const CoilSteps vertical = factorsToFill(signal, signal.vert, coils.size(), technique.CalScaleHt());
    const CoilSteps horizontal =
        locked ? vertical : factorsToFill(signal, signal.horz, coils.size(), technique.CalScaleWid());

    int leader = locked && data.context().acquiring ? vertical.strongest : coilUnderCursor(data, coils.size());
    if (!coilsShare(data, chan, ArrayAutocalMode::SingleGain))
        leader = EachCoilItsOwn;
    coils.scaleXBy(horizontal.steps, leader);
    coils.scaleYBy(vertical.steps, leader);
    data.geometry().syncSister(chan);
}

/// The points that the plane must show: the whole calibration, or while it is being taken, air and the bare materials.
std::vector<EcDataPoint> conductivityLandmarks(const ECData& data)
{
    const ConductivityCurves& curves = data.conductivity().curves();
    const auto& taken = data.conductivity().points().cond_cal_pts;
    std::vector<EcDataPoint> points;
    if (curves.conductivityCalibrated()) {
        for (const LiftoffLevel& level : curves.levels())
            for (const auto [conductivity, angle] : level.theta_cond.Refs())
                points.push_back(curves.rawPointAt(angle, level.mag_cond.getAnswer(conductivity)));
        return points;
    }
    if (data.context().configuringConductivity && !taken.empty())
        points = taken.front();
    points.emplace_back();
    return points;
}

void scaleToConductivityCurves(ECData& data)
{
    ECChannel& channel = data.channel(0);
    ChannelCoils& coils = channel.coils();
    const PlanePoint kept{coils.getScaleX(), coils.getScaleY()};
    coils.setScale(1, 1);
    coils.setNulls({});

    std::vector<PlanePoint> shown;
    for (const EcDataPoint point : conductivityLandmarks(data))
        shown.push_back(channel.preparedDp(point));
    const auto [left, right] = std::ranges::minmax(shown, {}, &PlanePoint::h);
    const auto [bottom, top] = std::ranges::minmax(shown, {}, &PlanePoint::v);

    data.geometry().zeroAllOriginOffsets();
    coils.unrotateAndSetNulls((left.h + right.h) / 2, (bottom.v + top.v) / 2);
    if (const float span = std::max(right.h - left.h, top.v - bottom.v); span > 0)
        coils.setScale(ConductivityShareOfScreen / span, ConductivityShareOfScreen / span);
    else
        coils.setScale(kept.h, kept.v);
    channel.RevalidatePreparedData();
}

/// Calibrates a raw or mix channel, or a merge's sources. A cross coil follows its transverse sister.
void forEachSource(ECData& data, int chan, void (*calibrate)(ECData&, int))
{
    for (const int source : data.sourceChans(chan))
        if (source == chan || data.channel(source).Type() != ChanType::KellAxial)
            calibrate(data, source);
}

LayerChannel::Footprint layerFootprint(const ECData& data)
{
    return [&data](const RingLayout& window) { return footprint(data, window, true); };
}

} // namespace

RingLayout footprint(const ECData& data, const RingLayout& window, bool force_cscan_single_rotation)
{
    const AcquisitionContext context = data.context();
    const int unsettled = data.filters().alarm_filter_delay_offset();
    const int end = context.acquiring ? unsettled : data.cursor().GetAxialCursorEndOffset();

    const bool rowsShown = !context.acquiring && force_cscan_single_rotation && context.reviewDisplay2d;
    if (data.isRotating() && (rowsShown || context.sweepDisplay)) {
        const InfoChannel& info = data.InfoChan();
        return info.getEnclosedTrigSlices(std::max(0, info.trigsFromEnd(end).number - 1)).value_or(window.newest(0));
    }

    const int wanted = context.acquiring ? window.length - unsettled : data.cursor().LissSlices();
    const int slices = std::clamp(wanted, 0, window.length);
    const int newest = std::clamp(end - slices / 2, 0, window.length - slices);
    return window.part(window.length - newest - slices, slices);
}

void calibrateRotation(ECData& data, int chan)
{
    if (data.Technique().IsConductivity()) {
        if (!data.conductivityCalibrated())
            return;
        const float angle = static_cast<float>(data.conductivity().curves().thetaOffset()) + ConductivityRotation;
        data.channel(0).coils().setRotation(Angles::AppropriatelyRoundedAngle(angle, data.context().angleMode));
        data.RevalidatePreparedData();
    } else if (data.IsLayerChan(chan)) {
        data.layerChannel()->calibrateRotation(layerFootprint(data));
    } else {
        forEachSource(data, chan, rotateChannel);
    }
}

void calibrateScale(ECData& data, int chan)
{
    if (data.Technique().IsConductivity())
        scaleToConductivityCurves(data);
    else if (data.IsLayerChan(chan))
        data.layerChannel()->calibrateScale(layerFootprint(data));
    else
        forEachSource(data, chan, scaleChannel);
}

} // namespace DisplayCalibration
