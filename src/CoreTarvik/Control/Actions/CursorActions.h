#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

/// Pointing at data: the cursor, the window of data around it, the measurement box and an array's coil mask.
class CursorActions : public ControllerDuty {
public:
    explicit CursorActions(ECController& controller);

    /// While acquiring `step` is in the seconds or centimetres of the live window, and otherwise in slices.
    void growDataWindow(float step);
    bool scaleDataWindow(float ratio);
    bool scaleMeasurementBox(float ratio);
    void setMaskStart(double fraction);
    void setMaskEnd(double fraction);

private:
    void moveCursorAlong(int right);
    void moveCursorAcross(int up);
    void moveBoxAlong(int right);
    void moveBoxAcross(int up);
    void widenBox(int direction);
    void heightenBox(int direction);
    void moveUpperMask(int up);
    void moveLowerMask(int up);
    void stepDataWindow(int direction);

    /// True when the window has changed.
    bool changeLiveWindow(const std::function<float(float)>& change, float longestTrail);
    bool setReviewWindow(double slices);

    /// Slices, or revolutions of a rotating scanner, by which a key moves away from the newest data.
    [[nodiscard]] int axialStep(int right, bool byRevolutions) const;
    /// One coil, as a fraction of the width.
    [[nodiscard]] double coilStep() const;
    [[nodiscard]] double transverseStep(int up) const;
};
