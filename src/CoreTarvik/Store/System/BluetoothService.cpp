#include "CoreTarvik/Store/System/BluetoothService.h"

#include "Base/Log.h"
#include "Utilities/Text/Aapp.h"
#include "Utilities/Text/EnumNames.h"

#include <QPointer>

namespace {

using Platform::Bluetooth;
using Platform::DeviceWatcher;

constexpr Base::Logger Log{"BluetoothService"};

bool isOfKind(const Platform::Device& device, const QString& kind)
{
    return !device.categories.filter(kind, Qt::CaseInsensitive).isEmpty();
}

} // namespace

DeviceInformationDisplay::Glyph DeviceInformationDisplay::GlyphBitmapImage() const
{
    return isOfKind(DeviceInformation, "headset") ? Glyph::Headset : Glyph::Speaker;
}

BluetoothService::BluetoothService(Bluetooth& bluetooth, Platform::Clock& clock)
    : RadioService(bluetooth, clock,
                   {.switchingOff = TR_KEY("Powering down..."),
                    .refused = TR_KEY("Bluetooth radio not allowed to change"),
                    .errorInLog = "Error getting radios or processing bluetooth"}),
      bluetooth(bluetooth)
{
}

void BluetoothService::StartBluetoothWatcher(bool auto_stop)
{
    if (watcher) {
        // A screen that needs to see pairings as they happen outranks the first look at start-up.
        stopAfterFirstRound &= auto_stop;
        return Log.debug("watcher already running");
    }
    if (!isEnabled()) {
        setInfo({});
        return Log.debug("No bluetooth, no watcher");
    }
    Log.debug("Starting watcher");
    setInfo(Aapp::Translate("Preparing to scan for Bluetooth devices"));
    clearDevices();
    stopAfterFirstRound = auto_stop;

    DeviceWatcher* const started = bluetooth.watch().release();
    started->setParent(this);
    watcher = started;
    connect(started, &DeviceWatcher::added, this, &BluetoothService::deviceAdded);
    connect(started, &DeviceWatcher::updated, this, &BluetoothService::deviceUpdated);
    connect(started, &DeviceWatcher::removed, this, &BluetoothService::deviceRemoved);
    connect(started, &DeviceWatcher::enumerationCompleted, this, [this] {
        setInfo(Aapp::Translate("{0} devices found. Search completed. Watching for updates...", devices.size()));
        if (stopAfterFirstRound)
            StopBluetoothWatcher();
        CountPaired();
    });
    // In the watcher's own name, so that it outlasts the disconnection of the others.
    connect(started, &DeviceWatcher::stopped, started,
            [this, started](bool aborted) { watcherStopped(started, aborted); });
    setInfo(Aapp::Translate("Scanning for Bluetooth devices"));
}

void BluetoothService::StopBluetoothWatcher()
{
    if (!watcher)
        return;
    Log.debug("Shutting down watcher");
    watcher->disconnect(this);
    std::exchange(watcher, nullptr)->stop();
}

void BluetoothService::watcherStopped(DeviceWatcher* stopped, bool aborted)
{
    if (aborted)
        setInfo(Aapp::Translate("{0} devices found. Watcher aborted.", devices.size()));
    if (watcher == stopped)
        watcher = nullptr;
    stopped->deleteLater();
    CountPaired();
}

void BluetoothService::deviceAdded(const Platform::Device& device)
{
    if (!isOfKind(device, "headset") && !isOfKind(device, "speaker")) {
        if (!device.categories.isEmpty())
            Log.debug("Ignoring {0}, {1}", device.categories.join(','), device.name);
        return;
    }
    devices.push_back(std::make_shared<DeviceInformationDisplay>(DeviceInformationDisplay{device}));
    emit listChanged();
    setInfo(Aapp::Translate("Device added, {0} devices found.", devices.size()));
    CountPaired();
}

void BluetoothService::deviceUpdated(const Platform::Device& device)
{
    const auto entry = std::ranges::find(devices, device.id, &DeviceInformationDisplay::Id);
    if (entry == devices.end())
        return;
    update((*entry)->DeviceInformation, device);
    CountPaired();
    setInfo(Aapp::Translate("Device details updated."));
}

void BluetoothService::deviceRemoved(const QString& id)
{
    if (std::erase_if(devices, [&](const auto& entry) { return entry->Id() == id; }) > 0)
        emit listChanged();
    setInfo(Aapp::Translate("Device removed, {0} devices found.", devices.size()));
    CountPaired();
}

QCoro::Task<> BluetoothService::Pair(DeviceInformationDisplay::Ptr device)
{
    const QPointer alive(this);
    if (device->DeviceInformation.paired)
        co_await UnPair(device);
    if (!alive)
        co_return;

    setInfo(Aapp::Translate("Pairing..."));
    const QString id = device->Id();
    Bluetooth::Pairing status = co_await bluetooth.pair(id, Bluetooth::Protection::None);
    if (alive && status != Bluetooth::Pairing::Paired)
        status = co_await bluetooth.pair(id, Bluetooth::Protection::Default);
    if (!alive)
        co_return;

    if (status != Bluetooth::Pairing::Paired) {
        setInfo(Aapp::Translate("Pairing not finished - ") + Utilities::enumName(status));
        co_return;
    }
    // The watcher may not have reported the pairing yet, or may not be running.
    Platform::Device paired = device->DeviceInformation;
    paired.paired = true;
    paired.connected = paired.present;
    paired.canPair = false;
    follow(device, paired);
    setInfo(Aapp::Translate("Pair complete"));
}

QCoro::Task<> BluetoothService::UnPair(DeviceInformationDisplay::Ptr device)
{
    setInfo(Aapp::Translate("Unpairing..."));
    const QPointer alive(this);
    const QString id = device->Id();
    const Bluetooth::Unpairing status = co_await bluetooth.unpair(id);
    if (!alive)
        co_return;
    if (status == Bluetooth::Unpairing::Unpaired) {
        Platform::Device unpaired = device->DeviceInformation;
        unpaired.paired = unpaired.connected = false;
        unpaired.canPair = unpaired.present;
        follow(device, unpaired);
    }
    setInfo(status == Bluetooth::Unpairing::Unpaired
                ? Aapp::Translate("Unpair complete")
                : Aapp::Translate("Unpair not finished - ") + Utilities::enumName(status));
}

void BluetoothService::follow(const DeviceInformationDisplay::Ptr& device, const Platform::Device& now)
{
    update(device->DeviceInformation, now);
    CountPaired();
}

void BluetoothService::prepareToSwitchOff()
{
    StopBluetoothWatcher();
    clearDevices();
}

void BluetoothService::clearDevices()
{
    devices.clear();
    emit listChanged();
    CountPaired();
}

void BluetoothService::CountPaired()
{
    update(numPaired, static_cast<int>(std::ranges::count_if(devices, &DeviceInformationDisplay::IsPaired)));
}
