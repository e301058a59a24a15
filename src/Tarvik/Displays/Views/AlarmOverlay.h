#pragma once

#include "CoreTarvik/Model/Display/DataDisplaysPalette.h"

#include <QPen>

/// What the outlines of all alarm regions share: a look that tells their state, and a drag.
class AlarmOverlay {
public:
    /// The flags of a drag that are common to all shapes. `Ignore` is a touch that just misses the outline: it moves
    /// nothing, so that a near miss cannot move the signal instead.
    static constexpr int None = 0, Position = 1, Ignore = 1024;

    void setAlarmState(bool alarm, bool on)
    {
        alarming = alarm;
        is_on = on;
    }
    [[nodiscard]] int DragType() const { return drag_type; }
    void clearDrag() { drag_type = None; }
    [[nodiscard]] QPen pen(const DataDisplaysPalette& colors) const;

protected:
    /// How far outside the outline a touch still grabs it, in pixels. Twice as far out it is ignored.
    static constexpr double reach = 15;

    int drag_type = None;

private:
    bool alarming = false;
    bool is_on = false;
};
