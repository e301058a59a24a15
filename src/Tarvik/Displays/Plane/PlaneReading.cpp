/*
 * Reduces a signal to amplitude, phase and depth, and words the result. One overload of
 * PlaneReading::of computes them from a difference between two points, the other picks them from a
 * stored measurement; text serves both and takes its label from the options.
 */
#include "Tarvik/Displays/Plane/PlaneReading.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Tarvik/Displays/Readouts/MeasTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

namespace {

bool isVertical(MeasurementType type)
{
    return isOneOf(type, MeasurementType::VertMax, MeasurementType::VmxFromNull);
}

QString labelOf(MeasurementType type)
{
    if (type == MeasurementType::CursorInfo)
        return Aapp::Translate("Cursor:");
    return TranslateMeasParameter(isVertical(type) ? "VMax:" : "VPP:", type);
}

} // namespace

PlaneReading PlaneReading::of(PlanePoint difference, const ECData& data, int chan, const DisplayOptions& options)
{
    PlanePoint signal = difference * 10;
    if (options.MeasMode() == MeasurementMode::RawVolts) {
        // Raw volts are converted from the unscaled difference, not from the tenfold signal. If
        // either axis cannot be converted the reading stays empty, and so does its text.
        const std::optional<float> h = data.geometry().ConvertScaledHorzToVolts(chan, difference.h);
        const std::optional<float> v = data.geometry().ConvertScaledVertToVolts(chan, difference.v);
        if (!h || !v)
            return {};
        signal = {*h, *v};
    }
    // A signal of (3, -4) reads 4 for the vertical types and 5 for the others. The phase uses both
    // components either way.
    const float volts = isVertical(options.MeasType()) ? std::abs(signal.v) : std::hypot(signal.h, signal.v);
    const float angle = phaseOf(signal);
    return {volts, angle, data.depthCurves().CalcDepth(chan, volts, angle)};
}

PlaneReading PlaneReading::of(const Measurement& stored)
{
    // The first amplitude present wins, in this order, and brings its own angle.
    if (stored.VMaxVolts)
        return {stored.VMaxVolts, stored.VMaxAngle, stored.DepthMils};
    if (stored.VppVolts)
        return {stored.VppVolts, stored.VppAngle, stored.DepthMils};
    if (stored.CursorVolts)
        return {stored.CursorVolts->magnitude, stored.CursorAngle, stored.DepthMils};
    return {};
}

QString PlaneReading::text(const DisplayOptions& options) const
{
    if (!volts)
        return {};
    return labelOf(options.MeasType()) + " " + MeasVolts(volts, options) + " " + MeasAngle(angle, options) +
           (depth ? " " + MeasDepth(depth, options) : QString());
}
