/*
 * Exercises the Wi-Fi, Bluetooth and casting side of the system options against a simulated unit
 * whose radios are steered through settings keys. A test writes the keys, calls start(), then
 * moves a hand-driven clock or awaits a task, and reads back status texts, lists and flags. The
 * spans of time are part of each check, because several tests act while a scan, a join or a watch
 * is still under way. The last part leaves the options out and drives the Bluetooth service alone
 * through a scripted radio, to settle which of two overlapping readings counts.
 */
#include "StoreFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Radios : StoreFixture {
    // Each call overwrites the one key, so devices that are to be away together must be named in
    // the same call, separated by commas.
    void putOutOfRange(const QString& names) { unit.settings().set("radios/out_of_range", names); }

    // Throws when the name is not listed, so a test ends with a clear failure and never goes on
    // with a null entry.
    WiFiNetworkDisplay::Ptr network(const QString& ssid)
    {
        const auto found = std::ranges::find(system.Networks(), ssid, &WiFiNetworkDisplay::Ssid);
        // The iterator is compared with the end() of a second Networks() call, which is valid only
        // while both calls hand out the same container.
        return found == system.Networks().end() ? throw std::runtime_error("not listed") : *found;
    }

    bool join(const WiFiNetworkDisplay::Ptr& entry, bool pushButton = false)
    {
        return await(system.DoWifiConnect(entry, pushButton), 5s);
    }

    // Takes any list of pointers whose targets have a Name(), so it serves Bluetooth devices and
    // receivers alike. The order is kept, so ElementsAre checks the order of the list too.
    static std::vector<QString> namesOf(const auto& entries)
    {
        std::vector<QString> names;
        for (const auto& entry : entries)
            names.push_back(entry->Name());
        return names;
    }

    // Starts the options itself and leaves the receiver watch running. The second entry is "Hangar
    // Projector"; "Training Room TV" comes before it.
    CastingDisplay::Ptr findReceiver()
    {
        start();
        system.StartRemoteDisplayWatcher();
        clock.advance(1s);
        return system.MiraDevices().at(1);
    }

    // Asks the unit and not the options, so it still answers after an options object has been
    // destroyed.
    bool displayIsKeptOn() { return unit.outputs().value("keep_display_on") == "true"; }
};

TEST_F(Radios, TheStatusTellsWhatIsFitted)
{
    EXPECT_EQ(system.WifiStatus(), "Not initialized");
    // Only the first row names std::pair: that settles the element type, and the bare braces of
    // the others are converted to it.
    for (const auto& [fitted, status] : {std::pair{"missing", "Not found"},
                                         {"disabled", "Disabled"},
                                         {"failing", "Error"},
                                         {"odd", "Status Unknown"}}) {
        unit.settings().set("radios/wifi", fitted);
        unit.settings().set("radios/bluetooth", fitted);
        start();
        EXPECT_EQ(system.WifiStatus(), status);
        EXPECT_EQ(system.BluetoothStatus(), status);
        // A radio in an unknown state counts as none at all, just like a missing one.
        EXPECT_TRUE(system.NoWifi() && system.NoBluetooth() && !system.CanMira());
        // Without a usable Bluetooth radio the summary stops after the volume; with one it goes on
        // with "Bluetooth Enabled" and the number paired.
        EXPECT_EQ(system.AudioSummary(), "Volume 75%");
        EXPECT_EQ(system.NetworkSummary(), "Wired, 127.0.0.1");
    }

    unit.settings().set("radios/wifi", "locked");
    start();
    await(system.ChangeWifi(false), 1s);
    EXPECT_EQ(system.WifiInfo(), "Wifi radio not allowed to change");
    // The refused switch leaves Wi-Fi enabled, yet NoWifi() is true as well: the two are not
    // opposites.
    EXPECT_TRUE(system.NoWifi() && system.WifiEnabled());
}

