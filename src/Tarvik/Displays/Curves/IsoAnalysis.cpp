/*
 * Measures the circle that a test signal draws in the plane. Size and centre come from the
 * extremes of the two components, and the phase test then follows the angle around that centre and
 * compares it with an even turn.
 */
#include "Tarvik/Displays/Curves/IsoAnalysis.h"

#include "Tarvik/Displays/Render/StripColumn.h"

#include <QtMath>

#include <numbers>

namespace {

double wrapped(double radians)
{
    return std::remainder(radians, 2 * std::numbers::pi);
}

} // namespace

std::optional<IsoAnalysis> IsoAnalysis::of(const PreparedWindow& signal, int samples, bool phaseTest)
{
    // The newest sample is left out of the window, so the signal must be longer than the number
    // asked for.
    if (!signal || samples < 2 || signal.length <= samples)
        return {};
    const PreparedWindow window{signal.part(signal.length - samples - 1, samples), signal.horz, signal.vert};
    const ValueRange h = rangeOf(window.Horz(), 0), v = rangeOf(window.Vert(), 0);
    const PlanePoint centre = PlanePoint{h.least + h.greatest, v.least + v.greatest} * 0.5f;

    IsoAnalysis result{h.greatest - h.least, v.greatest - v.least};
    result.Diam = (result.Hpp + result.Vpp) / 2;
    result.Bal = std::hypot(centre.h, centre.v);
    if (!phaseTest)
        return result;

    const auto theta = [&](int sample) {
        const PlanePoint point = window.at(sample) - centre;
        return double{std::atan2(point.v, point.h)};
    };
    double total = 0;
    // Each difference is wrapped before it is added, so a step from 179 to -179 degrees counts as
    // 2 and not as -358. The total can thus grow through a full turn.
    for (int sample = 1; sample < samples; ++sample)
        total += wrapped(theta(sample) - theta(sample - 1));
    const double step = total / (samples - 1);
    double deviation = 0;
    for (int sample = 10; sample <= samples; sample += 10)
        deviation = std::max(deviation, std::abs(wrapped(theta(sample) - theta(0) - sample * step)));

    result.Angle = qRadiansToDegrees(step);
    result.PDev = qRadiansToDegrees(deviation);
    result.ODev = samples >= 90 ? std::abs(qRadiansToDegrees(wrapped(theta(90) - theta(0))) - 90) : 0;
    return result;
}
