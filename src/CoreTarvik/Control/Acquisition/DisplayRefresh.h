#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

#include <functional>

/// Nothing that changes what the displays show draws them. It leaves a request here, and the next frame serves all the
/// requests with one drawing.
class DisplayRefresh : public ControllerDuty {
public:
    explicit DisplayRefresh(ECController& controller);

    void request(bool fromScratch);
    void requestColorMaps() { need_colormap_init = need_refresh = true; }
    void requestCentering(int chan, std::optional<int> coil) { need_center = {chan, coil}; }
    void dropAdjustments();

    /// The frame has brought no data. When the displays are to be drawn, `beforeDrawing` runs first, on what they
    /// will show.
    void serve(const std::function<void()>& beforeDrawing = {}) { refreshDisplays(0, beforeDrawing); }
    void serveWithData(int slices);

private:
    void refreshDisplays(int slices, const std::function<void()>& beforeDrawing = {});

    bool need_refresh = true;
    bool need_redraw = false;
    bool need_colormap_init = true;
    bool need_balance = false;
    struct Centring {
        int chan;
        std::optional<int> coil;
    };
    std::optional<Centring> need_center;
};
