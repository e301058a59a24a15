#pragma once

#include "CoreTarvik/Store/System/BluetoothService.h"
#include "CoreTarvik/Store/System/CastingService.h"
#include "CoreTarvik/Store/System/NetworkState.h"
#include "CoreTarvik/Store/System/Resetter.h"
#include "CoreTarvik/Store/System/SystemHost.h"
#include "CoreTarvik/Store/System/UnitControls.h"
#include "CoreTarvik/Store/System/Updater.h"
#include "CoreTarvik/Store/System/WifiService.h"
#include "Utilities/System/SystemOptions.h"

/// The unit's own settings, and the front door to its services. It belongs to the interface thread, and `changed`
/// announces whatever it shows, the entries of its lists included. A task that is not awaited runs on by itself.
class SystemOptions : public Utilities::SystemOptions {
    Q_OBJECT

public:
    /// Calls nothing of `host` yet.
    SystemOptions(Platform::Unit& unit, Utilities::FileHandler& files, SystemHost& host);

    /// Reads the radios, the network and the USB drive and, unless `just_radios`, applies the default settings.
    QCoro::Task<> InitAsync(bool startup, bool just_radios);
    /// The content of the settings file.
    [[nodiscard]] QByteArray SaveOptions() const;
    /// Applies it as far as it can be read, and switches the radios: off, when it cannot be read to its end.
    QCoro::Task<bool> LoadOptions(std::optional<QByteArray> document);
    void NotifyForLanguageChange() { UpdateNetworkAndIP(true); }

    // Screen, sound and recordings

    [[nodiscard]] int Volume() const { return controls.Volume(); }
    void setVolume(int percent) { controls.setVolume(percent); }
    [[nodiscard]] bool BuzzerEnabled() const { return controls.BuzzerEnabled(); }
    void setBuzzerEnabled(bool enabled) { controls.setBuzzerEnabled(enabled); }
    [[nodiscard]] QString AudioSummary() const;
    /// 125 is the display's full level.
    [[nodiscard]] int Brightness() const { return controls.Brightness(); }
    void setBrightness(int level) { controls.setBrightness(level); }
    /// 0 is never. It takes effect with `SetDimmingTimeout`, which tells the companion.
    [[nodiscard]] int SecondsToDim() const { return controls.SecondsToDim(); }
    void setSecondsToDim(int seconds) { controls.setSecondsToDim(seconds); }
    void SetDimmingTimeout(int seconds) { controls.SetDimmingTimeout(seconds); }
    [[nodiscard]] bool WriteToUsb() const { return controls.WriteToUsb(); }
    void setWriteToUsb(bool toUsb) { controls.setWriteToUsb(toUsb); }
    [[nodiscard]] QString WritingDestinationMessage() const;

    // Network

    /// In place of `FileServer`. Call it while no files are being served.
    void setFileServiceFactory(FileService::Factory factory) { network.setFileServiceFactory(std::move(factory)); }
    /// `connectedOnly` spares the other entries of the Wi-Fi list their refresh.
    void UpdateNetworkAndIP(bool connectedOnly) { network.UpdateNetworkAndIP(connectedOnly); }
    [[nodiscard]] bool NetworkConnected() const { return network.NetworkConnected(); }
    [[nodiscard]] const QString& Network() const { return network.Network(); }
    [[nodiscard]] ::NetworkGlyph NetworkGlyph() const { return network.glyph(); }
    [[nodiscard]] QString NetworkSummary() const { return network.NetworkSummary(); }
    [[nodiscard]] std::optional<QString> GetLocalIp() const { return network.GetLocalIp(); }
    [[nodiscard]] bool HasInternetAccess() const;
    void SetWiredNetworking(bool dhcp, const QString& ip, const QString& subnet, const QString& gateway);
    [[nodiscard]] bool ServeFiles() const { return network.ServeFiles(); }
    void setServeFiles(bool serve) { network.setServeFiles(serve); }
    /// A PC is connected to the file service. These two are callable from any thread.
    [[nodiscard]] bool ServingActive() const { return network.ServingActive(); }
    void setServingActive(bool active) { network.setServingActive(active); }
    /// The remote viewer is allowed.
    [[nodiscard]] bool NapiActive() const { return network.NapiActive(); }
    void setNapiActive(bool active) { network.setNapiActive(active); }
    [[nodiscard]] QString NapiStatus() const { return network.NapiStatus(); }

    // Wi-Fi. A radio's status is an untranslated key; its info is translated.

    [[nodiscard]] bool WifiEnabled() const { return wifi.isEnabled(); }
    [[nodiscard]] bool NoWifi() const { return wifi.isUnusable(); }
    [[nodiscard]] QString WifiStatus() const { return wifi.status(); }
    [[nodiscard]] const QString& WifiInfo() const { return wifi.info(); }
    [[nodiscard]] const std::vector<WiFiNetworkDisplay::Ptr>& Networks() const { return wifi.Networks(); }
    QCoro::Task<> ChangeWifi(bool enable);
    QCoro::Task<> ScanWifi() { return wifi.ScanWifi(); }
    /// True when the network ends up connected, and also when there was nothing to try.
    QCoro::Task<bool> DoWifiConnect(WiFiNetworkDisplay::Ptr selected, bool pushButtonConnect)
    {
        return wifi.DoWifiConnect(std::move(selected), pushButtonConnect);
    }
    void DisconnectWifi() { wifi.Disconnect(); }

