/*
 * Gives maps their colours and matches the channels of weld probes. The colour scale is built at
 * first use and kept until initColors drops it or the view changes between a layer channel and
 * another kind. The two channel lookups use the same search in opposite directions.
 */
#include "Tarvik/Displays/Maps/MapView.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/OneOf.h"

namespace {

std::optional<int> counterpart(int chan, const TarvoTechnique& technique, WeldChannels from, WeldChannels to)
{
    if (DisplayModes::DetermineAppMode(technique) != AppMode::BUTT_ARRAY)
        return {};
    // A channel keeps its kind: the axial one of `from` becomes the axial one of `to`, and a
    // channel found in none of the three has no counterpart.
    for (const auto kind : {&WeldChannels::axial, &WeldChannels::transversal, &WeldChannels::merge}) {
        if (chan == from.*kind)
            return to.*kind;
    }
    return {};
}

} // namespace

const ColorScale& MapView::colorScale()
{
    const bool layers = data.IsLayerChan(Channel());
    // The exchange stands first so that the new kind is recorded even when there is no scale yet.
    if (std::exchange(palette_override, layers) == layers && scale)
        return *scale;
    if (layers)
        return scale.emplace(options.LayersPalette, true, false);
    return scale.emplace(options.CscanPalette, technique.CscanSmoothMode() == SmoothMode::Continuous,
                         technique.CscanColorMode() == ColorMode::PositiveOnly);
}

bool MapView::isGrayScale() const
{
    return !data.IsLayerChan(Channel()) &&
           isOneOf(technique.CscanGrayScale(), GrayMode::GrayScale, GrayMode::GrayInverse);
}

bool MapView::inMergeDisplay() const
{
    const ShownChannels::Companion third = options.TertiaryChan(data.facts());
    // A third channel of -1 means that there is none.
    return third.chan != -1 && third.merged;
}

int arrayChannelOf(int chan, const TarvoTechnique& technique)
{
    return counterpart(chan, technique, weldCrossCoils, weldArray).value_or(chan);
}

std::optional<int> crossCoilChannelOf(int chan, const TarvoTechnique& technique)
{
    return counterpart(chan, technique, weldArray, weldCrossCoils);
}
