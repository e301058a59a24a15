#pragma once

#include "CoreTarvik/Data/Channel/RevolutionRows.h"
#include "CoreTarvik/Dsp/OrderedFloatArray.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"

/// Makes one row of the layer channel: how a revolution differs from its four neighbours, shaped by the layer mode.
class LayerShaper {
public:
    /// One revolution as it is, and four times that less its neighbours, at one column.
    struct Column {
        PlanePoint level;
        PlanePoint contrast;
    };

    void shape(LayerMode mode, std::span<const Column> columns, const RevolutionRows::Row& row);

    /// `target` moved by `delta`, at half height, and ever less the farther it goes beyond the target or across zero.
    [[nodiscard]] static float calcAttenuatedTarget(float target, float delta);

private:
    void shapeAxis(LayerMode mode, std::span<const Column> columns, float PlanePoint::*axis, std::span<float> row);
    void retainShape(std::span<float> row) const;
    void straightenOut(std::span<float> row);

    Dsp::OrderedFloatArray levels{RevolutionShape::maxWidth};
    Dsp::OrderedFloatArray deltas{RevolutionShape::maxWidth};
};
