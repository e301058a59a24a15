/*
 * Runs the unit's file server against a TestPc that plays a named scenario from the other side.
 * The fixture gives the unit an address of its own and then switches serving on. A test waits with
 * says() for the scenario to reach a point, acts on the unit, and lets succeeds() give the
 * scenario's own verdict. What the unit knows of the connection is read from its network summary.
 */
#include "PcLink/Messaging/Network/Sockets.h"
#include "StoreFixture.h"
#include "support/Unit/TestPc.h"

#include <QImage>

namespace {

struct FileSharing : StoreFixture {
    FileSharing()
    {
        // The address has to be in place before the server is switched on, as that is when it
        // takes its port.
        TestPc::giveOwnAddress(*this);
        start();
        system.setServeFiles(true);
    }

    bool showsPcConnected() { return system.NetworkSummary().endsWith(", PC Connected"); }
};

TEST_F(FileSharing, APcFindsTheUnitBrowsesDownloadsAndUploads)
{
    ASSERT_TRUE(unit.calendar().setTimeZone("America/New_York"));
    TestPc pc(*this, "browse_and_transfer");
    ASSERT_TRUE(pc.says("browsing"));
    EXPECT_TRUE(showsPcConnected());
    EXPECT_TRUE(pc.succeeds());
    // New York is five hours behind UTC in winter: -5 * 60 = -300 minutes.
    EXPECT_TRUE(pc.says("offset -300"));
    // The unit notices the end of a connection a little later, so this is waited for, not checked
    // at once.
    EXPECT_TRUE(runUntil([&] { return !showsPcConnected(); }));
}

TEST_F(FileSharing, AScreenshotNeverReplacesAnUploadThatArrivedWhileItWasSaved)
{
    unit.settings().set("storage/free_bytes", "2000000000");
    QImage picture(48, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);

    // Keeps the saving from going ahead on its worker, so that the upload surely arrives in
    // between.
    HeldWorkers workers;
    QCoro::Task<QString> saving = files.SaveImageToFile(system, picture, "Tools", "", "menu");
    TestPc pc(*this, "upload_during_screenshot");
    ASSERT_TRUE(pc.says("uploaded"));
    // Must come before the wait below, which could not end with the workers held. The save then
    // finds menu.jpg taken and moves to menu (1).jpg.
    workers.release();
    EXPECT_EQ(await(std::move(saving)), "Saved screenshot as:\n\nTools/\nmenu (1).jpg");
    EXPECT_TRUE(pc.succeeds());
}

TEST_F(FileSharing, AnUploadLeavesAFileSavedUnderItsNameMeanwhileAndSaysWhereItWent)
{
    EXPECT_TRUE(TestPc(*this, "upload_over_a_save").succeeds());
}

TEST_F(FileSharing, HostileNamesAndSizesChangeNoFileAndHarmNoOtherConnection)
{
    EXPECT_TRUE(TestPc(*this, "hostile_names_and_sizes").succeeds());
}

TEST_F(FileSharing, FramesMayBeSplitJoinedOrNestedAndASilentCallerHoldsUpNobody)
{
    EXPECT_TRUE(TestPc(*this, "framing").succeeds());
}

TEST_F(FileSharing, ALivePcKeepsItsPortADeadOneLosesItAndNoIdentityLingers)
{
    TestPc pc(*this, "identities");
    ASSERT_TRUE(pc.says("browsing"));
    EXPECT_TRUE(showsPcConnected());
    EXPECT_TRUE(pc.succeeds());
    EXPECT_TRUE(runUntil([&] { return !showsPcConnected(); }));
}

TEST_F(FileSharing, APcThatStopsReadingIsDropped)
{
    TestPc pc(*this, "stops_reading");
    ASSERT_TRUE(pc.says("stalled"));
    // The connection has to go while the scenario is still at its stalled point, before its
    // verdict is asked for.
    EXPECT_TRUE(runUntil([&] { return !showsPcConnected(); }));
    EXPECT_TRUE(pc.succeeds());
}

TEST_F(FileSharing, CanBeSwitchedOffInTheMiddleOfATransferAndOnAgainAtOnce)
{
    TestPc pc(*this, "switched_off_in_transfer");
    ASSERT_TRUE(pc.says("transferring"));
    system.setServeFiles(false);
    // Checked without waiting: switching off drops the connection before the call returns.
    EXPECT_FALSE(showsPcConnected());
    system.setServeFiles(true);
    EXPECT_TRUE(pc.says("cut off"));
    EXPECT_TRUE(pc.succeeds());
}

TEST_F(FileSharing, APortThatIsTakenIsReportedAndTriedAgainAtTheNextUpdate)
{
    system.setServeFiles(false);
    // Takes the server's port while serving is off, so that switching it on has to fail.
    PcLink::TcpAcceptor squatter(PcLink::makeSocketContext(), {PcLink::IPAddress::Parse(ownLoopbackAddress()), 7734});
    const LogCapture log;
    system.setServeFiles(true);
    EXPECT_TRUE(log.contains("Failed to start FileServer"));

    squatter.Close();
    // Closing the socket alone does not start the server. This update makes the new attempt, and a
    // whole scenario then shows that it serves again.
    system.UpdateNetworkAndIP(true);
    EXPECT_TRUE(TestPc(*this, "framing").succeeds());
}

} // namespace
