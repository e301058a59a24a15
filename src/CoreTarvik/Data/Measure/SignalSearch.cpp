/*
 * Finds the one or two points of a box that stand for its signal. `findSignalEnds` picks the
 * search by measurement type, and each search returns entries of the window instead of values,
 * which `difference` then reads from that same window. Sizes are compared as squares, which gives
 * the same order without a root. Among equals the entry visited first wins.
 */
#include "CoreTarvik/Data/Measure/SignalSearch.h"

#include "Base/Rounding.h"

#include <array>
#include <numbers>

namespace {

double squaredLength(double h, double v)
{
    return h * h + v * v;
}

double squaredLength(PlanePoint point)
{
    return squaredLength(point.h, point.v);
}

SignalEnds vertMax(const SearchArea& area)
{
    const auto values = area.window.vert;
    const auto [lowest, highest] = findExtremes(area, values);
    // The extreme further from zero is the peak, whatever its sign: for -0.5 and 0.3 it is -0.5.
    // On a tie the positive one is taken.
    return std::abs(values[highest]) < std::abs(values[lowest]) ? SignalEnds{lowest, highest}
                                                                : SignalEnds{highest, lowest};
}

SignalEnds maxMagFromNull(const SearchArea& area)
{
    // A valid entry to fall back on when every point in the box lies on the null.
    int peak = area.window.index(0, area.firstCoil);
    double largest = 0;
    area.forEachEntry([&](int entry) {
        if (const double size = squaredLength(area.window.entry(entry)); size > largest) {
            largest = size;
            peak = entry;
        }
    });
    return {peak, std::nullopt};
}

/// The signal's outline: for each half degree round its mean point the entry that lies furthest out, in the order in
/// which the signal first went that way.
std::vector<int> outlineOf(const SearchArea& area)
{
    // Caps the outline at 720 entries, and so the pairs compared later at 258,840, however long
    // the box is.
    constexpr int Directions = 720;
    const PreparedWindow& window = area.window;

    double meanH = 0;
    double meanV = 0;
    area.forEachEntry([&](int entry) {
        meanH += window.horz[entry];
        meanV += window.vert[entry];
    });
    const double points = static_cast<double>(area.lastCoil - area.firstCoil + 1) * window.length;
    meanH /= points;
    meanV /= points;

    struct Reach {
        double distance = 0;
        std::size_t place = 0;
    };
    std::array<Reach, Directions> reaches{};
    std::vector<int> outline;
    area.forEachEntry([&](int entry) {
        const double h = window.horz[entry] - meanH;
        const double v = window.vert[entry] - meanV;
        // In half degrees, from -360 to 360; the shift below folds both ends into one place.
        // Straight down is -180, which becomes 540.
        const int direction = Base::roundTo(std::atan2(v, h) * (Directions / 2 / std::numbers::pi));
        Reach& reach = reaches[(direction + Directions) % Directions];
        const double distance = squaredLength(h, v);
        // A point on the mean has no direction and is left out, so a signal that never moves has
        // an empty outline.
        if (!(distance > reach.distance))
            return;
        if (reach.distance == 0) {
            // The place is fixed by the first entry in this direction. One further out replaces
            // the entry but not its place, so the order of the outline need not be that of its
            // entries.
            reach.place = outline.size();
            outline.emplace_back();
        }
        reach.distance = distance;
        outline[reach.place] = entry;
    });
    return outline;
}

/// The two points of the outline that lie furthest apart; the later one is the peak.
std::optional<SignalEnds> peakToPeakInTimeOrder(const SearchArea& area)
{
    const std::vector<int> outline = outlineOf(area);
    std::vector<PlanePoint> points(outline.size());
    std::ranges::transform(outline, points.begin(), [&](int entry) { return area.window.entry(entry); });

    std::optional<SignalEnds> ends;
    // Below any distance, so that the first pair is taken even if its points coincide.
    float widest = -1;
    for (std::size_t a = 0; a < points.size(); ++a) {
        for (std::size_t b = a + 1; b < points.size(); ++b) {
            const float h = points[b].h - points[a].h;
            const float v = points[b].v - points[a].v;
            if (const float distance = v * v + h * h; distance > widest) {
                widest = distance;
                ends = {outline[b], outline[a]};
            }
        }
    }
    return ends;
}

/// The same, with the point further from the null as the peak.
std::optional<SignalEnds> peakToPeak(const SearchArea& area)
{
    std::optional<SignalEnds> ends = peakToPeakInTimeOrder(area);
    // On equal distances the time order stands.
    if (ends && squaredLength(area.window.entry(*ends->base)) > squaredLength(area.window.entry(ends->peak)))
        std::swap(ends->peak, *ends->base);
    return ends;
}

} // namespace

PlanePoint SignalEnds::difference(const PreparedWindow& window) const
{
    const PlanePoint to = window.entry(peak);
    // Without a base the difference is the peak itself, measured from the null.
    const PlanePoint from = base ? window.entry(*base) : PlanePoint{};
    return {to.h - from.h, to.v - from.v};
}

Extremes findExtremes(const SearchArea& area, std::span<const float> values)
{
    // Starts inside the box; entry 0 may belong to a coil outside it, and its value could then
    // win.
    const int first = area.window.index(0, area.firstCoil);
    Extremes found{first, first};
    area.forEachEntry([&](int entry) {
        if (values[entry] < values[found.lowest])
            found.lowest = entry;
        if (values[entry] > values[found.highest])
            found.highest = entry;
    });
    return found;
}

std::optional<SignalEnds> findSignalEnds(const SearchArea& area, MeasurementType type)
{
    if (area.empty())
        return std::nullopt;
    switch (type) {
    case MeasurementType::VertMax: return vertMax(area);
    case MeasurementType::VPP: return peakToPeak(area);
    case MeasurementType::VppTimeOrder: return peakToPeakInTimeOrder(area);
    // The same peak as `VertMax`, but dropping the base makes the reading start at the null.
    case MeasurementType::VmxFromNull: return SignalEnds{vertMax(area).peak, std::nullopt};
    case MeasurementType::VppFromNull: return maxMagFromNull(area);
    case MeasurementType::CursorInfo: break;
    }
    // The middle of the box: for 30 scans and coils 8 to 24, scan 15 and coil 16.
    return SignalEnds{area.window.index(area.window.length / 2, (area.firstCoil + area.lastCoil) / 2), std::nullopt};
}

float phaseOf(PlanePoint point)
{
    // Negating the horizontal part puts 0 at the left: a point straight up gives 90, right 180,
    // down 270.
    const float degrees =
        static_cast<float>(std::atan2(double{point.v}, -double{point.h}) * 180 / std::numbers::pi) + 360;
    // Also catches a tiny negative angle, which the addition in float rounds up to exactly 360.
    return degrees >= 360 ? degrees - 360 : degrees;
}
