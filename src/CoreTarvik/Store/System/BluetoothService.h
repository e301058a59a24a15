#pragma once

#include "CoreTarvik/Store/System/RadioService.h"
#include "Platform/Bluetooth.h"

/// A headset or a speaker.
struct DeviceInformationDisplay {
    using Ptr = std::shared_ptr<DeviceInformationDisplay>;
    enum class Glyph { Headset, Speaker };

    Platform::Device DeviceInformation;

    [[nodiscard]] QString Id() const { return DeviceInformation.id.isEmpty() ? "fake" : DeviceInformation.id; }
    [[nodiscard]] QString Name() const
    {
        return DeviceInformation.name.isEmpty() ? "Fakerino" : DeviceInformation.name;
    }
    [[nodiscard]] bool IsPresent() const { return DeviceInformation.present; }
    [[nodiscard]] bool IsPaired() const { return DeviceInformation.paired && DeviceInformation.connected; }
    [[nodiscard]] bool CanPair() const { return DeviceInformation.canPair && IsPresent(); }
    [[nodiscard]] bool StalePair() const { return !IsPaired() && !CanPair(); }
    /// Which picture stands for it.
    [[nodiscard]] Glyph GlyphBitmapImage() const;
};

/// The Bluetooth radio, the audio devices in range, and pairing with them.
class BluetoothService : public RadioService {
public:
    BluetoothService(Platform::Bluetooth& bluetooth, Platform::Clock& clock);

    [[nodiscard]] const std::vector<DeviceInformationDisplay::Ptr>& BlueDevices() const { return devices; }
    [[nodiscard]] int NumPaired() const { return numPaired; }

    void StartBluetoothWatcher(bool auto_stop);
    void StopBluetoothWatcher();
    QCoro::Task<> Pair(DeviceInformationDisplay::Ptr device);
    QCoro::Task<> UnPair(DeviceInformationDisplay::Ptr device);

private:
    void prepareToSwitchOff() override;
    void clearDevices();
    void CountPaired();
    /// What a pairing or an unpairing has made of the device, before a watcher reports it.
    void follow(const DeviceInformationDisplay::Ptr& device, const Platform::Device& now);

    void deviceAdded(const Platform::Device& device);
    void deviceUpdated(const Platform::Device& device);
    void deviceRemoved(const QString& id);
    void watcherStopped(Platform::DeviceWatcher* stopped, bool aborted);

    Platform::Bluetooth& bluetooth;
    Platform::DeviceWatcher* watcher = nullptr; ///< The running one. Each is a child of this until it has stopped.
    std::vector<DeviceInformationDisplay::Ptr> devices;
    int numPaired = 0;
    bool stopAfterFirstRound = false;
};
