#pragma once

#include "Utilities/Storage/Paths.h"

#include <QObject>

namespace Platform {
class Storage;
}

namespace Utilities {

class FileHandler;

/// The base of the unit's settings: it knows whether a USB drive is plugged in.
class SystemOptions : public QObject {
    Q_OBJECT

public:
    SystemOptions(Platform::Storage& storage, FileHandler& files);

    [[nodiscard]] bool UsbAvailable() const { return usbRoot.has_value(); }
    /// The drive's product folder, as it was when last looked at.
    [[nodiscard]] const OptionalPath& UsbRoot() const { return usbRoot; }
    /// Whether the item lies on the drive in use, as it was when last looked at. Whoever holds a path of a drive that
    /// has been pulled, or that another has replaced as the one in use, treats that drive as gone: the path may name a
    /// file of another drive by now.
    [[nodiscard]] bool IsOnDriveInUse(const OptionalPath& item) const;

    void UpdateUsbState();
    /// Reads the state and follows it from now on, in place of any earlier watcher.
    void StartUsbWatcher();
    void StopWatcher() { usbWatcher.reset(); }

signals:
    /// Something that a screen may show has changed.
    void changed();
    /// A drive has come or gone as the one in use: pulled or plugged in, or swapped while another stays.
    void UsbPresenceChanged();

private:
    Platform::Storage& storage;
    FileHandler& files;
    OptionalPath usbRoot;
    std::unique_ptr<QObject> usbWatcher; ///< The storage's signals are connected for as long as it lives.
};

} // namespace Utilities