TEST_F(Radios, AWrongKeyIsRefusedAndTheRightOneJoins)
{
    // With the cable in, the unit reports a wired network, as in the test above. It is out here so
    // that NetworkConnected() depends on Wi-Fi alone.
    unit.settings().set("network/cable", "false");
    start();
    await(system.ScanWifi(), 2s);
    const WiFiNetworkDisplay::Ptr workshop = network("Workshop");
    EXPECT_TRUE(workshop->NetworkKeyInfoVisibility());
    EXPECT_EQ(workshop->SecuritySettings(), "Authentication: WpaPsk; Encryption: Tkip");

    workshop->Password = "guess";
    EXPECT_FALSE(join(workshop));
    EXPECT_EQ(system.WifiInfo(), "Could not connect to Workshop. Error: InvalidCredential");
    // A refused attempt must also clear IsConnecting, or the entry would look busy for good.
    EXPECT_FALSE(system.NetworkConnected() || workshop->IsConnecting);

    workshop->Password = "liftoff42";
    EXPECT_TRUE(join(workshop));
    EXPECT_EQ(system.Network(), "Workshop, 127.0.0.1");
    // Compares pointers: joining moves the very entry that was joined to the front and does not
    // put a new one there.
    EXPECT_EQ(system.Networks().front(), workshop);
    EXPECT_EQ(workshop->ConnectivityLevel(), "Internet Access");

    await(system.ScanWifi(), 2s);
    // Looks at the name and not at the pointer, since a new scan may replace the entries. The
    // connection has to carry over to whichever entry is listed now.
    EXPECT_TRUE(system.Networks().front()->IsConnected && system.Networks().front()->Ssid() == "Workshop");
    EXPECT_EQ(network("Visitors")->ConnectivityLevel(), "Not Connected");

    await(system.ChangeWifi(false), 1s);
    EXPECT_THAT(system.Networks(), IsEmpty());
    EXPECT_FALSE(system.NetworkConnected());
}

TEST_F(Radios, AScanWithTheRadioOffSaysThatItIsOffAndListsNothing)
{
    start();
    await(system.ChangeWifi(false), 1s);
    await(system.ScanWifi(), 2s);
    EXPECT_EQ(system.WifiInfo(), "Powered Off");
    EXPECT_THAT(system.Networks(), IsEmpty());
}

TEST_F(Radios, AScanUnderWayWhenTheRadioGoesOffHasNothingMoreToSay)
{
    start();
    // The scan is begun but not awaited, and its task is kept so that the test can ask later
    // whether it has ended.
    const QCoro::Task<> scan = system.ScanWifi();
    await(system.ChangeWifi(false), 1s);
    EXPECT_EQ(system.WifiInfo(), "Powered Off");
    // Gives the scan the time to end after the radio has gone off. Its late result must neither
    // replace the text nor fill the list.
    clock.advance(2s);
    ASSERT_TRUE(scan.isReady());
    EXPECT_EQ(system.WifiInfo(), "Powered Off");
    EXPECT_THAT(system.Networks(), IsEmpty());
}

TEST_F(Radios, EachKindOfNetworkGetsItsOwnKindOfCredential)
{
    start();
    await(system.ScanWifi(), 2s);
    const WiFiNetworkDisplay::Ptr open = network("Visitors");
    // An open network takes no key, so a password left in the entry must not spoil the join.
    open->Password = "not wanted";
    EXPECT_TRUE(join(open));
    EXPECT_TRUE(std::filesystem::exists(*files.AssetsFolder() / open->WiFiImage().toStdString()));

    const WiFiNetworkDisplay::Ptr office = network("Quality Office");
    office->UserName = "inspector";
    office->Password = "eddycurrent";
    EXPECT_FALSE(join(office));
    // Name and password were already filled in for the refused attempt, so this flag alone makes
    // the difference.
    office->UsePassword = true;
    EXPECT_TRUE(join(office));
    EXPECT_FALSE(open->IsConnected) << "one radio is on one network";

    // No key is set on either entry: by push button "Workshop" lets the unit in and "Hangar 3"
    // does not.
    EXPECT_FALSE(join(network("Hangar 3"), true));
    EXPECT_TRUE(join(network("Workshop"), true));
}

TEST_F(Radios, AnAttemptOutlivesTheScanThatDropsItsEntry)
{
    start();
    await(system.ScanWifi(), 2s);
    // The test keeps no pointer to the entry. Once the next scan has rebuilt the list, the attempt
    // itself must keep the entry alive.
    QCoro::Task<bool> attempt = system.DoWifiConnect(network("Visitors"), false);
    await(system.ScanWifi(), 2s);
    EXPECT_TRUE(await(std::move(attempt), 2s));
    // Still four: the joined network must not be listed a second time beside the entry from the
    // new scan.
    EXPECT_EQ(system.Networks().size(), 4U);
    EXPECT_EQ(system.Networks().front()->Ssid(), "Visitors");
}

