/*
 * Takes mock services away from a running unit, or has them stall, and checks that the unit
 * neither drops what it knew nor forgets what it was asked to do. Each row in `lapses` starts the
 * mocks and the unit, and for the radio rows the system options on top of it. It then steers the
 * mock with `tell`, `lose` or `beSlowTo` and waits for the unit to recover by itself. A name gone
 * from the bus gives ServiceUnknown at once, while a stalled service gives NoReply after the
 * caller's limit, and the rows cover both. The mock's call log tells a repeated request from one
 * that was merely read again.
 */
#include "LinuxDevice.h"

#include "CoreTarvik/Store/SystemOptions.h"

#include <QDeadlineTimer>

#include <csignal>

using namespace Platform;
using Status = WifiJoinResult::Status;

namespace {

/// Stands where the controller does, and is told nothing of interest here.
struct QuietHost : SystemHost {
    void SetNapiActive(bool) override {}
    [[nodiscard]] bool IsDesktopConnected() const override { return false; }
    void ShowWaitFrame() override {}
    void HideWaitFrame() override {}
    void ShowFault(const QString&) override {}
    void ResetDisplayOptions() override {}
    void ClearOutAndInstallDefaultTechniques() override {}
    void ShowApplicationList() override {}
    [[nodiscard]] PowerSupply powerSupply() const override { return {.pluggedIn = true}; }
    void ClosePowerPin() override {}
    void NeverMindReopenPowerPin() override {}
};

/// A service that leaves the bus for a moment or stops answering, and what the unit must not give up meanwhile.
class ServiceLapse : public LinuxDevice {
public:
    using LinuxDevice::calls;
    using LinuxDevice::eventually;
    using LinuxDevice::folder;
    using LinuxDevice::isCalled;
    using LinuxDevice::log;
    using LinuxDevice::resultOf;
    using LinuxDevice::startService;
    using LinuxDevice::startWith;
    using LinuxDevice::tell;
    using LinuxDevice::unit;

    /// Steps the clock by about `time` while the other processes go on.
    void wait(std::chrono::milliseconds time)
    {
        // `end` lies on the stepped clock, so the wait is over at the first step that reaches or
        // passes it, however long that takes in real time.
        const Uptime end = clock.now() + time;
        (void)eventually([&] { return clock.now() >= end; });
    }
    /// Stops the service, steps the clock for as long in real time, and lets it go on.
    void pause(std::chrono::milliseconds realTime)
    {
        // A stopped process keeps its name on the bus, so calls to it run into their time limit
        // and do not fail at once as they do after "gone".
        const auto process = static_cast<pid_t>(service.processId());
        ::kill(process, SIGSTOP);
        // Real time, because the limit of a D-Bus call runs in real time and not on the stepped
        // clock.
        const QDeadlineTimer resumption(realTime);
        (void)eventually([&] { return resumption.hasExpired(); });
        ::kill(process, SIGCONT);
    }
    // Compares the whole list, order included, and is content as soon as it matches once. To show
    // that addresses stay, wait first and then compare.
    bool reaches(const QStringList& addresses)
    {
        return eventually([&] { return unit->network().localAddresses() == addresses; });
    }
    Status join(const QString& ssid, std::optional<WifiCredential> credential = {})
    {
        // Without a credential the join has to rely on a profile that the service already keeps.
        const WifiNetwork network{.ssid = ssid, .encryption = WifiNetwork::Encryption::Ccmp};
        return resultOf(unit->wifi().join({.network = network, .credential = credential})).status;
    }

    /// Has the mock stall on the next call of that kind (see services.py) and not carry it out.
    void lose(const char* call) { stall(QByteArray("lose the next ") + call); }
    /// Has the mock carry out the next call of that kind, but answer it only after the caller's limit.
    void beSlowTo(const char* call) { stall(QByteArray("be slow to the next ") + call); }
    void stall(const QByteArray& line)
    {
        // The mock is armed for the next such call, whoever causes it, so stall it after the
        // start-up calls of that kind are over. The newline ties the match to the end of a logged
        // line. The exception ends the whole row, where an ASSERT would end just this helper.
        tell(line.constData());
        if (!isCalled(line + '\n'))
            throw std::runtime_error("the mock did not take it");
    }

