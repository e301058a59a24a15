/*
 * Assembles the Linux implementations of the hardware interfaces into one Unit, which owns them
 * and hands out references. They are members of LinuxUnit and depend on each other, so the order
 * of their declaration is the order in which they can be built. The settings file and a private
 * bus connection are shared by several of them. The smaller types here supply that connection, the
 * facts about the system and a companion that handles only files.
 */
#include "Platform/Linux/LinuxUnit.h"

#include "Base/Log.h"
#include "Platform/Linux/Bus/LogindPower.h"
#include "Platform/Linux/Bus/TimedateCalendar.h"
#include "Platform/Linux/Device/Backlight.h"
#include "Platform/Linux/Device/GpioPins.h"
#include "Platform/Linux/Device/MountedStorage.h"
#include "Platform/Linux/Device/UpdateProgram.h"
#include "Platform/Linux/Radios/Bluez.h"
#include "Platform/Linux/Radios/NetworkManagerWifi.h"
#include "Platform/Linux/Radios/NoCasting.h"
#include "Platform/Linux/Speaker.h"

#include <QLocale>
#include <QUuid>

namespace Platform {

namespace {

constexpr Base::Logger Log{"LinuxUnit"};

// The code looks a key up by section and name, so `chip` under [pins] is read as "pins/chip". A
// key renamed here must be renamed where it is read as well.
constexpr const char* defaultSettings = R"(; How this unit is built.

[pins]
chip=                 ; such as gpiochip0; empty means that the unit has no pins
power_button=60       ; line offsets, read at start; each line is low while its condition holds
mains_present=95
battery_hot=99

[backlight]
device=               ; a name in /sys/class/backlight; empty means the first

[update]
tool=                 ; the program that takes -stage PATH, -commit and -getinstalledpackages

[system]
serial_number=
region=US             ; chooses the language of a new unit
development_image=false
)";

/// A connection of the unit's own, closed with it.
struct OwnBus {
    explicit OwnBus(const QString& address)
        : connection(address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                                       : QDBusConnection::connectToBus(address, name))
    {
    }
    // This takes the name out of Qt's list. The connection itself closes when the last
    // QDBusConnection that refers to it is gone, including the copies held by the services.
    ~OwnBus() { QDBusConnection::disconnectFromBus(name); }

    // It must stand before `connection`, whose initialiser uses it. Qt finds connections by name,
    // and a fresh UUID keeps this one apart from others in the process.
    const QString name = QUuid::createUuid().toString();
    const QDBusConnection connection;
};

class LinuxSystemInfo final : public SystemInfo {
public:
    // The settings are kept by reference and read at each call, so they must outlive this object.
    explicit LinuxSystemInfo(const UnitFile& settings) : settings(settings) {}

    [[nodiscard]] QString deviceName() const override { return QSysInfo::machineHostName(); }
    [[nodiscard]] QString serialNumber() const override { return settings.text("system/serial_number"); }
    [[nodiscard]] QString operatingSystemName() const override { return "Linux"; }
    // This is the version of the kernel, not of the distribution.
    [[nodiscard]] QString operatingSystemVersion() const override { return QSysInfo::kernelVersion(); }
    [[nodiscard]] bool isDevelopmentImage() const override { return settings.flag("system/development_image"); }
    [[nodiscard]] QString homeRegion() const override { return settings.text("system/region"); }
    [[nodiscard]] QStringList preferredLanguages() const override { return QLocale::system().uiLanguages(); }
    // Nothing is changed here, and the result tells the caller so.
    [[nodiscard]] bool setRegionAndLanguages(const QString&, const QStringList&) override { return false; }

private:
    const UnitFile& settings;
};

/// Dims the screen and applies the wired set-up. For everything else it is missing.
class LinuxCompanion final : public Companion {
public:
    LinuxCompanion(const Places& places, Clock& clock, IdleDimmer& dimmer, NetworkManager& network)
        : exchange(places.local, clock, dimmer)
    {
        // With the network as its context, the connection ends when either side is destroyed, so
        // the captured reference is not used after that.
        QObject::connect(&exchange, &ExchangeFiles::wiredSetupChanged, &network,
                         [&network](const WiredSetup& setup) { network.apply(setup); });
    }

    // The request is only logged, and the task ends at once with false.
    QCoro::Task<bool> launch(QString uri) override
    {
        Log.info("no companion answers {0}", uri);
        co_return false;
    }

private:
    ExchangeFiles exchange;
};

/// It is built before the log file is open, so its services ask and complain only once the event loop runs.
class LinuxUnit final : public Unit {
public:
    // The absolute path keeps the unit's files in place if the working directory changes later.
    // The clock is kept by reference and must outlive the unit.
    LinuxUnit(const std::filesystem::path& root, Clock& clock, LinuxHost host)
        : root(std::filesystem::absolute(root)), time(clock), host(std::move(host))
    {
    }

    Clock& clock() override { return time; }
    Calendar& calendar() override { return timedated; }
    Storage& storage() override { return volumes; }
    SystemInfo& system() override { return systemInfo; }
    Pins& pins() override { return gpio; }
    Power& power() override { return logind; }
    // Callers get the dimmer that wraps the backlight, not the backlight itself, so their
    // brightness does not bypass it.
    Display& display() override { return dimmer; }
    Sound& sound() override { return speaker; }
    Network& network() override { return networkManager; }
    Wifi& wifi() override { return wireless; }
    Bluetooth& bluetooth() override { return bluez; }
    Casting& casting() override { return noCasting; }
    Companion& companion() override { return ownCompanion; }
    UpdateTool& updateTool() override { return updateProgram; }

private:
    // Members are built from here downwards and destroyed in reverse. The companion uses the
    // volumes, the dimmer and the network manager, and the dimmer uses the backlight and the pins.
    // A member moved above one that it uses would receive an object that does not exist yet.
    const std::filesystem::path root;
    Clock& time;
    // The initialisers below read this member, not the constructor's parameter of the same name,
    // which has been moved from by then.
    const LinuxHost host;
    MountedStorage volumes{Places::createUnder(root), host.mountTable, host.sysfs, time};
    UnitFile settings{root / "unit.ini", defaultSettings, time};
    // Declared before the services that copy its connection, it is destroyed after them.
    const OwnBus bus{host.busAddress};
    TimedateCalendar timedated{bus.connection, time};
    LinuxSystemInfo systemInfo{settings};
    GpioPins gpio{settings, time};
    LogindPower logind{bus.connection, time};
    Backlight backlight{host.sysfs, settings};
    IdleDimmer dimmer{backlight, time, gpio};
    Speaker speaker;
    NetworkManager networkManager{bus.connection, time};
    NetworkManagerWifi wireless{networkManager, time};
    Bluez bluez{bus.connection, time};
    NoCasting noCasting{time};
    LinuxCompanion ownCompanion{volumes.places(), time, dimmer, networkManager};
    UpdateProgram updateProgram{settings, time};
};

} // namespace

// The host is copied into the unit, so the caller's may go away; the clock may not.
std::unique_ptr<Unit> makeLinuxUnit(const std::filesystem::path& root, Clock& clock, const LinuxHost& host)
{
    return std::make_unique<LinuxUnit>(root, clock, host);
}

} // namespace Platform