TEST_F(Radios, WorkThatOutlivesTheOptionsEndsHarmlessly)
{
    // A separate options object on the same unit, held by pointer so that it can be destroyed in
    // the middle of its work.
    auto doomed = std::make_unique<SystemOptions>(unit, files, host);
    await(doomed->InitAsync(false, false), 1s);
    doomed->StartRemoteDisplayWatcher();
    clock.advance(1s);
    std::vector<QCoro::Task<>> pending;
    pending.push_back(doomed->Pair(doomed->BlueDevices().at(0)));
    pending.push_back(doomed->StartCasting(doomed->MiraDevices().at(0)));
    pending.push_back(doomed->ScanWifi());
    pending.push_back(doomed->ChangeBluetooth(false));
    QCoro::Task<bool> attempt = doomed->DoWifiConnect(doomed->Networks().at(3), false);

    // Destroys the options with five operations under way. As the clock moves on, each must end
    // without touching the object: the four plain tasks become ready, the join answers false, and
    // the display is no longer kept on.
    doomed.reset();
    clock.advance(5s);
    EXPECT_TRUE(std::ranges::all_of(pending, [](const auto& task) { return task.isReady(); }));
    EXPECT_FALSE(await(std::move(attempt)));
    EXPECT_FALSE(displayIsKeptOn());
}

TEST_F(Radios, OnlyAudioDevicesAreListedAndTheyPairAndUnpair)
{
    start();
    // Lets the look at start-up end first, so that the watch started next is the one that reports.
    clock.advance(2s);
    system.StartBluetoothWatcher();
    clock.advance(2s);
    EXPECT_THAT(namesOf(system.BlueDevices()), ElementsAre("Ear Defender Headset", "Bench Speaker"));
    EXPECT_EQ(system.BluetoothInfo(), "2 devices found. Search completed. Watching for updates...");

    const DeviceInformationDisplay::Ptr headset = system.BlueDevices()[0];
    const DeviceInformationDisplay::Ptr speaker = system.BlueDevices()[1];
    await(system.Pair(headset), 5s);
    await(system.Pair(speaker), 5s); // It refuses the first, unprotected attempt.
    EXPECT_EQ(system.NumPaired(), 2);
    clock.advance(1s);
    EXPECT_EQ(system.AudioSummary(), "Volume 75%, Bluetooth Enabled, 2 paired");

    await(system.UnPair(headset), 5s);
    // Both are away now, but they fare differently: the unpaired headset leaves the list, while
    // the paired speaker stays as a stale pairing. NumPaired() leaves stale ones out, so it falls
    // from 2 to 0.
    putOutOfRange("Ear Defender Headset, Bench Speaker");
    clock.advance(1s);
    EXPECT_THAT(namesOf(system.BlueDevices()), ElementsAre("Bench Speaker"));
    EXPECT_TRUE(speaker->StalePair());
    EXPECT_EQ(system.NumPaired(), 0);
    await(system.Pair(speaker), 5s);
    EXPECT_EQ(system.BluetoothInfo(), "Pairing not finished - AuthenticationTimeout");
}

TEST_F(Radios, TheFirstBluetoothWatchEndsByItselfAndAStoppedOneSparesItsSuccessor)
{
    start();
    clock.advance(2s);
    putOutOfRange("Bench Speaker");
    clock.advance(2s);
    // The speaker is out of range but still listed, which shows that the watch begun at start-up
    // has ended and no longer follows changes.
    EXPECT_EQ(system.BlueDevices().size(), 2U);

    system.StartBluetoothWatcher();
    // Stops a watch and starts the next with no time between them. The end of the stopped one may
    // arrive late and must not be taken for the end of its successor.
    system.StopBluetoothWatcher();
    system.StartBluetoothWatcher();
    clock.advance(2s);
    const LogCapture log;
    // A start during a running watch is only logged, and the running watch and its list stay as
    // they are.
    system.StartBluetoothWatcher();
    EXPECT_TRUE(log.contains("watcher already running"));
    EXPECT_EQ(system.BlueDevices().size(), 1U);

    unit.settings().set("radios/bluetooth", "disabled");
    clock.advance(1s);
    // Losing the radio ends the watch but keeps the device found so far in the count.
    EXPECT_EQ(system.BluetoothInfo(), "1 devices found. Watcher aborted.");
}