    /// The system options of a unit whose radio services, but for `mock`, are not on the bus yet, loaded from a file
    /// that wants the radios so.
    SystemOptions& startOptions(bool bluetooth, bool wifi, const QString& mock = {})
    {
        startBus();
        if (!mock.isEmpty())
            startService(mock);
        startUnit();
        files = std::make_unique<Utilities::FileHandler>(*unit);
        options = std::make_unique<SystemOptions>(*unit, *files, host);
        // With no service on the bus this and the load below must still come to an end, or
        // resultOf throws.
        resultOf(options->InitAsync(true, false));
        const auto flag = [](bool on) { return on ? "True" : "False"; };
        // %1 is the Bluetooth wish and %2 the Wi-Fi one. The rows look for the same "True" and
        // "False" spelling in what SaveOptions gives back.
        const QString file = QString(R"(<SystemOptions version="1.8" bluetooth_enabled="%1" buzzer_enabled="True" )"
                                     R"(volume="75" wifi_enabled="%2" serve_files="False" write_to_usb="False" )"
                                     R"(brightness="50" seconds_to_dim="300" napi_active="False"/>)")
                                 .arg(flag(bluetooth), flag(wifi));
        EXPECT_TRUE(resultOf(options->LoadOptions(file.toUtf8())));
        return *options;
    }