    // Bluetooth audio

    [[nodiscard]] bool BluetoothEnabled() const { return bluetooth.isEnabled(); }
    [[nodiscard]] bool NoBluetooth() const { return bluetooth.isUnusable(); }
    [[nodiscard]] QString BluetoothStatus() const { return bluetooth.status(); }
    [[nodiscard]] const QString& BluetoothInfo() const { return bluetooth.info(); }
    [[nodiscard]] const std::vector<DeviceInformationDisplay::Ptr>& BlueDevices() const
    {
        return bluetooth.BlueDevices();
    }
    [[nodiscard]] int NumPaired() const { return bluetooth.NumPaired(); }
    QCoro::Task<> ChangeBluetooth(bool enable);
    /// With `auto_stop` the watch ends after its first round.
    void StartBluetoothWatcher(bool auto_stop = false) { bluetooth.StartBluetoothWatcher(auto_stop); }
    void StopBluetoothWatcher() { bluetooth.StopBluetoothWatcher(); }
    QCoro::Task<> Pair(DeviceInformationDisplay::Ptr device) { return bluetooth.Pair(std::move(device)); }
    QCoro::Task<> UnPair(DeviceInformationDisplay::Ptr device) { return bluetooth.UnPair(std::move(device)); }

    // Screen casting. Both texts are translated.

    [[nodiscard]] bool CanMira() const { return casting.CanMira(); }
    [[nodiscard]] QString MiraStatus() const { return casting.MiraStatus(); }
    [[nodiscard]] const QString& MiraInfo() const { return casting.MiraInfo(); }
    [[nodiscard]] const std::vector<CastingDisplay::Ptr>& MiraDevices() const { return casting.MiraDevices(); }
    void StartRemoteDisplayWatcher() { casting.StartRemoteDisplayWatcher(); }
    void StopRemoteDisplayWatcher() { casting.StopRemoteDisplayWatcher(); }
    QCoro::Task<> StartCasting(CastingDisplay::Ptr castee) { return casting.StartCasting(std::move(castee)); }
    QCoro::Task<> StopCasting(CastingDisplay::Ptr castee) { return casting.StopCasting(std::move(castee)); }

    // Maintenance

    /// Tells how it goes through `Output`, failures included. Does nothing while another is under way. `chosen`
    /// identifies the package as the operator chose it.
    QCoro::Task<> PerformSoftwareUpdate(Utilities::Path package, std::optional<Base::FileIdentity> chosen)
    {
        return updater.PerformSoftwareUpdate(std::move(package), chosen);
    }
    [[nodiscard]] Updater::State SoftwareUpdateState() const { return updater.SoftwareUpdateState(); }
    /// Until the restart, the unit is doing nothing else.
    [[nodiscard]] bool IsUpdating() const { return SoftwareUpdateState() != Updater::State::Idle; }
    [[nodiscard]] const QString& SoftwareUpdateTranscript() const { return updater.SoftwareUpdateTranscript(); }
    /// The system refused to go down once the update had committed, and only the operator can ask again.
    [[nodiscard]] std::optional<Platform::PowerRequest> SoftwareUpdateRefusal() const
    {
        return updater.RefusedAfterCommit();
    }
    /// A shut-down or quit that the program starts while an update stages or commits would cut the update tool off in
    /// the middle. True when it has to wait: the screen says so until `SoftwareUpdateEnded`, and the caller goes on
    /// from there.
    [[nodiscard]] bool HoldEndingForUpdate();
    /// Follows the check until it is complete or `Output` has no receiver. "Complete" means that an earlier one had
    /// finished; `force` discards that and starts anew.
    QCoro::Task<QString> PerformWindowsUpdate(bool force) { return updater.PerformWindowsUpdate(force); }
    QCoro::Task<> PerformFactoryReset() { return resetter.PerformFactoryReset(); }
    QCoro::Task<> PerformSdWipe() { return resetter.PerformSdWipe(); }
    [[nodiscard]] bool IsResetting() const { return resetter.IsResetting(); }
    QCoro::Task<> WaitForFileProcessor(QString action) { return resetter.WaitForFileProcessor(std::move(action)); }

signals:
    // Entries have come, gone or moved.
    void NetworksChanged();
    void BlueDevicesChanged();
    void MiraDevicesChanged();
    /// The progress of an update. The texts carry their own line breaks.
    void Output(const QString& text);
    /// The software update has committed or failed.
    void SoftwareUpdateEnded();

private:
    struct WantedRadios {
        bool bluetooth = false;
        bool wifi = false;
    };

    QCoro::Task<> initRadios(bool startup);
    /// Throws `Base::CorruptData` at the first attribute that cannot be read.
    WantedRadios applySettings(const QByteArray& document);

    Platform::Unit& unit;
    Utilities::FileHandler& files;
    SystemHost& host;
    DisplayRequests displayRequests;
    UnitControls controls;
    BluetoothService bluetooth;
    WifiService wifi;
    CastingService casting;
    NetworkState network;
    Updater updater;
    Resetter resetter;
    bool endingHeld = false;
};