TEST_F(Radios, AWatchAskedForDuringTheLookAtStartUpGoesOnWatching)
{
    start();
    // Asked for while the look at start-up is still running. That look must turn into a lasting
    // watch, so the speaker's leaving is noticed after the first two seconds.
    system.StartBluetoothWatcher();
    clock.advance(2s);
    putOutOfRange("Bench Speaker");
    clock.advance(2s);
    EXPECT_THAT(namesOf(system.BlueDevices()), ElementsAre("Ear Defender Headset"));
}

TEST_F(Radios, APairingShowsOnTheDeviceWhenNoWatcherReportsIt)
{
    start();
    clock.advance(2s); // The look at start-up has ended by itself.
    const DeviceInformationDisplay::Ptr headset = system.BlueDevices().at(0);
    await(system.Pair(headset), 5s);
    // No watch is running to bring the news, so Pair() and UnPair() must update this same device
    // object themselves.
    EXPECT_TRUE(headset->IsPaired());
    EXPECT_EQ(system.NumPaired(), 1);

    await(system.UnPair(headset), 5s);
    EXPECT_TRUE(headset->CanPair());
    EXPECT_EQ(system.NumPaired(), 0);
}

TEST_F(Radios, CastingKeepsOneReceiverAndTheDisplayOnUntilItEnds)
{
    const CastingDisplay::Ptr projector = findReceiver();
    // The returned task is dropped, and the casting has to go on without it.
    system.StartCasting(projector);
    clock.advance(500ms);
    // IsConnected has three values, and it is empty while the attempt is under way. The other
    // receiver leaves the list for that time.
    EXPECT_EQ(projector->IsConnected, std::nullopt);
    EXPECT_THAT(system.MiraDevices(), ElementsAre(projector));
    clock.advance(2s);
    EXPECT_EQ(system.MiraStatus(), "Connected to Hangar Projector");
    // The comparison with true is needed: an optional that holds false would itself count as true.
    EXPECT_TRUE(projector->IsConnected == true && displayIsKeptOn());

    await(system.StopCasting(projector), 2s);
    clock.advance(1s);
    EXPECT_EQ(system.MiraStatus(), "No Remote Display");
    EXPECT_FALSE(displayIsKeptOn());
    EXPECT_THAT(namesOf(system.MiraDevices()), ElementsAre("Training Room TV", "Hangar Projector"));
}

TEST_F(Radios, AReceiverThatDoesNotAnswerLeavesTheDisplayFree)
{
    const CastingDisplay::Ptr projector = findReceiver();
    std::set<QString> told;
    // Context of the connection below. Declared after the set, it is destroyed first, which cuts
    // the connection before the set it fills is gone.
    const QObject listener;
    // Collects each text as it is announced, since the error may have been replaced by the time
    // the clock stops.
    QObject::connect(&system, &SystemOptions::changed, &listener, [&] { told.insert(system.MiraInfo()); });
    system.StartCasting(projector);
    putOutOfRange("Hangar Projector");
    clock.advance(3s);
    EXPECT_TRUE(told.contains("Casting Error: The receiver did not respond"));
    EXPECT_TRUE(projector->IsNotConnected() && !displayIsKeptOn());
}

TEST_F(Radios, ACastingWatchCannotStartUntilTheLastHasStopped)
{
    findReceiver();
    system.StopRemoteDisplayWatcher();
    // Comes too early, while the stopped watch is still winding down, so it has no effect and is
    // not made up for later. The caller has to start again, as done below.
    system.StartRemoteDisplayWatcher();
    clock.advance(1s);
    EXPECT_THAT(system.MiraDevices(), IsEmpty());
    system.StartRemoteDisplayWatcher();
    clock.advance(1s);
    EXPECT_EQ(system.MiraDevices().size(), 2U);
}

TEST_F(Radios, SwitchingWifiOffEndsTheCasting)
{
    await(system.StartCasting(findReceiver()), 2s);
    await(system.ChangeWifi(false), 2s);
    clock.advance(2s);
    EXPECT_EQ(system.MiraInfo(), "No Miracast without Wifi");
    EXPECT_EQ(system.MiraStatus(), "");
    EXPECT_THAT(system.MiraDevices(), IsEmpty());
    // CanMira() stays true with Wi-Fi merely switched off, unlike with a missing or disabled radio
    // in the first test.
    EXPECT_TRUE(system.CanMira() && !displayIsKeptOn());
}

