#pragma once

#include "Tarvik/Displays/Render/ColorScale.h"
#include "Tarvik/Displays/Views/LiveView.h"

/// A view that shows the coils of a channel as colours.
class MapView : public LiveView {
public:
    using LiveView::LiveView;

    void initColors() override { scale.reset(); }

protected:
    /// The technique's, or the layer channel's own.
    [[nodiscard]] const ColorScale& colorScale();
    [[nodiscard]] bool isGrayScale() const;
    /// Whether the view is one of those that show a merge beside its two sources.
    [[nodiscard]] bool inMergeDisplay() const;

private:
    std::optional<ColorScale> scale;
    bool palette_override = false;
};

/// The array channel of a weld probe for one of its cross-coil channels; any other channel is its own.
[[nodiscard]] int arrayChannelOf(int chan, const TarvoTechnique& technique);
/// The cross-coil channel that goes with an array channel; none unless the probe is a weld probe.
[[nodiscard]] std::optional<int> crossCoilChannelOf(int chan, const TarvoTechnique& technique);
