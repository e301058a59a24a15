#pragma once

#include "Utilities/Storage/Paths.h"

#include <map>
#include <mutex>

namespace Utilities {

/// The folders that have been opened, so that the chain down to a named file is not looked up on every access.
/// Usable from any thread.
class FolderCache {
public:
    [[nodiscard]] OptionalPath TryGetCachedFolder(const Path& parent, const QString& name) const;
    void TryAddCachedFolder(const Path& folder);
    /// Forgets the folders inside it too.
    void TryDeleteCachedFolder(const Path& folder);
    void ClearOutFolderCache();

private:
    mutable std::mutex lock;
    std::map<Path, Path> folders; ///< By their parent and their name in folded case.
};

} // namespace Utilities
