#pragma once

#include "CoreTarvik/Data/RingWindow.h"

class ECData;

/// Turns and stretches a channel's display until a reference signal has the technique's calibration angle and size.
/// A conductivity technique is fitted to its calibration instead, whatever the channel.
namespace DisplayCalibration {

/// The slices of `window` to calibrate on: in review those around the cursor, while acquiring all that have settled.
/// Where a rotating scanner's data are shown by revolution, it is the revolution at the cursor.
[[nodiscard]] RingLayout footprint(const ECData& data, const RingLayout& window, bool force_cscan_single_rotation);

void calibrateRotation(ECData& data, int chan);
void calibrateScale(ECData& data, int chan);

} // namespace DisplayCalibration
