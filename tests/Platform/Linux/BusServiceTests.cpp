/*
 * Drives the Linux unit's Wi-Fi, network, Bluetooth, clock and power functions against mock D-Bus
 * services on a private bus. startWith() brings up the bus, the named mock and the unit, in that
 * order. The mock writes down the calls it receives, so a test can check both the unit's answer
 * and what reached the service. Signals arrive later than answers, so states that depend on them
 * are awaited with eventually(), which also moves the test clock. The last suite runs the same
 * unit without services, once with a bus and once without.
 */
#include "LinuxDevice.h"

#include <QTimeZone>

#include <csignal>

using namespace Platform;
using testing::ElementsAre;
using Status = WifiJoinResult::Status;

namespace {

class LinuxNetwork : public LinuxDevice {
protected:
    // Runs before the test body, so a bus or mock that does not start throws before anything is
    // checked.
    LinuxNetwork() { startWith("networkmanager"); }

    // Only "Visitors" is asked for as an open network; any other name, even one that is not in
    // range, is asked for as encrypted. Without a credential the join depends on a key kept from
    // earlier.
    Status join(const QString& ssid, std::optional<WifiCredential> credential = {})
    {
        const WifiNetwork network{.ssid = ssid,
                                  .encryption = ssid == "Visitors" ? WifiNetwork::Encryption::None
                                                                   : WifiNetwork::Encryption::Ccmp};
        return resultOf(unit->wifi().join({.network = network, .credential = credential})).status;
    }
    // Compares the whole list with its order, so an address too many fails as well as one that is
    // absent.
    bool reaches(const QStringList& addresses)
    {
        return eventually([&] { return unit->network().localAddresses() == addresses; });
    }
};

TEST_F(LinuxNetwork, AScanWaitsForItsResultAndListsEachNamedNetworkOnce)
{
    const std::vector<WifiNetwork> found = resultOf(unit->wifi().scan()).networks;
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].ssid, "Hangar 3");
    EXPECT_EQ(found[0].bssid, "00:00:00:00:00:02");
    // In kilohertz, while NetworkManager reports megahertz: 2437 becomes 2'437'000.
    EXPECT_EQ(found[0].frequency, 2'437'000);
    EXPECT_EQ(found[0].bars, 4);
    EXPECT_EQ(found[0].authentication, WifiNetwork::Authentication::RsnaPsk);
    EXPECT_TRUE(found[1].isOpen());
    EXPECT_TRUE(found[2].isEnterprise());
}

TEST_F(LinuxNetwork, AJoinedNetworkIsListedAtOnceAndItsKeyIsRemembered)
{
    EXPECT_EQ(join("Hangar 3", WifiCredential{"eddycurrent"}), Status::Success);
    // Read without waiting: the join must not report success before the profile is listed, or
    // value() throws. The list of addresses may follow later, so it is awaited.
    const ConnectionProfile link = unit->network().internetProfile().value();
    EXPECT_EQ(link.ssid, "Hangar 3");
    EXPECT_EQ(link.address, "10.0.0.7");
    EXPECT_EQ(link.connectivity, Connectivity::InternetAccess);
    EXPECT_TRUE(reaches({"10.0.0.7", "fd00::7", "192.168.1.9"}));

    unit->wifi().leave();
    EXPECT_TRUE(reaches({"192.168.1.9"}));
    // No credential is given, so this succeeds only if the key of the first join outlived leave().
    EXPECT_EQ(join("Hangar 3"), Status::Success);
    EXPECT_EQ(join("Visitors"), Status::Success);
    EXPECT_EQ(join("Elsewhere"), Status::NetworkNotAvailable);
}

TEST_F(LinuxNetwork, ARefusedKeyIsNotKeptAndDoesNotCostTheRightOne)
{
    // Nothing is stored yet, so the profile made for this attempt has to be deleted again;
    // otherwise the wrong key would stay behind.
    EXPECT_EQ(join("Hangar 3", WifiCredential{"wrong key"}), Status::InvalidCredential);
    EXPECT_TRUE(isCalled("Delete"));
    EXPECT_EQ(join("Hangar 3", WifiCredential{"eddycurrent"}), Status::Success);
    // Now a good key is stored. The refused one must not replace it, which the last join shows by
    // giving no key at all.
    EXPECT_EQ(join("Hangar 3", WifiCredential{"wrong key"}), Status::InvalidCredential);
    EXPECT_EQ(join("Hangar 3"), Status::Success);
}

TEST_F(LinuxNetwork, TheRadioSwitches)
{
    // Allowed is only the answer to the request, so the state is read back after each switch.
    EXPECT_EQ(resultOf(unit->wifi().switchRadio(false)), RadioSwitch::Allowed);
    EXPECT_EQ(resultOf(unit->wifi().radioState()), RadioState::Off);
    EXPECT_EQ(resultOf(unit->wifi().switchRadio(true)), RadioSwitch::Allowed);
    EXPECT_EQ(resultOf(unit->wifi().radioState()), RadioState::On);
}

