/*
 * Checks that settings loaded from XML reach the unit's outputs, and that file serving follows the
 * switch, the cable and the port. One fixture writes a settings file into the cache, loads it into
 * started system options, and reads back getters, backlight and dimming file. The other puts a
 * recording service behind the same options and compares the string of starts and stops it leaves.
 * Dimming is followed by advancing the clock by hand.
 */
#include "StoreFixture.h"

#include <QKeyEvent>

#include <thread>

namespace {

struct SystemSettings : StoreFixture {
    // The attributes become the text of a single element, so a test picks the version and may
    // leave attributes out. The result is false when a value can't be read.
    bool load(const QByteArray& attributes)
    {
        writeFile(cache / "system_options.xml", "<SystemOptions " + attributes + "/>");
        return await(files.LoadSystem(system), 2s);
    }

    // Holds two counts of seconds: until the screen dims, and 300 more until it goes dark, so 30
    // gives "30 330". A timeout of 0 gives "0 0".
    QByteArray dimming() { return contentOf(places().local / "dim.txt"); }
};

TEST_F(SystemSettings, AnOldFileHasItsBrightnessRescaledAndFullVolume)
{
    start();
    EXPECT_EQ(dimming(), "300 600");
    EXPECT_TRUE(load(R"(version="1.6" buzzer_enabled="true" write_to_usb="False" brightness="160" seconds_to_dim="30"
                        wifi_enabled="True" bluetooth_enabled="False" serve_files="False")"));
    EXPECT_EQ(system.Brightness(), 100);
    // The backlight gets 0.008 for each step of brightness: 100 gives 0.8, and the default 50
    // gives 0.4.
    EXPECT_EQ(unit.outputs().value("backlight"), "0.8");
    EXPECT_EQ(system.Volume(), 100);
    EXPECT_EQ(dimming(), "30 330");
    EXPECT_EQ(system.WifiStatus(), "Enabled");
    EXPECT_EQ(system.BluetoothStatus(), "Powered Off");
}

TEST_F(SystemSettings, EachAttributeIsReadFromItsOwnVersionOn)
{
    for (int version = 11; version <= 18; ++version) {
        SCOPED_TRACE(version);
        start();
        ASSERT_TRUE(load("version=\"1." + QByteArray::number(version - 10) + R"(" buzzer_enabled="False" volume="20"
            write_to_usb="True" brightness="160" seconds_to_dim="0" wifi_enabled="True" bluetooth_enabled="True"
            serve_files="True" napi_active="True")"));
        EXPECT_TRUE(system.Volume() == 20 && !system.BuzzerEnabled());
        EXPECT_EQ(system.WriteToUsb(), version >= 12);
        // From 1.8 on the number is taken as it stands; 1.3 to 1.7 scale it by 100/160; older
        // versions keep the default 50.
        EXPECT_EQ(system.Brightness(), version >= 18 ? 160 : version >= 13 ? 100 : 50);
        EXPECT_EQ(dimming(), version >= 14 ? "0 0" : "300 600");
        // Below 1.5 both radios end up off, although start() left them on and the file says True.
        EXPECT_EQ(system.WifiEnabled(), version >= 15);
        EXPECT_EQ(system.BluetoothEnabled(), version >= 15);
        EXPECT_EQ(system.ServeFiles(), version >= 16);
        EXPECT_EQ(host.viewerAllowed, version >= 17);
    }
}

TEST_F(SystemSettings, TheFileHasItsAttributesInTheirOrder)
{
    start();
    ASSERT_TRUE(files.SaveSystem(system));
    EXPECT_THAT(
        contentOf(cache / "system_options.xml").toStdString(),
        testing::HasSubstr(R"(<SystemOptions version="1.8" bluetooth_enabled="True" buzzer_enabled="True" volume="75" )"
                           R"(wifi_enabled="True" serve_files="False" write_to_usb="False" brightness="50" )"
                           R"(seconds_to_dim="300" napi_active="False")"));
}

TEST_F(SystemSettings, ADamagedFileKeepsWhatCameBeforeTheDamageAndSwitchesTheRadiosOff)
{
    start();
    // "perhaps" is no boolean, so loading fails there. The volume stands before it and is kept;
    // the wifi_enabled after it has no effect.
    EXPECT_FALSE(load(R"(version="1.8" buzzer_enabled="True" volume="10" write_to_usb="perhaps" wifi_enabled="True")"));
    EXPECT_EQ(system.Volume(), 10) << "switching a radio must not bring back the defaults";
    EXPECT_FALSE(system.WifiEnabled() || system.BluetoothEnabled());
}

TEST_F(SystemSettings, AnIdleScreenDimsThenGoesDarkAndAKeyWakesIt)
{
    start();
    system.SetDimmingTimeout(30);
    clock.advance(29s);
    EXPECT_EQ(unit.outputs().value("backlight"), "0.4");
    // 31 idle seconds are past the 30 set, and the light falls to a fifth. The next step reaches
    // 331, past the second limit of 330.
    clock.advance(2s);
    EXPECT_EQ(unit.outputs().value("backlight"), "0.08");
    clock.advance(300s);
    EXPECT_EQ(unit.outputs().value("backlight"), "0");

    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, {});
    QCoreApplication::sendEvent(&system, &press);
    EXPECT_EQ(unit.outputs().value("backlight"), "0.4");
}

struct NetworkSwitch : StoreFixture {
    struct Service : FileService {
        explicit Service(NetworkSwitch& test) : test(test) {}
        void Activate() override
        {
            // Noted before the throw, so a failed attempt also shows up as a start.
            test.events += "start ";
            if (test.portBusy)
                throw std::runtime_error("address in use");
        }
        void Dispose() override { test.events += "stop "; }
        NetworkSwitch& test;
    };

    NetworkSwitch()
    {
        system.setFileServiceFactory([this] { return std::make_unique<Service>(*this); });
        start();
    }
    // The service writes to events when disposed of, and events is destroyed before the base's
    // system. Serving must therefore end here, while the string still exists.
    ~NetworkSwitch() override { system.setServeFiles(false); }

    void setCable(bool plugged)
    {
        unit.settings().set("network/cable", plugged ? "true" : "false");
        system.UpdateNetworkAndIP(true);
    }

    std::string events;
    bool portBusy = false;
};

TEST_F(NetworkSwitch, FilesAreServedExactlyWhileWantedAndConnected)
{
    EXPECT_EQ(system.NetworkSummary(), "Wired, 127.0.0.1, Wifi Enabled");
    EXPECT_EQ(system.NetworkGlyph(), NetworkGlyph::Wired);
    system.setServeFiles(true);
    system.UpdateNetworkAndIP(true);
    // The update after switching on finds the service running and doesn't start a second one.
    EXPECT_EQ(events, "start ");

    setCable(false);
    EXPECT_EQ(system.Network(), "No Network Connection");
    EXPECT_EQ(system.NetworkGlyph(), NetworkGlyph::Wifi);
    setCable(true);
    system.setServeFiles(false);
    // In turn: switched on, cable pulled, cable back, switched off.
    EXPECT_EQ(events, "start stop start stop ");
}

TEST_F(NetworkSwitch, ABusyPortIsTriedAgainAtTheNextUpdate)
{
    portBusy = true;
    system.setServeFiles(true);
    portBusy = false;
    system.UpdateNetworkAndIP(true);
    // The failed service is disposed of, but the wish to serve stays, so the next update makes a
    // new attempt.
    EXPECT_EQ(events, "start stop start ");
}

TEST_F(NetworkSwitch, AConnectedPcKeepsTheDisplayOnUntilTheServiceEnds)
{
    system.setServeFiles(true);
    // The report comes from another thread, joined at once so that the call is over before the
    // clock is advanced and the result checked.
    std::jthread([this] { system.setServingActive(true); }).join();
    clock.advance(0ms);
    EXPECT_EQ(system.NetworkSummary(), "Wired, 127.0.0.1, Wifi Enabled, PC Connected");
    EXPECT_EQ(system.NetworkGlyph(), NetworkGlyph::Serving);
    EXPECT_EQ(unit.outputs().value("keep_display_on"), "true");

    host.viewerConnected = true;
    system.setNapiActive(true);
    EXPECT_EQ(system.NetworkGlyph(), NetworkGlyph::RemoteViewer);
    EXPECT_EQ(system.NapiStatus(), "Desktop Connected");

    // Nobody reports the PC as gone; ending the service is enough to release the display.
    system.setServeFiles(false);
    clock.advance(0ms);
    EXPECT_EQ(unit.outputs().value("keep_display_on"), "false");
}

TEST_F(NetworkSwitch, TheCompanionAppliesTheWiredSetup)
{
    system.SetWiredNetworking(false, "192.168.1.20", "255.255.255.0", "192.168.1.1");
    EXPECT_EQ(contentOf(places().local / "networking.txt"), "static|Ethernet|192.168.1.20|255.255.255.0|192.168.1.1");
    clock.advance(1s);
    EXPECT_EQ(system.GetLocalIp(), "192.168.1.20");

    setCable(false);
    system.SetWiredNetworking(true, "", "", "");
    // The address fields stay in place when empty, hence the three trailing separators.
    EXPECT_EQ(contentOf(places().local / "networking.txt"), "dhcp|Ethernet|||");
}

} // namespace
