/*
 * Provides the name and path rules, listings, lookups and copying that the storage code builds on.
 * Lookups first try the exact name and then scan the folder without regard to case, and `placeFor`
 * uses them so that a write lands on an existing spelling. Errors come back as "none", an empty
 * list or an error code.
 */
#include "Utilities/Storage/Paths.h"

#include "Base/SafeFile.h"

#include <fstream>

namespace Utilities {
namespace {

namespace fs = std::filesystem;

// Looks at a link itself rather than its target. A missing or unreadable item yields a type that
// is neither folder nor file.
fs::file_type typeOf(const Path& item)
{
    std::error_code missing;
    return fs::symlink_status(item, missing).type();
}

std::vector<Path> only(std::vector<Path> items, bool (*wanted)(const Path&))
{
    std::erase_if(items, std::not_fn(wanted));
    return items;
}

} // namespace

bool isPlainName(const QString& name)
{
    const auto isForbidden = [](QChar letter) { return letter == '/' || letter == '\\' || letter.isNull(); };
    return !name.isEmpty() && name != "." && name != ".." && std::ranges::none_of(name, isForbidden);
}

bool isWithin(const Path& item, const Path& folder)
{
    // Compares whole path components, so "/a/bc" is not within "/a/b", while "/a/b" is within
    // itself.
    return std::ranges::mismatch(folder, item).in1 == folder.end();
}

bool isFolder(const Path& item)
{
    return typeOf(item) == fs::file_type::directory;
}

bool isFile(const Path& item)
{
    return typeOf(item) == fs::file_type::regular;
}

std::vector<Path> itemsIn(const OptionalPath& folder)
{
    if (!folder)
        return {};
    std::vector<std::pair<QString, Path>> named;
    std::error_code unreadable;
    // An error while advancing turns the iterator into the end, so the listing stops with what was
    // read so far.
    for (fs::directory_iterator entry(*folder, unreadable); entry != fs::directory_iterator();
         entry.increment(unreadable))
        named.emplace_back(nameOf(entry->path()).toCaseFolded(), entry->path());
    std::sort(named.begin(), named.end());

    std::vector<Path> items;
    for (auto& [name, item] : named)
        items.push_back(std::move(item));
    return items;
}

std::vector<Path> foldersIn(const OptionalPath& folder)
{
    return only(itemsIn(folder), isFolder);
}

std::vector<Path> filesIn(const OptionalPath& folder)
{
    // What is still being written, or was left half written by a power cut, is not a file yet.
    return only(itemsIn(folder), [](const Path& item) { return isFile(item) && !Base::isTemporaryName(item); });
}

OptionalPath findItem(const OptionalPath& folder, const QString& name)
{
    if (!folder || !isPlainName(name))
        return std::nullopt;
    std::error_code unreadable;
    // The exact spelling wins when several names differ only in case, and it spares the scan. A
    // link whose target is missing is found too.
    if (const Path exact = *folder / toPath(name); fs::exists(fs::symlink_status(exact, unreadable)))
        return exact;
    for (fs::directory_iterator entry(*folder, unreadable); entry != fs::directory_iterator();
         entry.increment(unreadable)) {
        if (nameOf(entry->path()).compare(name, Qt::CaseInsensitive) == 0)
            return entry->path();
    }
    return std::nullopt;
}

OptionalPath findFolder(const OptionalPath& parent, const QString& name)
{
    const OptionalPath item = findItem(parent, name);
    std::error_code unreadable;
    return item && fs::is_directory(*item, unreadable) ? item : std::nullopt;
}

OptionalPath placeFor(const OptionalPath& folder, const QString& name)
{
    if (!folder || !isPlainName(name))
        return std::nullopt;
    return findItem(folder, name).value_or(*folder / toPath(name));
}

// Until the commit at the end, the target keeps its old content; cancelling or a read error
// returns before that.
std::error_code copyFile(const Path& source, const Path& target, const std::stop_token& stop, IfTaken ifTaken)
{
    std::error_code failure;
    const fs::file_time_type modified = fs::last_write_time(source, failure);
    if (failure)
        return failure;
    std::ifstream input(source, std::ios::binary);
    if (!input)
        return {errno, std::generic_category()};

    Base::SafeFile output(target);
    output.setModificationTime(modified);
    std::vector<char> block(256 * 1024);
    while (input && !output.error()) {
        if (stop.stop_requested())
            return std::make_error_code(std::errc::operation_canceled);
        input.read(block.data(), std::ssize(block));
        // The last read usually falls short, so only `gcount` bytes are written: a file of 307,200
        // bytes gives blocks of 262,144 and 45,056.
        output.write(Base::bytesOf(block).first(static_cast<std::size_t>(input.gcount())));
    }
    if (input.bad())
        return std::make_error_code(std::errc::io_error);
    if (ifTaken == IfTaken::Keep)
        return output.commitAsNew(target);
    return output.commit() ? std::error_code() : output.error();
}

bool haveSameContent(const Path& one, const Path& other)
{
    std::error_code firstUnreadable;
    std::error_code secondUnreadable;
    // Two failed size queries return equal values, so the error codes are needed to tell them from
    // two equal sizes.
    if (fs::file_size(one, firstUnreadable) != fs::file_size(other, secondUnreadable) || firstUnreadable ||
        secondUnreadable)
        return false;
    std::ifstream first(one, std::ios::binary);
    std::ifstream second(other, std::ios::binary);
    std::vector<char> firstBlock(256 * 1024);
    std::vector<char> secondBlock(firstBlock.size());
    while (first && second) {
        first.read(firstBlock.data(), std::ssize(firstBlock));
        second.read(secondBlock.data(), std::ssize(secondBlock));
        if (first.gcount() != second.gcount() ||
            !std::equal(firstBlock.begin(), firstBlock.begin() + first.gcount(), secondBlock.begin()))
            return false;
    }
    // Both streams must have reached their end. One that could not be opened or broke off on a
    // read error has not, and the files then count as different.
    return first.eof() && second.eof();
}

} // namespace Utilities
