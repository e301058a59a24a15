/*
 * Maps a parent path and case-folded name to the path that was added, under one lock; whether the
 * folder still exists is for the caller to check.
 */
#include "Utilities/Storage/FolderCache.h"

namespace Utilities {
namespace {

// Only the last name is folded, so "Tools" and "tools" share an entry, but the parent must be
// spelt alike.
Path keyOf(const Path& parent, const QString& name)
{
    return parent / toPath(name.toCaseFolded());
}

} // namespace

OptionalPath FolderCache::TryGetCachedFolder(const Path& parent, const QString& name) const
{
    const std::scoped_lock guard(lock);
    const auto found = folders.find(keyOf(parent, name));
    return found == folders.end() ? std::nullopt : OptionalPath(found->second);
}

void FolderCache::TryAddCachedFolder(const Path& folder)
{
    const std::scoped_lock guard(lock);
    folders[keyOf(folder.parent_path(), nameOf(folder))] = folder;
}

void FolderCache::TryDeleteCachedFolder(const Path& folder)
{
    const std::scoped_lock guard(lock);
    std::erase_if(folders, [&](const auto& entry) { return isWithin(entry.second, folder); });
}

void FolderCache::ClearOutFolderCache()
{
    const std::scoped_lock guard(lock);
    folders.clear();
}

} // namespace Utilities
