/*
 * Finds the mounted volumes that count as drives by reading the mount table and sysfs afresh for
 * each call of drives(). readMounts() pairs a mounted device with its sysfs folder and its whole
 * disk. drives() then leaves out the unit's own disks, the fixed ones and repeated mounts of one
 * volume. A timer calls announceDriveChanges() every half second.
 */
#include "Platform/Linux/Device/MountedStorage.h"

#include <fstream>
#include <set>

#include <mntent.h>

namespace Platform {

namespace fs = std::filesystem;

namespace {

struct Mount {
    fs::path volume; ///< Its folder in sysfs.
    fs::path disk;
    Drive drive;
};

std::vector<Mount> readMounts(const fs::path& mountTable, const fs::path& blockDevices)
{
    std::vector<Mount> mounts;
    // The "e" keeps the descriptor from being inherited by programs that are started. A table that
    // cannot be opened is null, and the result is then empty.
    const std::unique_ptr<FILE, int (*)(FILE*)> table(setmntent(mountTable.c_str(), "re"), endmntent);
    mntent entry{};
    // The strings of `entry` lie in this buffer and are overwritten by the next entry, so each
    // Mount keeps copies.
    std::array<char, 4096> text{};
    while (table && getmntent_r(table.get(), &entry, text.data(), text.size())) {
        if (!std::string_view(entry.mnt_fsname).starts_with("/dev/"))
            continue;
        std::error_code gone;
        // For /dev/sda1 the link class/block/sda1 resolves to a folder such as .../block/sda/sda1.
        // That folder has a "partition" file, so its parent sda is the disk; a disk mounted whole
        // is its own. Devices without such a link are skipped.
        const fs::path volume = fs::canonical(blockDevices / fs::path(entry.mnt_fsname).filename(), gone);
        if (!gone)
            mounts.push_back({volume,
                              fs::exists(volume / "partition", gone) ? volume.parent_path() : volume,
                              {entry.mnt_dir, hasmntopt(&entry, MNTOPT_RO) != nullptr}});
    }
    return mounts;
}

/// Many USB disks call themselves fixed.
bool isRemovable(const fs::path& disk)
{
    int removable = 0;
    std::ifstream(disk / "removable") >> removable;
    return removable == 1 || disk.native().find("/usb") != std::string::npos;
}

} // namespace

MountedStorage::MountedStorage(Places places, fs::path mountTable, const fs::path& sysfs, Clock& clock)
    : fixedPlaces(std::move(places)), mountTable(std::move(mountTable)), blockDevices(sysfs / "class/block"),
      poll(clock, 500ms)
{
    announceDriveChanges();
    connect(&poll, &Timer::timeout, this, &MountedStorage::announceDriveChanges);
    poll.start();
}

std::vector<Drive> MountedStorage::drives() const
{
    const std::vector<Mount> mounts = readMounts(mountTable, blockDevices);
    // A unit may itself run from a USB disk.
    std::set<fs::path> ownDisks;
    for (const Mount& mount : mounts) {
        // The added slash keeps /media/a from matching documents under /media/ab. The root "/"
        // stays as it is and matches every absolute path.
        if (fixedPlaces.documents.native().starts_with((mount.drive.root / "").native()))
            ownDisks.insert(mount.disk);
    }
    std::set<fs::path> listed;
    std::vector<Drive> found;
    for (const Mount& mount : mounts) {
        // Excluding by disk also hides the other partitions of the unit's own disk. The insertion
        // comes last and fails for a volume already listed, so its first mount in the table
        // counts.
        if (!ownDisks.contains(mount.disk) && isRemovable(mount.disk) && listed.insert(mount.volume).second)
            found.push_back(mount.drive);
    }
    std::ranges::sort(found, {}, &Drive::root);
    return found;
}

} // namespace Platform