TEST_F(LinuxNetwork, TheWiredSetUpIsAppliedUnlessItIsInvalid)
{
    const auto file = folder / "root/local/networking.txt";
    writeFile(file, "static|Cable|192.168.1.20|255.255.255.0|192.168.1.1");
    EXPECT_TRUE(reaches({"192.168.1.20"}));
    EXPECT_TRUE(isCalled("\"prefix\": 24"));
    writeFile(file, "static|Cable|192.168.1.21|255.0.255.0|");
    EXPECT_TRUE(eventually([&] { return log.contains("not a wired set-up"); }));
    writeFile(file, "dhcp|Cable|||");
    EXPECT_TRUE(reaches({"192.168.1.9"}));
}

TEST_F(LinuxDevice, BluetoothDevicesAreFoundPairedAndUnpaired)
{
    startWith("bluez5");
    Bluetooth& bluetooth = unit->bluetooth();
    // These are declared before the watcher and so outlive it, which the slots need because they
    // capture them by reference.
    QMap<QString, Device> seen;
    bool completed = false;
    // Stays empty until the watcher stops, which keeps "not stopped" apart from "stopped on
    // request".
    std::optional<bool> aborted;
    const auto watcher = bluetooth.watch();
    const auto note = [&](const Device& device) { seen[device.name] = device; };
    QObject::connect(watcher.get(), &DeviceWatcher::added, note);
    QObject::connect(watcher.get(), &DeviceWatcher::updated, note);
    // Removal reports only the id while the map is keyed by name, so the entry is searched for by
    // its value.
    QObject::connect(watcher.get(), &DeviceWatcher::removed,
                     [&](const QString& id) { seen.removeIf([&](auto entry) { return entry.value().id == id; }); });
    QObject::connect(watcher.get(), &DeviceWatcher::enumerationCompleted, [&] { completed = true; });
    QObject::connect(watcher.get(), &DeviceWatcher::stopped, [&](bool byItself) { aborted = byItself; });
    ASSERT_TRUE(eventually([&] { return completed; }));
    EXPECT_TRUE(isCalled("StartDiscovery"));
    EXPECT_THAT(seen["Headset"].categories, ElementsAre("Audio.Headset"));
    EXPECT_THAT(seen["Speaker"].categories, ElementsAre("Audio.Speaker"));
    EXPECT_TRUE(seen["Keyboard"].categories.isEmpty());

    // A copy, because the entry leaves the map when the device is unpaired, and the id is needed
    // once more after that.
    const QString headset = seen["Headset"].id;
    EXPECT_EQ(resultOf(bluetooth.pair(seen["Speaker"].id, {})), Bluetooth::Pairing::AuthenticationFailure);
    EXPECT_EQ(resultOf(bluetooth.pair(headset, {})), Bluetooth::Pairing::Paired);
    // The new state comes as an update signal, separately from the answer to pair(), so it has to
    // be awaited.
    EXPECT_TRUE(eventually([&] { return seen["Headset"].paired && seen["Headset"].connected; }));
    EXPECT_EQ(resultOf(bluetooth.unpair(headset)), Bluetooth::Unpairing::Unpaired);
    EXPECT_TRUE(eventually([&] { return !seen.contains("Headset"); }));
    // The device is gone by now. Asking again gives an answer of its own, not a failure.
    EXPECT_EQ(resultOf(bluetooth.unpair(headset)), Bluetooth::Unpairing::AlreadyUnpaired);

    EXPECT_EQ(resultOf(bluetooth.switchRadio(false)), RadioSwitch::Allowed);
    EXPECT_EQ(resultOf(bluetooth.radioState()), RadioState::Off);
    // Switching the radio off ends the discovery, and the watcher reports that it stopped by
    // itself.
    EXPECT_TRUE(eventually([&] { return aborted == true; }));
}

