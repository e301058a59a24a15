/*
 * Chooses the outline's pen by priority: a drag in progress comes first, then being switched off,
 * so the alarm state shows only while the overlay is on and not being dragged.
 */
#include "Tarvik/Displays/Views/AlarmOverlay.h"

#include "Tarvik/Displays/Views/LiveView.h"

QPen AlarmOverlay::pen(const DataDisplaysPalette& colors) const
{
    const auto stroke = [](Rgb color, double opacity, double width) {
        return QPen(toColor(color, opacity), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    };
    if (drag_type != None && drag_type != Ignore)
        return stroke(colors.HighlightColor, is_on ? 1 : 0.5, 2);
    if (!is_on)
        return stroke(colors.SaturationColor, 0.6, 1);
    return alarming ? stroke(colors.AlarmColor, 1, 2) : stroke(colors.AlarmIdleColor, 0.8, 2);
}
