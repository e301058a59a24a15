#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QLineF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace HelperFuncs {

/// The translated unit of amounts on the impedance plane: "divisions" or "volts".
[[nodiscard]] QString DivisionsString(bool force_div, MeasurementMode mode);

// Clipping to a box whose corner is at (0, 0).

/// The corner that a slanted segment passes; none for a horizontal or vertical one.
[[nodiscard]] std::optional<QPointF> cornercrosser(const QLineF& segment, QSizeF box);

/// Where a segment that starts inside the box and ends outside it crosses the edge.
[[nodiscard]] QPointF intersection(const QLineF& segment, QSizeF box);

} // namespace HelperFuncs