/// A Bluetooth radio whose service takes as long to answer each reading as the test says.
class SlowRadio : public Platform::Bluetooth {
public:
    struct Answer {
        std::chrono::milliseconds after;
        Platform::RadioState state;
    };

    explicit SlowRadio(Platform::Clock& clock) : clock(clock) {}

    std::deque<Answer> answers; ///< Of the next readings. Once they have been given, it answers at once that it is on.
    int readings = 0;

    QCoro::Task<Platform::RadioState> radioState() override
    {
        // Counted when asked and not when answered, so readings still under way are included.
        ++readings;
        // A copy, because the entry is removed from the queue before the wait below has ended.
        const Answer answer = answers.empty() ? Answer{0ms, Platform::RadioState::On} : answers.front();
        if (!answers.empty())
            answers.pop_front();
        const bool elapsed = co_await clock.delay(answer.after, &owner);
        // A wait that is cut short gives no reading, which is answered as an error.
        co_return elapsed ? answer.state : Platform::RadioState::Error;
    }
    // The test asks the service for readings alone, so the remaining operations just fail or give
    // nothing.
    QCoro::Task<Platform::RadioSwitch> switchRadio(bool) override { co_return Platform::RadioSwitch::Unanswered; }
    std::unique_ptr<Platform::DeviceWatcher> watch() override { return nullptr; }
    QCoro::Task<Pairing> pair(QString, Protection) override { co_return Pairing::Failed; }
    QCoro::Task<Unpairing> unpair(QString) override { co_return Unpairing::Failed; }

private:
    Platform::Clock& clock;
    QObject owner;
};

struct TwoReadings {
    const char* name;
    SlowRadio::Answer older;
    SlowRadio::Answer newer;
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes. It must stay in the namespace of TwoReadings.
void PrintTo(const TwoReadings& readings, std::ostream* out)
{
    *out << readings.name;
}

class RadioReadings : public testing::TestWithParam<TwoReadings> {};

TEST_P(RadioReadings, TheNewestReadingsAnswerStandsAndARadioInErrorIsReadAgain)
{
    using enum Platform::RadioState;
    // Clock, radio and service are declared in this order because each uses the ones before it and
    // so must be destroyed before them.
    Platform::SteppedClock clock;
    SlowRadio radio(clock);
    BluetoothService service(radio, clock);
    radio.answers = {GetParam().older, GetParam().newer};
    const QCoro::Task<bool> older = service.readRadio();
    clock.advance(10ms);
    const QCoro::Task<bool> newer = service.readRadio();
    // In the first row the older reading is asked at 0 ms and answers On at 2000 ms, while the
    // newer is asked at 10 ms and answers Error at 1010 ms. Both have ended by 3010 ms, and the
    // later arrival of On must not replace Error.
    clock.advance(3s);
    ASSERT_TRUE(older.isReady() && newer.isReady());
    EXPECT_EQ(service.status(), QString(GetParam().newer.state == On ? "Enabled" : "Error"));

    clock.advance(6s);
    EXPECT_EQ(service.status(), QString("Enabled"));
    // After an error the service reads once more by itself. The queue is empty by then, so the
    // radio answers On at once: three readings. An older error that was overtaken by On must not
    // cause another, so that row stays at two.
    EXPECT_EQ(radio.readings, GetParam().newer.state == On ? 2 : 3);
}

// The third row has the answers arrive as asked, so that simply keeping the first answer would
// fail too. The names become part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Radios, RadioReadings,
                         testing::Values(TwoReadings{"AnOlderOnAnsweredAfterANewerError",
                                                     {2s, Platform::RadioState::On},
                                                     {1s, Platform::RadioState::Error}},
                                         TwoReadings{"AnOlderErrorAnsweredAfterANewerOn",
                                                     {2s, Platform::RadioState::Error},
                                                     {1s, Platform::RadioState::On}},
                                         TwoReadings{"AnswersInTheirOrder",
                                                     {1s, Platform::RadioState::On},
                                                     {2s, Platform::RadioState::Error}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
