#include "CoreTarvik/Store/SystemOptions.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Store/Serving/FileServer.h"
#include "Utilities/Text/Aapp.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

#include <QMetaMethod>
#include <QPointer>

namespace {

constexpr Base::Logger Log{"SystemOptions"};

/// Files before version 1.8 hold the brightness on this scale.
constexpr double formerFullBrightness = 200;

} // namespace

SystemOptions::SystemOptions(Platform::Unit& unit, Utilities::FileHandler& files, SystemHost& host)
    : Utilities::SystemOptions(unit.storage(), files), unit(unit), files(files), host(host),
      displayRequests(unit.power()), controls(unit.display(), files), bluetooth(unit.bluetooth(), unit.clock()),
      wifi(unit.wifi(), unit.network(), unit.clock()), casting(unit.casting(), wifi, displayRequests),
      network(unit.network(), wifi, casting, displayRequests, host),
      updater(unit, files, [this] { return isSignalConnected(QMetaMethod::fromSignal(&SystemOptions::Output)); }),
      resetter(unit, files, host, [this] { return InitAsync(false, false); })
{
    setFileServiceFactory(FileServer::factoryFor(unit, files, [this](bool active) { setServingActive(active); }));
    for (const Announcer* service :
         std::initializer_list<Announcer*>{&controls, &bluetooth, &wifi, &casting, &network}) {
        connect(service, &Announcer::changed, this, &SystemOptions::changed);
        connect(service, &Announcer::listChanged, service, &Announcer::changed);
    }
    connect(&wifi, &Announcer::listChanged, this, &SystemOptions::NetworksChanged);
    connect(&bluetooth, &Announcer::listChanged, this, &SystemOptions::BlueDevicesChanged);
    connect(&casting, &Announcer::listChanged, this, &SystemOptions::MiraDevicesChanged);
    connect(&wifi, &WifiService::attemptFinished, this, [this] { UpdateNetworkAndIP(false); });
    connect(&bluetooth, &RadioService::switchWaiting, this, [this](bool enable) { ChangeBluetooth(enable); });
    connect(&wifi, &RadioService::switchWaiting, this, [this](bool enable) { ChangeWifi(enable); });
    for (const RadioService* radio : std::initializer_list<RadioService*>{&bluetooth, &wifi})
        connect(radio, &RadioService::answeredAgain, this, [this] { InitAsync(false, true); });
    connect(&updater, &Updater::Output, this, &SystemOptions::Output);
    connect(&updater, &Updater::SoftwareUpdateEnded, this, [this] {
        // What waited for the update goes on from the signal, once the screen no longer says to wait.
        if (std::exchange(endingHeld, false))
            this->host.HideWaitFrame();
        emit SoftwareUpdateEnded();
    });
}

bool SystemOptions::HoldEndingForUpdate()
{
    if (SoftwareUpdateState() != Updater::State::Installing)
        return false;
    if (!std::exchange(endingHeld, true)) {
        Log.info("the program ends once the update has committed");
        host.ShowWaitFrame();
    }
    return true;
}

QCoro::Task<> SystemOptions::InitAsync(bool startup, bool just_radios)
{
    Log.info("init system options async");
    const QPointer alive(this);
    co_await initRadios(startup);
    if (!alive)
        co_return;
    Log.debug("update network");
    UpdateNetworkAndIP(true);
    StartUsbWatcher();
    if (!just_radios) {
        Log.debug("volume & brightness");
        controls.applyDefaults();
    }
    Log.info("done w/ init");
}

QCoro::Task<> SystemOptions::initRadios(bool startup)
{
    const QPointer alive(this);
    Log.debug("get radios");
    co_await bluetooth.readRadio();
    if (!alive)
        co_return;
    if (BluetoothEnabled())
        StartBluetoothWatcher(startup);

    co_await wifi.readRadio();
    if (!alive)
        co_return;
    Log.debug(Utilities::format("[{0}] {1}", Aapp::Translate(WifiStatus()), WifiEnabled()));
    casting.setCanMira(!NoWifi());
    if (WifiEnabled()) {
        casting.setMiraInfo({});
        if (!startup)
            ScanWifi();
    } else {
        wifi.clearNetworks();
        co_await casting.takeDown();
    }
}

QCoro::Task<> SystemOptions::ChangeBluetooth(bool enable)
{
    const bool switched = co_await bluetooth.change(enable);
    if (switched)
        co_await InitAsync(false, true);
}

