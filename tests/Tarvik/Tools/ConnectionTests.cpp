/*
 * Drives the Wi-Fi, wired, audio and casting pages as an operator would, against the `system` that
 * the fixture brings up. A test opens a page, chooses rows by label, types on the key panel and
 * lets time run. What it then checks is the text of the rows, which names the next action:
 * "Disconnect" stands on a connected network, "Unpair" on a paired device.
 */
#include "ToolsTest.h"

namespace {

struct Connections : ToolsTest {
    Connections()
    {
        await(system.InitAsync(true, false), 5s);
        runFor(5s);
    }

    // Wi-Fi has to be on before the page opens, and the closing two seconds give the networks time
    // to be listed before a test picks one by name.
    void openNetworks()
    {
        await(system.ChangeWifi(true), 5s);
        open(Kind::Connectivity);
        selectRows({"Network:"});
        runFor(2s);
    }

    // Choosing the row brings a `KeyPanel` to the front of the page; its `Enter` is what hands the
    // typed text back to the row.
    void type(const QString& label, const QString& text)
    {
        selectRows({label});
        typeOnPad(page, text);
        emit inFront<KeyPanel>(page).Enter();
    }

    void join(const QString& label = "Connect")
    {
        selectRows({label});
        runFor(5s);
    }
};

} // namespace

TEST_F(Connections, AStaticAddressProposesItsGatewayAndApplyWritesBoth)
{
    open(Kind::Network);
    selectRows({"Wired IPv4 Settings"});
    EXPECT_THAT(rowLabels(page), Not(Contains("Apply")));
    type("IP Address", "10.1.2.3");
    EXPECT_EQ(row("Gateway").value, "10.1.2.1");
    picture("ipv4");
    goTo("Apply");
    screen->select();
    EXPECT_TRUE(contentOf(places().local / "networking.txt").contains("10.1.2.3|255.255.255.0|10.1.2.1"));
    EXPECT_EQ(front().title(), "Network");
}

TEST_F(Connections, DhcpNeedsNoAddress)
{
    open(Kind::Network);
    selectRows({"Wired IPv4 Settings", "IP Address Provision", "DHCP"});
    EXPECT_THAT(rowLabels(page), ElementsAre("IP Address Provision", "Apply"));
}

TEST_F(Connections, AWrongKeyIsRefusedAndTheRightOneConnects)
{
    const LogCapture log;
    openNetworks();
    selectRows({"Hangar 3"});
    type("Security Key", "guess");
    join();
    EXPECT_TRUE(texts().contains("Could not connect to Hangar 3"));
    picture("wifi-refused");

    type("Security Key", "eddycurrent");
    join();
    EXPECT_EQ(row("Hangar 3").value, "Disconnect");
    // The key that worked must not have been logged; `log` was set up first so that it covers both
    // attempts.
    EXPECT_FALSE(log.contains("eddycurrent"));
    picture("network");

    selectRows({"Hangar 3"});
    runFor(2s);
    EXPECT_EQ(row("Hangar 3").value, "Connect");
}

TEST_F(Connections, AnEnterpriseNetworkTakesAUserName)
{
    openNetworks();
    selectRows({"Quality Office", "Network Requires Password", "Username and Password Required"});
    EXPECT_THAT(rowLabels(page), Not(Contains("WPS Push Button Connect")));
    type("User Name", "inspector");
    type("Password", "eddycurrent");
    join();
    EXPECT_EQ(row("Quality Office").value, "Disconnect");
}

TEST_F(Connections, ThePushButtonNeedsNoKey)
{
    openNetworks();
    selectRows({"Workshop"});
    join("WPS");
    EXPECT_EQ(row("Workshop").value, "Disconnect");
}

TEST_F(Connections, AnAudioDevicePairsAndUnpairs)
{
    open(Kind::Audio);
    selectRows({"Bluetooth Radio", "Bluetooth Radio Enabled"});
    runFor(5s);
    ASSERT_TRUE(system.BluetoothEnabled());
    // The device is found by its "Pair" value, not by a fixed name. Its label is copied before
    // joining, because the rows may change under the iterator.
    const auto device = std::ranges::find(list().rows(), "Pair", &Row::value);
    ASSERT_NE(device, list().rows().end());
    const QString name = device->label;
    join(name);
    EXPECT_EQ(row(name).value, "Unpair");
    picture("audio");
    join(name);
    EXPECT_EQ(row(name).value, "Pair");
}

TEST_F(Connections, CastingStartsAndStops)
{
    await(system.ChangeWifi(true), 5s);
    open(Kind::RemoteDisplay);
    runFor(5s);
    const QString name = highlightedLabel(page);
    ASSERT_FALSE(name.isEmpty());
    join(name);
    EXPECT_EQ(row(name).value, "Disconnect");
    picture("casting");
    join(name);
    EXPECT_EQ(row(name).value, "Connect");
}
