#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// Nothing that changes what the displays show draws them. It leaves a request here, and the next frame serves all the
/// requests with one drawing.
class DisplayRefresh : public ControllerDuty {
public:
    explicit DisplayRefresh(ECController& controller);

    void request(bool fromScratch);
    void requestColorMaps() { need_colormap_init = need_refresh = true; }
    void requestCentering(int chan) { need_center = chan; }
    void dropAdjustments();

    /// The frame has brought no data.
    void serve() { refreshDisplays(0); }
    void serveWithData(int slices);

private:
    void refreshDisplays(int slices);

    bool need_refresh = true;
    bool need_redraw = false;
    bool need_colormap_init = true;
    bool need_balance = false;
    std::optional<int> need_center;
};