QCoro::Task<> SystemOptions::ChangeWifi(bool enable)
{
    const QPointer alive(this);
    const bool switched = co_await wifi.change(enable);
    if (!alive)
        co_return;
    // Casting went down with the radio's service already, and a waiting switch is asked for again and again.
    if (!enable && !wifi.isSwitchWaiting())
        casting.MiraCleanup();
    if (switched)
        co_await InitAsync(false, true);
}

QByteArray SystemOptions::SaveOptions() const
{
    Utilities::XmlWriter xml;
    xml.startElement("SystemOptions");
    xml.attribute("version", "1.8");
    xml.attribute("bluetooth_enabled", bluetooth.isStoredAsOn());
    xml.attribute("buzzer_enabled", BuzzerEnabled());
    xml.attribute("volume", Volume());
    xml.attribute("wifi_enabled", wifi.isStoredAsOn());
    xml.attribute("serve_files", ServeFiles());
    xml.attribute("write_to_usb", WriteToUsb());
    xml.attribute("brightness", Brightness());
    xml.attribute("seconds_to_dim", SecondsToDim());
    xml.attribute("napi_active", NapiActive());
    return xml.finish();
}

QCoro::Task<bool> SystemOptions::LoadOptions(std::optional<QByteArray> document)
{
    std::optional<WantedRadios> stored;
    try {
        if (document)
            stored = applySettings(*document);
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("failed to load system_options");
    }
    const WantedRadios wanted = stored.value_or(WantedRadios());
    const QPointer alive(this);
    co_await ChangeBluetooth(wanted.bluetooth);
    if (alive)
        co_await ChangeWifi(wanted.wifi);
    co_return stored.has_value();
}

SystemOptions::WantedRadios SystemOptions::applySettings(const QByteArray& document)
{
    const Utilities::XmlElement root = Utilities::XmlElement::parse(document);
    const Utilities::XmlElement& xml = root.require("SystemOptions");
    const int version = xml.version();
    WantedRadios radios;

    setBuzzerEnabled(xml.get<bool>("buzzer_enabled"));
    setVolume(xml.get<int>("volume", 100));
    if (version >= 12)
        setWriteToUsb(xml.get<bool>("write_to_usb"));
    if (version >= 13) {
        const double level = xml.get<int>("brightness");
        controls.applyBrightness(
            Base::roundTo<int>(version >= 18 ? level : level * UnitControls::FullBrightness / formerFullBrightness));
    }
    if (version >= 14) {
        setSecondsToDim(xml.get<int>("seconds_to_dim"));
        SetDimmingTimeout(SecondsToDim());
    }
    if (version >= 15)
        radios = {.bluetooth = xml.get<bool>("bluetooth_enabled"), .wifi = xml.get<bool>("wifi_enabled")};
    if (version >= 16)
        setServeFiles(xml.get<bool>("serve_files"));
    if (version >= 17)
        setNapiActive(xml.get<bool>("napi_active"));
    return radios;
}

QString SystemOptions::AudioSummary() const
{
    if (NoBluetooth())
        return Aapp::Translate("Volume {0}%", Volume());
    const QString buzzer = BuzzerEnabled() ? Aapp::Translate("On") : Aapp::Translate("Off");
    const QString paired = NumPaired() > 0 ? Aapp::Translate(", {0} paired", NumPaired()) : QString();
    return Aapp::Translate("Volume {0}%, Bluetooth {2}{3}", Volume(), buzzer, Aapp::Translate(BluetoothStatus()),
                           paired);
}

QString SystemOptions::WritingDestinationMessage() const
{
    return WriteToUsb() ? Aapp::Translate("External Storage") : Aapp::Translate("Internal Storage");
}

bool SystemOptions::HasInternetAccess() const
{
    const std::optional<Platform::ConnectionProfile> profile = unit.network().internetProfile();
    return profile && profile->connectivity == Platform::Connectivity::InternetAccess;
}

void SystemOptions::SetWiredNetworking(bool dhcp, const QString& ip, const QString& subnet, const QString& gateway)
{
    const QString profile = unit.network().internetProfile().value_or(Platform::ConnectionProfile()).name;
    const QStringList fields{dhcp ? "dhcp" : "static", profile.isEmpty() ? "Ethernet" : profile, ip, subnet, gateway};
    files.CreateTextFile(files.Places().local, Platform::Companion::NetworkingFile, fields.join('|'));
}
