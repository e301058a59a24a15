/*
 * Moves, turns and scales the signals on the impedance plane by writing to the origin offsets and
 * coil settings that the data set's channels hold; nothing is stored here. Rotation and scale
 * changes by channel index pass through adjust, which drops the measurement, changes the coils
 * behind the index and then brings a cross coil's sister into line. Scale queries take the way
 * back through meanOverSources, which makes one answer out of a merge's sources. Centring reads a
 * prepared point, turns it into divisions and stores its negative as the origin.
 */
#include "CoreTarvik/Data/Services/DisplayGeometry.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Data/Channel/GainUnits.h"
#include "CoreTarvik/Data/ECData.h"

namespace {

// Divisions to one unit of a prepared point: a point at 0.1 is drawn one division from the origin.
constexpr double divisions = 10;

// Doubles, rounds to a whole number and halves again: 1.3 becomes 2.6, then 3, then 1.5.
double toHalves(double value)
{
    return Base::roundEven(2 * value) / 2;
}

PlanePoint scalesOf(const ChannelCoils& coils)
{
    return {coils.AvgXScale(), coils.AvgYScale()};
}

// Compares squared magnitudes, which order the points as their distances would. The first entry is
// read before the loop, so the revolution must hold at least one slice; of equally quiet points
// the earliest wins.
PlanePoint quietestPoint(const PreparedWindow& shown, const RingLayout& revolution)
{
    PlanePoint quietest = shown.entry(revolution.index(0));
    for (int slice = 1; slice < revolution.length; ++slice) {
        const PlanePoint point = shown.entry(revolution.index(slice));
        if (point.squaredMagnitude() < quietest.squaredMagnitude())
            quietest = point;
    }
    return quietest;
}

} // namespace

// The layer channel has coils of its own, which are changed in addition to those of any sources
// listed for the index. The sister is synced last, since it copies what the change has just left
// in the coils.
void DisplayGeometry::adjust(int chan, const auto& change)
{
    data.clearMeasurement();
    if (data.IsLayerChan(chan))
        change(data.layerChannel()->coils());
    for (const int source : data.sourceChans(chan))
        change(data.channel(source).coils());
    syncSister(chan);
}

/// The scales of a merge are those of both its sources, or of the first when the two are added.
std::optional<PlanePoint> DisplayGeometry::meanOverSources(int chan, const auto& valueOf) const
{
    if (data.IsLayerChan(chan))
        return valueOf(data.layerChannel()->coils());
    const ChannelIndices sources = data.sourceChans(chan);
    if (sources.empty())
        return {};
    const PlanePoint first = valueOf(data.channel(sources.front()).coils());
    // The size is tested first, so that mergeChannel is asked only for an index with more than one
    // source.
    if (sources.size() == 1 || data.mergeChannel(chan)->addsSources())
        return first;
    return (first + valueOf(data.channel(sources.back()).coils())) * 0.5f;
}

double DisplayGeometry::getOriginOffsetX(int chan) const
{
    const ECChannel* channel = data.baseChannel(chan);
    return channel ? channel->OriginOffsetX : 0;
}

double DisplayGeometry::getOriginOffsetY(int chan) const
{
    const ECChannel* channel = data.baseChannel(chan);
    return channel ? channel->OriginOffsetY : 0;
}

void DisplayGeometry::setOriginOffsetX(int chan, double value)
{
    if (ECChannel* channel = data.baseChannel(chan))
        channel->OriginOffsetX = toHalves(value);
}

void DisplayGeometry::setOriginOffsetY(int chan, double value)
{
    if (ECChannel* channel = data.baseChannel(chan))
        channel->OriginOffsetY = toHalves(value);
}

void DisplayGeometry::zeroAllOriginOffsets()
{
    for (const auto& channel : data.channels())
        channel->OriginOffsetX = channel->OriginOffsetY = 0;
}

void DisplayGeometry::centerData(int chan, bool came_from_sweep_display, std::optional<int> coil)
{
    // Balancing concerns the whole data set, so it comes before the checks on the channel index.
    if (data.Technique().IsConductivity())
        return data.balanceData();
    if (chan < 0 || chan >= data.NumChans() || data.NumSlices() == 0)
        return;

    // Every plane draws a point at its origin plus the point, whatever the probe, so the offset is the point's
    // negative.
    if (const auto point = pointToCenter(chan, came_from_sweep_display, coil)) {
        // A point at h = 0.234 gives -2.34 divisions, which the setter stores as -2.5. The signal
        // can therefore end up to a quarter of a division from the middle.
        setOriginOffsetX(chan, -divisions * point->h);
        setOriginOffsetY(chan, -divisions * point->v);
    }
    // Reached even when no point was found and the origin stayed where it was.
    if (!data.isArray())
        data.LastDataClear = data.context().now;
}

