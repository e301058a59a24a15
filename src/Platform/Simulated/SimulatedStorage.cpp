/*
 * Presents the folders in "usb" as drives and looks at them every 250 ms. Each look lists them
 * through drives, and the base class signals how the list differs from the last one. Free space is
 * the host's figure unless the settings name another.
 */
#include "Platform/Simulated/SimulatedStorage.h"

#include "Base/Rounding.h"

namespace Platform {

namespace fs = std::filesystem;

SimulatedStorage::SimulatedStorage(const fs::path& root, Places places, const UnitFile& settings, Clock& clock)
    : fixedPlaces(std::move(places)), usb(root / "usb"), settings(settings), poll(clock, 250ms)
{
    fs::create_directories(usb);
    // Nothing can be connected yet, so this only records the drives present at the start, and the
    // polls report later changes alone.
    announceDriveChanges();
    connect(&poll, &Timer::timeout, this, &SimulatedStorage::announceDriveChanges);
    poll.start();
}

std::vector<Drive> SimulatedStorage::drives() const
{
    std::vector<Drive> found;
    std::error_code gone;
    for (fs::directory_iterator entry(usb, gone); entry != fs::directory_iterator(); entry.increment(gone)) {
        const fs::file_status status = entry->status(gone);
        if (fs::is_directory(status))
            found.push_back({entry->path(), (status.permissions() & fs::perms::owner_write) == fs::perms::none});
    }
    std::ranges::sort(found, {}, &Drive::root);
    return found;
}

std::optional<std::uint64_t> SimulatedStorage::freeBytes(const fs::path& folder) const
{
    const std::optional<std::uint64_t> real = Storage::freeBytes(folder);
    // The empty last part ends the prefix in a slash, so "usb/A" matches and "usb2/A" does not.
    const bool onDrive = folder.native().starts_with((usb / "").native());
    const std::optional<double> pretended = settings.number(onDrive ? "storage/usb_free_bytes" : "storage/free_bytes");
    // A folder whose real space cannot be told gives none, even when the settings name a figure.
    return real && pretended ? Base::truncateTo<std::uint64_t>(*pretended) : real;
}

} // namespace Platform