TEST_F(LinuxDevice, TheZoneAndTheTimeAreSetThroughTimedated)
{
    startWith("timedated");
    Calendar& calendar = unit->calendar();
    // Whether the zone can be changed is known only some time after the unit starts.
    ASSERT_TRUE(eventually([&] { return calendar.canChangeTimeZone(); }));
    EXPECT_EQ(calendar.timeZone(), "Europe/Paris");
    EXPECT_TRUE(calendar.setTimeZone("Asia/Tokyo"));
    EXPECT_TRUE(isCalled("SetTimezone \"Asia/Tokyo\""));
    EXPECT_EQ(calendar.localTime().offsetFromUtc(), 9 * 3600);
    EXPECT_FALSE(calendar.setTimeZone("Nowhere/Land"));
    EXPECT_TRUE(calendar.setDateTime(QDateTime::fromSecsSinceEpoch(1'700'000'000)));
    // timedated takes microseconds, so 1'700'000'000 s gains six zeros. False marks the time as
    // absolute, not relative.
    EXPECT_TRUE(isCalled("SetTime 1700000000000000 False"));
}

TEST_F(LinuxDevice, AServiceThatHangsIsGivenUp)
{
    startWith("timedated");
    ::kill(static_cast<pid_t>(service.processId()), SIGSTOP);
    // The stopped process keeps its name on the bus but never replies, so only a time limit can
    // end this call.
    EXPECT_FALSE(unit->calendar().setTimeZone("Asia/Tokyo"));
    EXPECT_TRUE(log.contains("failed SetTimezone"));
}

TEST_F(LinuxDevice, AShutDownReachesLogindUnlessItIsCancelledAndOnlySuspendsTheProgram)
{
    startWith("logind");
    bool down = false;
    bool ended = false;
    QObject::connect(&unit->power(), &Power::suspending, [&] { down = true; });
    QObject::connect(&unit->power(), &Power::goingDown, [&] { ended = true; });
    unit->power().restart(10s);
    // Cancelled one second before the restart is due. The next nine seconds pass that moment, 18 s
    // against 10 s, so a timer still running would show up as a Reboot call.
    clock.advance(9s);
    unit->power().cancelShutdown();
    clock.advance(9s);
    unit->power().keepDisplayOn(true);
    EXPECT_TRUE(isCalled("Inhibit \"idle\""));
    unit->power().shutDown(100ms);
    EXPECT_TRUE(eventually([&] { return down; }));
    EXPECT_TRUE(calls().contains("PowerOff False"));
    // Looked at only after the shutdown has gone through, when a restart that was not cancelled
    // would already be in the record.
    EXPECT_FALSE(calls().contains("Reboot"));
    EXPECT_FALSE(ended) << "the system ends the program when it goes down";
}

TEST_F(LinuxDevice, ASleepIsAnnouncedAndTheNextOneIsDelayedAgain)
{
    startWith("logind");
    QStringList events;
    QObject::connect(&unit->power(), &Power::suspending, [&] { events << "suspending"; });
    QObject::connect(&unit->power(), &Power::resumed, [&] { events << "resumed"; });
    unit->power().restart(0ms);
    // A logind delay lock is given up by closing its descriptor, which lets the sleep go on. A
    // second lock must therefore be taken afterwards, or the next sleep would come unannounced.
    EXPECT_TRUE(eventually([&] { return calls().count("Inhibit \"sleep:shutdown\"") == 2; }));
    EXPECT_THAT(events, ElementsAre("suspending", "resumed"));
}

// The parameter tells whether a bus runs: with true it runs but offers no service, with false
// there is nothing to connect to.
class WithoutServices : public LinuxDevice, public testing::WithParamInterface<bool> {};

TEST_P(WithoutServices, EveryRequestFailsAndNoneHangs)
{
    int complaints = 0;
    const Base::LogTarget counter([&](const Base::LogEvent& event) {
        complaints += event.message.find("NetworkManager failed") != std::string::npos;
    });
    if (GetParam())
        startBus();
    startUnit();
    EXPECT_EQ(resultOf(unit->wifi().radioState()), RadioState::Error);
    EXPECT_TRUE(resultOf(unit->wifi().scan()).error);
    EXPECT_TRUE(resultOf(unit->wifi().join({})).error);
    // Three Wi-Fi requests have failed by now, yet the log must hold a single complaint about
    // NetworkManager.
    EXPECT_EQ(complaints, 1);
    EXPECT_EQ(resultOf(unit->wifi().switchRadio(true)), RadioSwitch::Unanswered);
    EXPECT_TRUE(unit->network().profiles().empty());
    EXPECT_EQ(resultOf(unit->bluetooth().radioState()), RadioState::Error);
    EXPECT_EQ(resultOf(unit->bluetooth().pair("/org/bluez/hci0/dev", {})), Bluetooth::Pairing::Failed);
    EXPECT_FALSE(unit->calendar().canChangeTimeZone());
    EXPECT_FALSE(unit->calendar().setTimeZone("Asia/Tokyo"));
    EXPECT_FALSE(unit->pins().isAvailable());
    EXPECT_FALSE(unit->display().setBrightness(0.5));
    EXPECT_FALSE(resultOf(unit->updateTool().installedPackages()));

    bool resumed = false;
    QObject::connect(&unit->power(), &Power::resumed, [&] { resumed = true; });
    unit->power().shutDown(100ms);
    // The shutdown cannot happen without logind, so the program must be told to carry on instead
    // of staying suspended.
    EXPECT_TRUE(eventually([&] { return resumed; }));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutABus, WithoutServices, testing::Bool());

} // namespace