    QuietHost host;
    // `options` is built on `files` and `host` and so stands last, to be destroyed first. The unit
    // belongs to the base class and outlives all three.
    std::unique_ptr<Utilities::FileHandler> files;
    std::unique_ptr<SystemOptions> options;
};

// The functions are written outside the fixture, which is why ServiceLapse makes the protected
// helpers public.
struct Lapse {
    const char* name;
    std::function<void(ServiceLapse&)> run;
};

void PrintTo(const Lapse& lapse, std::ostream* out)
{
    *out << lapse.name;
}

/// The service takes the switch of its radio but neither answers nor carries it out: that is no refusal, and the
/// switch is asked for again.
void switchGoesUnanswered(ServiceLapse& device, bool bluetooth)
{
    // The radio under test is wanted on and the other off: `bluetooth` false gives Bluetooth off,
    // Wi-Fi on and NetworkManager's mock.
    SystemOptions& options = device.startOptions(bluetooth, !bluetooth, bluetooth ? "bluez5" : "networkmanager");
    const auto status = [&] { return bluetooth ? options.BluetoothStatus() : options.WifiStatus(); };
    const auto info = [&] { return bluetooth ? options.BluetoothInfo() : options.WifiInfo(); };
    ASSERT_TRUE(device.eventually([&] { return status() == "Enabled"; }));
    // Armed once the radio is "Enabled", so that the switch lost is the one asked for below and
    // not one made at start-up.
    device.lose("switch");
    device.resultOf(bluetooth ? options.ChangeBluetooth(false) : options.ChangeWifi(false));
    EXPECT_FALSE(info().contains("not allowed to change"));
    EXPECT_FALSE(bluetooth ? options.NoBluetooth() : options.NoWifi());
    // The wish is stored as off even though the service has not carried it out. "Powered Off" can
    // then come only from a further request, as the first was lost.
    EXPECT_TRUE(options.SaveOptions().contains(bluetooth ? R"(bluetooth_enabled="False")" : R"(wifi_enabled="False")"));
    EXPECT_TRUE(device.eventually([&] { return status() == "Powered Off"; }));
    EXPECT_EQ(info(), "Powered Off");
}

const Lapse lapses[] = {
    {"NetworkManagerRestartingKeepsTheLinks",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         ASSERT_TRUE(device.reaches({"192.168.1.9"}));
         device.tell("gone");
         // Waiting for this line proves that a poll has failed; without it the checks below could
         // pass just because the unit had not looked yet.
         EXPECT_TRUE(device.eventually([&] {
             return device.log.contains("NetworkManager failed GetManagedObjects: "
                                        "org.freedesktop.DBus.Error.ServiceUnknown");
         }));
         device.wait(4s);
         EXPECT_EQ(device.unit->network().localAddresses(), QStringList("192.168.1.9"));
         EXPECT_EQ(device.unit->network().internetProfile().value_or(ConnectionProfile()).address, "192.168.1.9");
         device.tell("back");
         device.wait(3s);
         // Compared after a fixed wait, since `reaches` would also accept addresses that show up
         // for a moment and then vanish.
         EXPECT_EQ(device.unit->network().localAddresses(), QStringList("192.168.1.9"));
     }},
    {"AWiredSetUpWaitsForNetworkManager",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         ASSERT_TRUE(device.reaches({"192.168.1.9"}));
         device.tell("gone");
         writeFile(device.folder / "root/local/networking.txt", "static|Cable|192.168.1.20|255.255.255.0|");
         device.wait(3s);
         EXPECT_FALSE(device.calls().contains("\"prefix\": 24"));
         device.tell("back");
         EXPECT_TRUE(device.reaches({"192.168.1.20"}));
     }},
    {"AJoinIsDecidedByAnAnswerAndItsProfileKept",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         device.tell("gone after joining");
         EXPECT_EQ(device.join("Hangar 3", WifiCredential{"eddycurrent"}), Status::Success);
         // Shows that the service did leave in the course of the join; otherwise the success above
         // would prove nothing.
         EXPECT_TRUE(device.calls().contains("gone\n"));
         EXPECT_FALSE(device.calls().contains("Delete"));
         device.unit->wifi().leave();
         EXPECT_TRUE(device.reaches({"192.168.1.9"}));
         // No credential is given this time, so the join succeeds through the profile that the
         // lapse did not delete.
         EXPECT_EQ(device.join("Hangar 3"), Status::Success);
     }},
    {"ABluetoothWatchOutlastsAStalledPoll",
     [](ServiceLapse& device) {
         device.startWith("bluez5");
         // These locals are declared before `watcher`, so it is destroyed first and cannot signal
         // into them once they are gone.
         QMap<QString, Device> seen;
         bool completed = false;
         std::optional<bool> aborted;
         const auto watcher = device.unit->bluetooth().watch();
         // Serves both added and updated, so `seen` holds the latest state of each device by its
         // name.
         const auto note = [&](const Device& found) { seen[found.name] = found; };
         QObject::connect(watcher.get(), &DeviceWatcher::added, note);
         QObject::connect(watcher.get(), &DeviceWatcher::updated, note);
         QObject::connect(watcher.get(), &DeviceWatcher::enumerationCompleted, [&] { completed = true; });
         QObject::connect(watcher.get(), &DeviceWatcher::stopped, [&](bool byItself) { aborted = byItself; });
         // The first enumeration has to be over, so that the pause hits a later poll and the
         // headset's id is already known.
         ASSERT_TRUE(device.eventually([&] { return completed; }));
         // Just longer than a call may take.
         device.pause(6s);
         EXPECT_TRUE(device.log.contains("failed GetManagedObjects: org.freedesktop.DBus.Error.NoReply"));
         EXPECT_EQ(device.resultOf(device.unit->bluetooth().pair(seen["Headset"].id, {})), Bluetooth::Pairing::Paired);
         EXPECT_TRUE(device.eventually([&] { return seen["Headset"].paired; }));
         // `aborted` is set by any stop, whichever flag comes with it, so an empty value means
         // that the watch never stopped.
         EXPECT_FALSE(aborted.has_value());
     }},
    {"ABluetoothRadioThatAnswersLateIsKeptOn",
     [](ServiceLapse& device) {
         // No mock is named, so neither radio service is on the bus. The status is "Error", but
         // the stored wishes must survive a save and be applied when bluez5 turns up.
         SystemOptions& options = device.startOptions(true, true);
         EXPECT_EQ(options.BluetoothStatus(), "Error");
         EXPECT_TRUE(options.SaveOptions().contains(R"(bluetooth_enabled="True")"));
         EXPECT_TRUE(options.SaveOptions().contains(R"(wifi_enabled="True")"));
         device.startService("bluez5");
         EXPECT_TRUE(device.eventually([&] { return options.BluetoothStatus() == "Enabled"; }));
         EXPECT_TRUE(device.isCalled("StartDiscovery"));
         EXPECT_TRUE(options.SaveOptions().contains(R"(bluetooth_enabled="True")"));
     }},
    {"AWifiRadioThatAnswersLateIsSwitchedAsStored",
     [](ServiceLapse& device) {
         SystemOptions& options = device.startOptions(false, false);
         EXPECT_EQ(options.WifiStatus(), "Error");
         device.startService("networkmanager");
         // Nothing asks for the switch again here: the stored wish for off has to be applied when
         // the service appears.
         EXPECT_TRUE(device.eventually([&] { return options.WifiStatus() == "Powered Off"; }));
         EXPECT_FALSE(options.SaveOptions().contains(R"(wifi_enabled="True")"));
     }},
    {"AWifiSwitchThatGoesUnansweredIsAskedForAgain", [](ServiceLapse& device) { switchGoesUnanswered(device, false); }},
    {"AWifiSwitchAnsweredTooLateIsReadAgain",
     [](ServiceLapse& device) {
         SystemOptions& options = device.startOptions(false, true, "networkmanager");
         ASSERT_TRUE(device.eventually([&] { return options.WifiStatus() == "Enabled"; }));
         device.beSlowTo("switch");
         device.resultOf(options.ChangeWifi(false));
         EXPECT_TRUE(device.eventually([&] { return options.WifiStatus() == "Powered Off"; }));
         // The radio was switched although the answer came too late. The unit has to read its
         // state before asking again; a blind repeat would make this count 2.
         EXPECT_EQ(device.calls().count("WirelessEnabled False"), 1);
     }},
    {"ABluetoothSwitchThatGoesUnansweredIsAskedForAgain",
     [](ServiceLapse& device) { switchGoesUnanswered(device, true); }},
    {"ARadioThatFailsAReadIsReadAgain",
     [](ServiceLapse& device) {
         SystemOptions& options = device.startOptions(true, false, "bluez5");
         ASSERT_TRUE(device.eventually([&] { return options.BluetoothStatus() == "Enabled"; }));
         device.tell("gone");
         // Runs the set-up of the radios again while the service is away. After "back" no such
         // call is made, so the return to "Enabled" is the unit's own doing.
         device.resultOf(options.InitAsync(false, true));
         EXPECT_EQ(options.BluetoothStatus(), "Error");
         device.tell("back");
         EXPECT_TRUE(device.eventually([&] { return options.BluetoothStatus() == "Enabled"; }));
     }},
    {"ARadioThatStaysAwayIsLoggedOnceWhileItLasts",
     [](ServiceLapse& device) {
         SystemOptions& options = device.startOptions(true, false, "bluez5");
         ASSERT_TRUE(device.eventually([&] { return options.BluetoothStatus() == "Enabled"; }));
         constexpr auto line = "Error getting radios or processing bluetooth";
         // The log is counted over the whole test: 1 line after the first lapse and 2 after the
         // second. One lapse gives one line however often the radio is read, and the recovery in
         // between makes the next lapse count anew.
         for (const int lapse : {1, 2}) {
             device.tell("gone");
             device.resultOf(options.InitAsync(false, true));
             device.wait(16s);
             EXPECT_EQ(options.BluetoothStatus(), "Error");
             EXPECT_EQ(device.log.count(line), lapse) << "read again three times meanwhile";
             device.tell("back");
             ASSERT_TRUE(device.eventually([&] { return options.BluetoothStatus() == "Enabled"; }));
         }
     }},
    {"AWiredSetUpWhoseActivationWentUnansweredIsActivatedAgain",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         ASSERT_TRUE(device.reaches({"192.168.1.9"}));
         device.lose("activation");
         writeFile(device.folder / "root/local/networking.txt", "static|Cable|192.168.1.20|255.255.255.0|");
         // The lost activation is never carried out, so this address takes a second one.
         EXPECT_TRUE(device.reaches({"192.168.1.20"}));
     }},
    {"ADiscoveryThatGoesUnansweredIsStartedAgain",
     [](ServiceLapse& device) {
         device.startWith("bluez5");
         // Armed before watch(), which is what starts the discovery. The count of 2 is the lost
         // call and its repeat.
         device.lose("discovery");
         const auto watcher = device.unit->bluetooth().watch();
         EXPECT_TRUE(device.eventually([&] { return device.calls().count("StartDiscovery") == 2; }));
     }},
    {"AJoinWhoseActivationGoesUnansweredIsNotTakenForAFailure",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         ASSERT_TRUE(device.reaches({"192.168.1.9"}));
         device.beSlowTo("activation");
         // Timeout and not a failure, as the outcome is unknown when the limit is reached.
         // Deleting the profile now would break the join that the service still completes.
         EXPECT_EQ(device.join("Hangar 3", WifiCredential{"eddycurrent"}), Status::Timeout);
         EXPECT_FALSE(device.calls().contains("Delete"));
         EXPECT_TRUE(device.reaches({"10.0.0.7", "fd00::7", "192.168.1.9"})) << "the service went on to join it";
     }},
    {"ALeaveWaitsForNetworkManager",
     [](ServiceLapse& device) {
         device.startWith("networkmanager");
         ASSERT_EQ(device.join("Hangar 3", WifiCredential{"eddycurrent"}), Status::Success);
         ASSERT_TRUE(device.reaches({"10.0.0.7", "fd00::7", "192.168.1.9"}));
         device.tell("gone");
         // Asked while nobody can carry it out, and not asked again after "back", so the unit has
         // to hold on to the request. Reaching the cable's address alone shows that the Wi-Fi was
         // left.
         device.unit->wifi().leave();
         device.tell("back");
         EXPECT_TRUE(device.reaches({"192.168.1.9"}));
     }},
};

// The parameter is added in a class of its own, so that the rows above can be written against a
// ServiceLapse that is already complete.
class ServiceLapses : public ServiceLapse, public testing::WithParamInterface<Lapse> {};

TEST_P(ServiceLapses, NothingIsGivenUpForAMissingAnswer)
{
    GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(ServicesAway, ServiceLapses, testing::ValuesIn(lapses),
                         [](const auto& row) { return row.param.name; });

} // namespace
