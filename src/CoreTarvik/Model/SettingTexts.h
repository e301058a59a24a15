#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/Technique/TechniqueTypes.h"
#include "Utilities/Text/Aapp.h"

class TarvoTechChannel;
class TarvoTechnique;

// Short, translated descriptions of settings, for the screen and for the CSV export, which passes the invariant
// culture.

/// The window as a length or as a frequency, by how the channel's own technique samples.
[[nodiscard]] QString MedianString(const TarvoTechChannel& channel, LengthUnit unit,
                                   const Utilities::Culture& culture = Aapp::Culture());
[[nodiscard]] QString SpikeString(const TarvoTechChannel& channel, MeasurementMode mode,
                                  const Utilities::Culture& culture = Aapp::Culture());
/// `autoDescription` follows the word "Auto" when the scanner's speed sets the cut-off.
[[nodiscard]] QString LowpassString(const TarvoTechChannel& channel, const QString& autoDescription);
[[nodiscard]] QString Highpass1String(const TarvoTechChannel& channel, const QString& autoDescription);
/// The continuous-nulling filter.
[[nodiscard]] QString Highpass2String(const TarvoTechChannel& channel);
/// Empty for the types that need no telling apart.
[[nodiscard]] QString ChanTypeString(ChanType type);

namespace CoreStringers {

[[nodiscard]] QString ArrayAssemblyString(ArrayAssembly assembly);
/// The unit of signal amplitudes: "volts" or "divisions".
[[nodiscard]] QString AmplitudeUnitString(MeasurementMode mode);
/// The fastest scan at which every centimetre still gets its samples; unless `bare`, labelled and in brackets.
[[nodiscard]] QString MaxSpdString(int sampleRate, float samplesPerCm, bool bare, LengthUnit unit);
/// The folder with the display modes' example pictures for this kind of technique. Not translated.
[[nodiscard]] QString DispModeDirString(const TarvoTechnique& technique);

} // namespace CoreStringers
