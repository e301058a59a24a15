#pragma once

#include <QString>

#include <filesystem>
#include <optional>
#include <stop_token>
#include <vector>

// Files and folders as the drives that operators use present them: sorted by name, and blind to case.
// Nothing here throws, and all of it is callable from any thread.

namespace Utilities {

using Path = std::filesystem::path;
/// A file or folder that may not be there. Operations pass "none" on, so that a chain of them needs one check.
using OptionalPath = std::optional<Path>;

[[nodiscard]] inline Path toPath(const QString& text)
{
    return text.toStdString();
}

[[nodiscard]] inline QString toText(const Path& path)
{
    return QString::fromStdString(path.native());
}

[[nodiscard]] inline QString nameOf(const Path& item)
{
    return toText(item.filename());
}

/// Whether `name` can only mean an item directly inside a folder: not empty, "." or "..", without separator or NUL.
[[nodiscard]] bool isPlainName(const QString& name);
/// Whether `item` is `folder` or lies below it, going by the paths alone.
[[nodiscard]] bool isWithin(const Path& item, const Path& folder);

/// A symbolic link is neither, so that nothing which walks a tree is led out of it.
[[nodiscard]] bool isFolder(const Path& item);
[[nodiscard]] bool isFile(const Path& item);

/// Empty when the folder is missing or cannot be read.
[[nodiscard]] std::vector<Path> itemsIn(const OptionalPath& folder);
[[nodiscard]] std::vector<Path> foldersIn(const OptionalPath& folder);
[[nodiscard]] std::vector<Path> filesIn(const OptionalPath& folder);

/// The item of that name, as it is spelt in the folder.
[[nodiscard]] OptionalPath findItem(const OptionalPath& folder, const QString& name);
[[nodiscard]] OptionalPath findFolder(const OptionalPath& parent, const QString& name);
/// Where a file of that name is to be written: over the item that has the name, or beside the others.
[[nodiscard]] OptionalPath placeFor(const OptionalPath& folder, const QString& name);

/// What a copy does about a file that has the target's name, also one that appears while it copies.
enum class IfTaken {
    Replace,
    Keep, ///< The copy then fails with `file_exists`.
};

/// Copies by way of a temporary file, keeping the modification time. The result is empty on success.
[[nodiscard]] std::error_code copyFile(const Path& source, const Path& target, const std::stop_token& stop = {},
                                       IfTaken ifTaken = IfTaken::Replace);
/// Whether the two files hold the same bytes. Compared piece by piece, so it suits the largest recordings.
[[nodiscard]] bool haveSameContent(const Path& one, const Path& other);

} // namespace Utilities
