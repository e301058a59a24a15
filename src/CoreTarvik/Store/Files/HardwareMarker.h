#pragma once

#include "Utilities/Storage/FileHandler.h"

/// The empty file that remembers which generation the unit's carrier board is.
namespace HardwareMarker {

[[nodiscard]] inline Utilities::OptionalPath folder(Utilities::FileHandler& files)
{
    return files.GetFolder(files.DocumentsLibrary(), "Ulmora");
}

[[nodiscard]] inline QString name(bool firstGeneration)
{
    return firstGeneration ? "IsV1Hardware.txt" : "IsV2Hardware.txt";
}

} // namespace HardwareMarker
