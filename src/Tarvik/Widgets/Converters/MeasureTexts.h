#pragma once

#include "CoreTarvik/Model/Display/ThicknessUnit.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/Model/TarvoTechnique.h"

class WheelEncoderInfo;

// Stored numbers as the operator reads them: in the chosen units, and in the language's words and number format.

/// How many of the unit make a centimetre.
[[nodiscard]] double unitsPerCm(LengthUnit unit);
/// "per mm", "per cm" or "per inch".
[[nodiscard]] QString perLengthString(LengthUnit unit);
[[nodiscard]] QString countsPerLengthString(LengthUnit unit);
/// MS/m, or 1, for each %IACS.
[[nodiscard]] float conductivityFactor(ConductivityUnit unit);
/// The number in the given form, a blank, and the unit's text.
[[nodiscard]] QString withUnit(double value, const QString& unit, const QString& form = "0.##");

[[nodiscard]] QString FreqString(int hz);
/// The distinct frequencies of the raw channels, and the distinct pairs of the mixes.
[[nodiscard]] QString FrequenciesString(const TarvoTechnique& technique);
[[nodiscard]] QString MixFrequenciesString(const TarvoTechnique& technique);
[[nodiscard]] QString MixFreqString(const TarvoTechChannel& channel);
[[nodiscard]] QString FrequenciesLabel(int count);

[[nodiscard]] QString LiftoffRefsString(const std::vector<double>& mils, LiftoffUnit unit);
[[nodiscard]] QString DepthRefsString(const std::vector<double>& depths, DepthUnit unit);
[[nodiscard]] QString ConductivityRefsString(const std::vector<Material>& materials, ConductivityUnit unit);
[[nodiscard]] QString LiftoffAlarmString(MinMax mils, LiftoffUnit unit);
[[nodiscard]] QString ConductivityAlarmString(MinMax iacs, ConductivityUnit unit);

[[nodiscard]] QString BufferDistanceString(float cm, LengthUnit unit);
[[nodiscard]] QString SamplesPerCmString(float perCm, LengthUnit unit);
[[nodiscard]] QString Enc1CountsPerUnitString(const WheelEncoderInfo& encoder, LengthUnit unit);
/// "Never" for no time at all.
[[nodiscard]] QString BufferSecondsString(float seconds);
[[nodiscard]] QString CalAngleString(float degrees, const DisplayOptions& options);

[[nodiscard]] QString DriveString(float volts);
[[nodiscard]] QString GainString(int db);
[[nodiscard]] QString SampleRateString(int perSecond);
[[nodiscard]] QString MotorSpeedString(int rpm);
[[nodiscard]] QString PercentString(int percent);
/// An origin offset, a calibration size or a shading threshold.
[[nodiscard]] QString GridOffsetString(double divisions);
/// "Channel 1:" and "C1 ", from a channel's index.
[[nodiscard]] QString ChanString(int index);
[[nodiscard]] QString EvenShorterChanString(int index);
[[nodiscard]] QString MaybeNumCoilsString(int coils);
/// A C-scan tick of so many degrees around a hole.
[[nodiscard]] QString ClockString(CscanClockDisplayType type, int degrees);
[[nodiscard]] QString DisplayDimString(int seconds);
/// The label of a measurement readout, which "VMax:" and "VPP:" adapt to the type of measurement.
[[nodiscard]] QString TranslateMeasParameter(const QString& key, MeasurementType type);

/// What follows "Auto" for the low-pass (true) or the high-pass (false) of a rotating scanner.
using AutoDescription = std::function<QString(bool lowPass)>;
/// The figure of that automatic cut-off in Hz; none where it is not known.
using AutoCutoff = std::function<std::optional<int>(bool lowPass)>;
/// A channel's filters that run; with their parameters when there are at most two. A low-pass that gives way to the
/// high-pass, as it runs, is not named.
[[nodiscard]] QString FilterString(const TarvoTechChannel& channel, const DisplayOptions& options,
                                   const AutoDescription& autoDescription, const AutoCutoff& autoCutoff);
