#pragma once

#include "CoreTarvik/Model/Technique/TechniqueChannels.h"
#include "CoreTarvik/Model/Technique/TechniqueSettings.h"

/// A technique as XML, in a file of its own or inside a recording.
namespace TechniqueFile {

[[nodiscard]] QByteArray write(const TechniqueSettings& settings, const TechniqueChannels& channels);

/// Reads any version over `settings` and into empty `channels`; throws `Base::CorruptData`. The oldest versions do not
/// name their array, and get `unnamedArray`.
void read(QByteArrayView document, TechniqueSettings& settings, TechniqueChannels& channels,
          ArrayAssembly unnamedArray);

} // namespace TechniqueFile
