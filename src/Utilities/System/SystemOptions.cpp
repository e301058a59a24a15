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
    const bool wasAvailable = UsbAvailable();
    usbRoot = files.GetUSBRoot();
    if (UsbAvailable() != wasAvailable) {
        emit changed();
        emit UsbPresenceChanged();
    }
}

void SystemOptions::StartUsbWatcher()
{
    Log.debug("usb watcher");
    UpdateUsbState();

    Log.debug("Creating usb watcher");
    usbWatcher = std::make_unique<QObject>();
    connect(&storage, &Platform::Storage::driveAdded, usbWatcher.get(), [this] { UpdateUsbState(); });
    connect(&storage, &Platform::Storage::driveRemoved, usbWatcher.get(), [this] {
        files.Folders().ClearOutFolderCache();
        UpdateUsbState();
    });
    Log.debug("starting watcher");
}

} // namespace Utilities
