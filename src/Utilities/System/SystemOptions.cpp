/*
 * Remembers which drive folder `files` last reported and tells listeners when that answer differs
 * from the remembered one. Once the watcher is started, each drive signal of the storage leads to
 * a fresh look.
 */
#include "Utilities/System/SystemOptions.h"

#include "Base/Log.h"
#include "Utilities/Storage/FileHandler.h"

namespace Utilities {
namespace {
constexpr Base::Logger Log{"SystemOptions"};
}

SystemOptions::SystemOptions(Platform::Storage& storage, FileHandler& files) : storage(storage), files(files) {}

void SystemOptions::UpdateUsbState()
{
    Log.debug("Updating usb drive status");
    // The new root is stored before the signals go out, so a slot that calls `UsbRoot()` already
    // sees it.
    const OptionalPath before = std::exchange(usbRoot, files.GetUSBRoot());
    if (usbRoot != before) {
        emit changed();
        emit UsbPresenceChanged();
    }
}

bool SystemOptions::IsOnDriveInUse(const OptionalPath& item) const
{
    return item && usbRoot && isWithin(*item, usbRoot->parent_path());
}

void SystemOptions::StartUsbWatcher()
{
    Log.debug("usb watcher");
    UpdateUsbState();

    Log.debug("Creating usb watcher");
    // The lambdas are tied to this object, so replacing an earlier one disconnects its lambdas and
    // no drive is handled twice.
    usbWatcher = std::make_unique<QObject>();
    connect(&storage, &Platform::Storage::driveAdded, usbWatcher.get(), [this] { UpdateUsbState(); });
    connect(&storage, &Platform::Storage::driveRemoved, usbWatcher.get(), [this](const Platform::Drive& drive) {
        files.Folders().ClearOutFolderCache();
        files.Processor().ForgetDrive(drive.root);
        UpdateUsbState();
    });
    Log.debug("starting watcher");
}

} // namespace Utilities
