#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"

#include <QString>

/// A channel's gain is held as a display scale, from counts to display units. The operator sees it in decibels, or in
/// volts for each of the screen's ten divisions.
namespace GainUnits {

constexpr int ONE_VOLT_RAW = 3276; ///< counts

[[nodiscard]] double convertToDisplayScale(double dB);
[[nodiscard]] double convertToDb(double displayscale);
[[nodiscard]] double convertToVoltsPerDiv(double displayscale);
[[nodiscard]] double convertFromDbToMillvoltsPerDiv(double dB);
[[nodiscard]] double convertFromMillvoltsPerDivToDb(double mvPerDiv);

/// A display value as the volts that it stands for.
[[nodiscard]] float scaledToVolts(float scaled, float displayscale);

[[nodiscard]] QString ScaleStr(double displayscale, ScaleUnit unit, bool noCulture = false);

} // namespace GainUnits
