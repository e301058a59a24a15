/*
 * Makes the unit's folders, asks the host for free space and turns successive lists of drives into
 * signals.
 */
#include "Platform/Storage.h"

#include <QCoreApplication>

#include <unistd.h>

namespace Platform {

namespace fs = std::filesystem;

Places Places::createUnder(const fs::path& root)
{
    const fs::path programFolder = QCoreApplication::applicationDirPath().toStdString();
    const Places places{root / "documents", root / "pictures", root / "local", root / "temp",
                        fs::weakly_canonical(programFolder / "../share/tarvik")};
    for (const fs::path& folder : {places.documents, places.pictures, places.local, places.temporary}) {
        fs::create_directories(folder);
        // An existing folder satisfies create_directories even when it is read-only, so write
        // access is tested separately.
        if (::access(folder.c_str(), W_OK) != 0)
            throw fs::filesystem_error("cannot write", folder, std::error_code(errno, std::generic_category()));
    }
    return places;
}

std::optional<std::uint64_t> Storage::freeBytes(const fs::path& folder) const
{
    std::error_code failure;
    const fs::space_info space = fs::space(folder, failure);
    return failure ? std::nullopt : std::optional(space.available);
}

void Storage::announceDriveChanges()
{
    const std::vector<Drive> present = drives();
    // The new list is stored before a signal goes out, so a slot that leads back here does not
    // report the same change twice. From A and B to B and C, A is removed and then C added; a
    // drive that turns read-only compares as different and is removed and added again.
    const std::vector<Drive> before = std::exchange(announced, present);
    for (const Drive& drive : before) {
        if (std::ranges::count(present, drive) == 0)
            emit driveRemoved(drive);
    }
    for (const Drive& drive : present) {
        if (std::ranges::count(before, drive) == 0)
            emit driveAdded(drive);
    }
}

} // namespace Platform
