/*
 * Keeps the pan, turn and zoom of the view as plain numbers that three methods change in place.
 * Turns wrap and the zoom is clamped, while shifts add up unbounded.
 */
#pragma once

#include <algorithm>

/// Where the operator has moved, turned and zoomed the three-dimensional C-scan.
struct CscanView {
    double cscan_x_trans = 0, cscan_y_trans = 0;
    double cscan_x_rot = -42, cscan_y_rot = -26; ///< Degrees, from -180 to 180.
    float cscan_zoom = 1;

    void zoomCscan(float factor) { cscan_zoom = std::clamp(cscan_zoom * factor, 0.01f, 100.0f); }

    void rotateCscan(double dx, double dy)
    {
        // Takes off one turn at most: 170 + 20 = 190 becomes -170.
        const auto wrapped = [](double angle) {
            return angle < -180 ? angle + 360 : angle > 180 ? angle - 360 : angle;
        };
        cscan_x_rot = wrapped(cscan_x_rot + dx);
        cscan_y_rot = wrapped(cscan_y_rot + dy);
    }

    void translateCscan(double dx, double dy)
    {
        cscan_x_trans += dx;
        cscan_y_trans += dy;
    }

    bool operator==(const CscanView&) const = default;
};