std::optional<PlanePoint> DisplayGeometry::pointToCenter(int chan, bool came_from_sweep_display,
                                                         std::optional<int> coil)
{
    // While acquiring, the offset also reaches back over the filters' lag, so that the point read
    // has settled.
    const int end_offset = data.cursor().GetAxialCursorEndOffset(data.context().acquiring);
    // As the channel's plane draws it: a scanner's merge of reflection and absolute shows the merge, not the
    // reflection.
    const PreparedWindow shown = data.prepared(chan);
    if (shown.length == 0)
        return {};
    if (data.isArray()) {
        // A coil given by the caller may lie outside the array and is taken to the nearest edge.
        // The window counts from its oldest slice: with 200 slices and an end offset of 5, index
        // 194 is read.
        const int centred = coil.value_or(data.cursor().coilAtCursor(shown.width));
        return shown.at(shown.length - 1 - end_offset, std::clamp(centred, 0, shown.width - 1));
    }
    if (!came_from_sweep_display)
        return shown.at(shown.length - 1 - end_offset);

    const InfoChannel& info = data.InfoChan();
    const int number = info.trigsFromEnd(end_offset).number;
    // With number 0 no revolution is searched. A single point is taken instead, at the slice count
    // less the trailing slices: 200 slices with 30 trailing give index 170.
    if (number == 0 && info.NumTrigs() > 0)
        return shown.at(data.NumSlices() - info.numTrailingUnTriggeredSlices());
    // The number counts from one and the lookup from zero, so number 3 asks for revolution 2. If
    // there is no such revolution, nothing is returned and centerData leaves the origin alone.
    const auto revolution = info.getEnclosedTrigSlices(number - 1);
    return revolution ? std::optional(quietestPoint(shown, *revolution)) : std::nullopt;
}

float DisplayGeometry::RotationSetting(int chan, int coil) const
{
    const ECChannel* channel = data.baseChannel(chan);
    // The coil is held to the channel's range, so a number that is too high gives the last coil's
    // angle. Without a channel the angle is 0.
    return channel ? channel->coils().getRotation(std::clamp(coil, 0, channel->NumCoils() - 1)) : 0;
}

void DisplayGeometry::rotateBy(int chan, float degrees)
{
    adjust(chan, [&](ChannelCoils& coils) { coils.rotateBy(degrees); });
}

void DisplayGeometry::forceUpdateRotation()
{
    data.clearMeasurement();
    for (ProcessedChannel* channel : data.processedChannels())
        channel->coils().forceUpdateRotation();
    // Comes after the loop, when the coils of all processed channels have taken up the new angle.
    data.RevalidatePreparedData();
}

void DisplayGeometry::scaleVertical(int chan, float scale_by)
{
    adjust(chan, [&](ChannelCoils& coils) {
        coils.scaleYBy(scale_by);
        // With the aspect ratio locked, the axis just scaled leads and the other follows. The
        // order matters: matching first would leave the two scales apart.
        if (data.Technique().LockAspectRatio())
            coils.scaleXtoY();
    });
}

void DisplayGeometry::scaleHorizontal(int chan, float scale_by)
{
    adjust(chan, [&](ChannelCoils& coils) {
        coils.scaleXBy(scale_by);
        if (data.Technique().LockAspectRatio())
            coils.scaleYtoX();
    });
}

std::optional<PlanePoint> DisplayGeometry::scales(int chan) const
{
    return meanOverSources(chan, scalesOf);
}

float DisplayGeometry::getHorizontalVoltsPerDiv(int chan) const
{
    // An index without scales counts as a scale of 1, so callers get a number here where scales
    // itself returns none.
    return static_cast<float>(GainUnits::convertToVoltsPerDiv(scales(chan).value_or(PlanePoint{1, 1}).h));
}

float DisplayGeometry::getVerticalVoltsPerDiv(int chan) const
{
    return static_cast<float>(GainUnits::convertToVoltsPerDiv(scales(chan).value_or(PlanePoint{1, 1}).v));
}

std::optional<float> DisplayGeometry::ConvertScaledHorzToVolts(int chan, float val) const
{
    const auto volts = inVolts(chan, val);
    return volts ? std::optional(volts->h) : std::nullopt;
}

std::optional<float> DisplayGeometry::ConvertScaledVertToVolts(int chan, float val) const
{
    const auto volts = inVolts(chan, val);
    return volts ? std::optional(volts->v) : std::nullopt;
}

std::optional<PlanePoint> DisplayGeometry::inVolts(int chan, float scaled) const
{
    // Converts at each source's own scale and then averages the volts, which need not equal a
    // conversion at the averaged scale. Both axes are worked out, and the two callers each pick
    // one.
    return meanOverSources(chan, [&](const ChannelCoils& coils) {
        return PlanePoint{GainUnits::scaledToVolts(scaled, coils.AvgXScale()),
                          GainUnits::scaledToVolts(scaled, coils.AvgYScale())};
    });
}

PlanePoint DisplayGeometry::preparedDp(int chan, EcDataPoint point) const
{
    return data.IsRawOrMixChan(chan) ? data.channel(chan).preparedDp(point) : PlanePoint{};
}

void DisplayGeometry::syncSister(int chan)
{
    // A merge's index ends here, as does a channel that is no cross coil. The copy goes one way,
    // from this channel to its sister, and does not pass through adjust, so the two cannot call
    // each other in turn.
    if (!data.IsRawOrMixChan(chan) || !data.channel(chan).IsKell())
        return;
    const TarvoTechChannel* sister = data.Technique().GetChan(chan)->Sister();
    if (sister && data.IsRawOrMixChan(sister->Chan()))
        data.channel(sister->Chan()).coils().syncKellCalibration(data.channel(chan).coils());
}
