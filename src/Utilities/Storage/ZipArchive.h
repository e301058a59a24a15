#pragma once

#include "Utilities/Storage/Paths.h"

namespace Utilities {

/// Extracts a whole ZIP archive into an existing folder, overwriting nothing, and gives the reason when it fails.
/// An archive with an entry that is absolute, leads out of the folder or is a link fails before anything is written.
[[nodiscard]] std::optional<QString> extractArchive(const Path& archive, const Path& folder);

} // namespace Utilities
