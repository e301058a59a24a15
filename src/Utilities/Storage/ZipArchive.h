#pragma once

#include "Base/SafeFile.h"
#include "Utilities/Storage/Paths.h"

namespace Utilities {

struct ExtractionFailure {
    QString reason;
    /// The file read is not the one that `expected` identified: another has taken its name since.
    bool anotherFile = false;
};

/// Extracts a whole ZIP archive into an existing folder, overwriting nothing, and tells why when it fails.
/// An archive with an entry that is absolute, leads out of the folder, is a link or has the name of an unfinished file
/// (which the extraction of another entry would take over) fails before anything is written. With `expected`, the file
/// that is opened must be that one, whatever has the name by then.
[[nodiscard]] std::optional<ExtractionFailure> extractArchive(const Path& archive, const Path& folder,
                                                              std::optional<Base::FileIdentity> expected = {});

} // namespace Utilities
