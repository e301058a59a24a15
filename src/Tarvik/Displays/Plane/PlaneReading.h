#pragma once

#include "CoreTarvik/Data/Measure/Measurement.h"
#include "CoreTarvik/Data/Measure/SignalSearch.h"

#include <QString>

class DisplayOptions;
class ECData;

/// The amplitude and phase of a signal, as the operator's measurement type and mode ask.
struct PlaneReading {
    std::optional<float> volts;
    std::optional<float> angle; ///< The software angle.
    std::optional<float> depth;

    /// `difference` runs from the signal's base to its peak, in display units.
    [[nodiscard]] static PlaneReading of(PlanePoint difference, const ECData& data, int chan,
                                         const DisplayOptions& options);
    [[nodiscard]] static PlaneReading of(const Measurement& stored);

    /// "VMax: 3v @ 90°", with the depth if there is one. Empty without volts.
    [[nodiscard]] QString text(const DisplayOptions& options) const;
};
