#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

class RotationSteps;

/// Where a channel's signal lies on the screen: its rotation, scales and origin, and the view of the C-scan.
class GeometryActions : public ControllerDuty {
public:
    GeometryActions(ECController& controller, RotationSteps& steps);

    void rotate(int chan, float degrees);
    void scaleHorizontal(int chan, float factor);
    void scaleVertical(int chan, float factor);
    void setOrigin(int chan, double x, double y);
    void moveOrigin(double dx, double dy);
    void setUnderlayOrigin(double x, double y);
    void rotateCscan(double dx, double dy);
    void translateCscan(double dx, double dy);
    void moveTriggerOffset(int step);

private:
    void stepScale(Qt::Orientation axis, int direction);
    void stepPosition(int right, int up);
    void stepTriggerOffset(int step);
};
