/*
 * Offers free functions that turn a setting into the words shown for it, each returning a new
 * QString. Those for enumerations depend on the numeric order of the members declared in the
 * included headers, so reordering an enumeration there changes the texts. MeasureTexts.cpp builds
 * on the unit names from here when it writes values with their units.
 */
#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/Probe/EncoderTypes.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"
#include "Instrument/Diagnostics.h"

#include <QString>

// A declaration is enough, as both classes are passed by reference; the source file includes their
// definitions.
class TarvoEncoderAssembly;
class TarvoTechChannel;

// The translated names of choices and switches. A value that has no name gives an empty text unless noted.

[[nodiscard]] QString AccessString(AccessMode access);
[[nodiscard]] QString AcquisitionModeString(AcquisitionMode mode);
/// An alarm's state and type as `ChannelSettings` numbers them: "On-Inside", "Vert-Outside", "Polar-Inside" ...
[[nodiscard]] QString AlarmString(int state, int type);
[[nodiscard]] QString AngleModeString(AngleModes mode);
[[nodiscard]] QString ArrayCalModeString(ArrayAutocalMode mode);
[[nodiscard]] QString CalMeasDisplayString(CalMeasDisplayMode mode);
[[nodiscard]] QString ClockTickTypeString(CscanClockDisplayType type);
[[nodiscard]] QString ColorModeString(ColorMode mode);
[[nodiscard]] QString ConductivityUnitString(ConductivityUnit unit);
[[nodiscard]] QString CscanDispModeString(CscanDisplayMode mode);
// Describes the curve that the channel holds for `unit`.
[[nodiscard]] QString CurveString(const TarvoTechChannel& channel, DepthUnit unit);
[[nodiscard]] QString DepthEncoderString(DepthEncoderType type);
[[nodiscard]] QString DepthUnitString(DepthUnit unit);
[[nodiscard]] QString DriveModeString(DriveMode mode);
// Judged by the first encoder alone; "Normal" if there is none.
[[nodiscard]] QString EncoderPolarityString(const TarvoEncoderAssembly& assembly);
[[nodiscard]] QString EncoderTypeString(EncoderAssemblyType type);
[[nodiscard]] QString GrayScaleString(GrayMode mode);
[[nodiscard]] QString GridTypeString(GridType type);
// The diagnostics group also gets its pin counts in the text.
[[nodiscard]] QString GroupNameConverter(DiagReportGroup group);
/// `source` is the raw channel that the layer channel is taken from, or -1.
[[nodiscard]] QString LayerModeString(LayerMode mode, int source);
[[nodiscard]] QString LengthUnitString(LengthUnit unit);
[[nodiscard]] QString LiftoffUnitString(LiftoffUnit unit);
[[nodiscard]] QString MeasModeString(MeasurementMode mode);
[[nodiscard]] QString MeasTypeString(MeasurementType type);
[[nodiscard]] QString MotorTypeString(MotorType motor);
/// Of `TarvoTechnique::NumFreqsAndMultiModeCombined`.
[[nodiscard]] QString NumFreqsString(int combined);
[[nodiscard]] QString ProbeTypeString(ProbeType probe);
[[nodiscard]] QString ReviewSetupModeString(ReviewSetupMode mode);
[[nodiscard]] QString ScaleUnitString(ScaleUnit unit);
// Numbered from 0 to 3; other numbers give an empty text.
[[nodiscard]] QString SharpnessString(int sharpness);
[[nodiscard]] QString SmoothModeString(SmoothMode mode);
[[nodiscard]] QString TestNameConverter(DiagTest test);
/// A video's file name, without its extension.
[[nodiscard]] QString TranslateVideoName(const QString& fileName);

[[nodiscard]] QString AcquisitionDirectionString(bool leftAndDown);
[[nodiscard]] QString BoolToOnOff(bool on);
[[nodiscard]] QString BuzzerEnabledString(bool enabled);
// True gives "Reversed".
[[nodiscard]] QString CoilOrientationString(bool reversed);
[[nodiscard]] QString LockAspectString(bool locked);
// True gives "Touch Disabled", so pass the disabled state and not the enabled one.
[[nodiscard]] QString TouchDisabledString(bool disabled);
[[nodiscard]] QString YesNoString(bool yes);
[[nodiscard]] QString boolToContModeString(bool continuous);
// False gives "Normal", not "Off".
[[nodiscard]] QString boolToDynSamplingString(bool dynamic);
