#pragma once

#include "CoreTarvik/Data/Calibration/ConductivityCalibration.h"
#include "CoreTarvik/Data/Measure/Measurement.h"

#include <QString>

#include <optional>

class DisplayOptions;
class ECData;

// Measured values as the displays word them. A value that is none gives an empty text, unless it says otherwise.

/// "3.24v", or "12.5mV" in raw volts; without its sign.
[[nodiscard]] QString MeasVolts(std::optional<float> volts, const DisplayOptions& options);
/// "3.24v (V:3.2 H:-0.5)".
[[nodiscard]] QString MeasVolts(const Measurement::Volts& volts, const DisplayOptions& options);
/// From the software angle; "@ 81°" with `add_at`.
[[nodiscard]] QString MeasAngle(std::optional<float> angle, const DisplayOptions& options, bool add_at = true);
/// From mils or percent. None gives "requires curve".
[[nodiscard]] QString MeasDepth(std::optional<float> depth, const DisplayOptions& options, bool add_unit = true);

// Lengths. None gives "unknown".
[[nodiscard]] QString MeasDist(std::optional<float> cm, const DisplayOptions& options);
[[nodiscard]] QString MeasDistDeg(std::optional<int> degrees);
[[nodiscard]] QString MeasDistScans(std::optional<int> scans);

/// What the conductivity curves make of the signal at the cursor; none without data or a calibration.
[[nodiscard]] std::optional<ConductivityCalibration::Reading> readConductivityAtCursor(ECData& data, int chan,
                                                                                       bool acquiring);
/// From %IACS, without the unit.
[[nodiscard]] QString conductivityText(double iacs, const DisplayOptions& options);

/// "mm", "cm" or "in".
[[nodiscard]] QString lengthUnitText(const DisplayOptions& options);
/// Into the operator's length unit.
[[nodiscard]] std::optional<double> convertFromCm(std::optional<float> cm, const DisplayOptions& options);
/// A position along the scan with its unit, to a tenth of a millimetre or so.
[[nodiscard]] QString axialDistanceText(std::optional<float> cm, const DisplayOptions& options);
/// The encoder's count at the cursor of a map.
[[nodiscard]] std::optional<int> cursorEncoderCount(const ECData& data);

/// A channel among several: "2: 500 kHz".
[[nodiscard]] QString shortChanDescription(const ECData& data, int chan);
/// "500 kHz Absolute".
[[nodiscard]] QString longChanDescription(const ECData& data, int chan);
/// " + LP", or empty without filters.
[[nodiscard]] QString filtersSuffix(const ECData& data, int chan);
