#pragma once

#include "Base/Bytes.h"

#include <optional>

class ECData;

/// "underlay.dat": a stretch of each channel's trace, to be drawn behind the live signal as a reference.
namespace UnderlayFile {

/// A new underlay from what the impedance plane shows, or the `existing` one with its present offsets.
/// None when there is nothing to save.
[[nodiscard]] std::optional<Base::Bytes> saveForUnderlay(ECData& data, bool existing);

/// A damaged file is logged; the channels that were read before the damage keep their new underlay.
[[nodiscard]] bool readUnderlayData(ECData& data, Base::ByteView file);

} // namespace UnderlayFile
