/*
 * Exercises software updates, the following of Windows Update checks, factory resets and card
 * wipes on a simulated unit. An update goes from unzipping through staging to the commit, and its
 * progress arrives as output text, which tests compare word for word. Long tasks advance with the
 * stepped clock, so tests can stop in the middle of one. Resets and wipes record their calls to
 * the host, which shows the order of their steps and that a refused one did not begin.
 */
#include "StoreFixture.h"

#include <sys/stat.h>
#include <zip.h>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

struct Updates : StoreFixture {
    Updates()
    {
        // The connection is tied to screen, so destroying screen ends it, just as closing the real
        // one would.
        QObject::connect(&system, &SystemOptions::Output, &*screen, [this](const QString& text) { output += text; });
    }

    /// Waits for the clock and for workers alternate here, so time is stepped for as long as it takes.
    void install(const fs::path& package) { install(package, Base::identityOf(package)); }
    // Takes the identity separately, so a test can pass one that no longer fits the package, or
    // none.
    void install(const fs::path& package, std::optional<Base::FileIdentity> chosen)
    {
        // The task is kept in a variable for as long as it runs, since its completion is polled
        // below.
        const QCoro::Task<> update = system.PerformSoftwareUpdate(package, chosen);
        ASSERT_TRUE(runUntil([&] {
            clock.advance(10ms);
            return update.isReady();
        }));
    }

    /// An archive of one harmless entry and the given one.
    fs::path packageWith(const std::string& entry, mode_t type = S_IFREG)
    {
        const fs::path file = root / "hostile.install";
        // Truncating lets one test build several packages in turn under the same name without
        // entries piling up.
        zip_t* const archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        // The buffers are read when the archive is closed. They are literals, so they live long
        // enough, and the final 0 tells libzip not to free them.
        zip_file_add(archive, "fine.cab", zip_source_buffer(archive, "fine", 4, 0), 0);
        const zip_int64_t index = zip_file_add(archive, entry.c_str(), zip_source_buffer(archive, "/etc", 4, 0), 0);
        // Unix keeps the file type and permissions in the upper 16 bits of the attributes. With
        // S_IFLNK the entry becomes a symbolic link, and its content /etc becomes the target.
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (type | 0644) << 16);
        EXPECT_EQ(zip_close(archive), 0);
        return file;
    }

    const fs::path sample = testSource("CoreTarvik/Store/sample.install");
    const fs::path extracted = places().temporary / "SwUpdate";
    const fs::path checkLog = places().local / "windowsupdate.log";
    QString output;
    // Optional, so that a test can destroy it early. Declared after output, it is destroyed first,
    // and no text can arrive once output is gone.
    std::optional<QObject> screen{std::in_place};
};

TEST_F(Updates, APackageIsStagedItemByItemAndCommitted)
{
    // Remains of an earlier update, one under a name that the package brings too and one that it
    // lacks. Neither may disturb the staging, and old does not appear among the staged items.
    writeFile(extracted / "Tarvik.cab", "left over");
    writeFile(extracted / "old/junk.cab", "left over");
    install(sample);

    EXPECT_EQ(output, "Un-zipping " + Utilities::toText(sample) +
                          ".\n"
                          "\nStaging update.\nStaging Drivers ... done\nStaging Tarvik.cab ... done\n"
                          "\nRestart will happen automatically when complete.\n\n"
                          "Installing Drivers\nInstalling Tarvik.cab\nThe update is committed.\n");
    EXPECT_EQ(contentOf(extracted / "Drivers/Acquisition.cab"), "Acquisition,MainOS,2.4.0.0\n");
    EXPECT_EQ(unit.outputs().value("power"), "restart");
}

TEST_F(Updates, ASecondUpdateWhileOneIsUnderWayChangesNothingOfIt)
{
    const QCoro::Task<> first = system.PerformSoftwareUpdate(sample, Base::identityOf(sample));
    // Stops the first update in the middle of staging, with its task unfinished.
    ASSERT_TRUE(runUntil([&] {
        clock.advance(10ms);
        return output.contains("Staging Drivers");
    }));
    EXPECT_TRUE(system.IsUpdating());
    const QString sofar = output;
    const QCoro::Task<> second = system.PerformSoftwareUpdate(sample, Base::identityOf(sample));
    // The second call returns finished at once, without the clock having moved.
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(output, sofar) << "said nothing";
    EXPECT_EQ(system.SoftwareUpdateTranscript(), sofar);

    ASSERT_TRUE(runUntil([&] {
        clock.advance(10ms);
        return first.isReady();
    }));
    // Counting the line shows that the first update neither started over nor staged anything
    // twice.
    EXPECT_EQ(output.count("Staging Tarvik.cab"), 1);
    EXPECT_TRUE(output.endsWith("Installing Drivers\nInstalling Tarvik.cab\nThe update is committed.\n"));
    EXPECT_EQ(system.SoftwareUpdateState(), Updater::State::Committed) << "until the restart installs it";
    EXPECT_EQ(contentOf(extracted / "Drivers/Acquisition.cab"), "Acquisition,MainOS,2.4.0.0\n");
}

TEST_F(Updates, AFailedUpdateEndsTheUpdateSoThatAnotherMayRun)
{
    // The simulated commit ends with this exit code, and anything but success has to free the
    // updater for another attempt.
    unit.settings().set("update/commit_exit_code", "5");
    install(sample);
    EXPECT_FALSE(system.IsUpdating());
    output.clear();
    unit.settings().set("update/commit_exit_code", "0");
    install(sample);
    EXPECT_TRUE(output.endsWith("The update is committed.\n"));
}

TEST_F(Updates, AFailedCommitIsTheLastWord)
{
    unit.settings().set("update/commit_exit_code", "5");
    install(sample);
    EXPECT_TRUE(output.contains("Restart will happen") && output.endsWith("Failed to install update\n"));
    // No restart may follow a failed commit, even though one was announced before.
    EXPECT_EQ(unit.outputs().value("power"), "on");
}

TEST_F(Updates, AHostileOrDamagedPackageWritesNothingAndRunsNoTool)
{
    const auto expectRefusal = [&](const fs::path& package) {
        output.clear();
        install(package);
        // The exact text also rules out staging, which would have added lines of its own.
        EXPECT_EQ(output, "Un-zipping " + Utilities::toText(package) + ".\nFailed to install update\n");
        // An entry such as ../x would land here beside SwUpdate, so the folder above the
        // extraction is checked as well.
        EXPECT_THAT(namesIn(places().temporary), ElementsAre("SwUpdate"));
        EXPECT_THAT(namesIn(extracted), IsEmpty());
    };
    // An unfinished file's name would be taken over by the extraction of the entry that it is named after.
    for (const std::string& entry : std::vector<std::string>{
             "../x", "a/../../x", "..\\x", "C:\\x", places().temporary / "x", "fine_TMP_.cab", "d/fine_tmp_"}) {
        SCOPED_TRACE(entry);
        expectRefusal(packageWith(entry));
    }
    // The name is harmless here; it is the entry's type that has to be refused.
    expectRefusal(packageWith("link", S_IFLNK));

    // The record that closes a zip archive takes 22 bytes, so cutting off 30 removes it and the
    // directory of entries cannot be found.
    writeFile(root / "cut.install", contentOf(sample).chopped(30));
    expectRefusal(root / "cut.install");
    // A local header takes 30 bytes and the name fine.cab another 8, so offset 38 is the first
    // byte of data. Changing it makes the entry's checksum fail.
    writeFile(root / "flipped.install",
              contentOf(packageWith("b.cab")).replace(30 + 8, 1, "!")); // Its first entry's first byte.
    expectRefusal(root / "flipped.install");
}

TEST_F(Updates, APackageThatIsNoLongerTheChosenOneIsNotInstalled)
{
    const fs::path package = root / "UPDATE.install";
    writeFile(package, contentOf(sample));
    // Taken while the first package is still in place, as it would be when the operator chooses
    // it.
    const std::optional<Base::FileIdentity> chosen = Base::identityOf(package);
    // Another drive's package of that name, put in the place of the first since it was chosen.
    fs::remove(package);
    writeFile(package, contentOf(packageWith("other.cab")));
    install(package, chosen);
    EXPECT_EQ(output, "Un-zipping " + Utilities::toText(package) +
                          ".\nThe package on the USB drive is no longer the one that was chosen.\n"
                          "Failed to install update\n");
    EXPECT_THAT(namesIn(extracted), IsEmpty());
    EXPECT_EQ(unit.outputs().value("power"), "on");

    output.clear();
    // Without an identity there is nothing to compare with, and the package is refused even though
    // it exists now.
    install(package, std::nullopt);
    EXPECT_TRUE(output.contains("no longer the one that was chosen")) << "gone when it was chosen";
}

TEST_F(Updates, ACheckIsFollowedToItsEndAndItsResultIsGivenOnceMore)
{
    // The first call starts the check and follows its log to the end, but returns an empty result.
    EXPECT_EQ(await(system.PerformWindowsUpdate(false), 10s), "");
    EXPECT_TRUE(output.startsWith("Waiting for Windows Update to start."));
    EXPECT_TRUE(output.endsWith("Please wait ...\nThere are no updates.\nWindows Update Check Complete\n"));
    EXPECT_EQ(output.count("Starting Windows Update Check"), 1);

    output.clear();
    const QByteArray log = contentOf(checkLog);
    // The second call finds the finished log, returns its result, repeats the log unchanged as
    // output and removes it, so that a later call would begin a new check.
    EXPECT_EQ(await(system.PerformWindowsUpdate(false)), "Complete");
    EXPECT_EQ(output, log);
    EXPECT_FALSE(fs::exists(checkLog) || fs::exists(places().local / "foo.txt"));
}

TEST_F(Updates, AnUnfinishedCheckIsFollowedUntilItsScreenCloses)
{
    // The last line is half written. Text is passed on by whole lines, so tw must wait until it
    // has become two; the carriage returns are dropped.
    writeFile(checkLog, "one\r\ntw");
    QCoro::Task<QString> following = system.PerformWindowsUpdate(false);
    writeFile(checkLog, "one\r\ntwo\r\n");
    // Twenty seconds is more than the ten allowed for a start, but a check that has begun is not
    // given up.
    clock.advance(20s);
    EXPECT_EQ(output, "one\ntwo\n");
    EXPECT_FALSE(following.isReady());
    // Closing the screen is what ends the task, and it does so with an empty result.
    screen.reset();
    EXPECT_EQ(await(std::move(following), 100ms), "");
}

TEST_F(Updates, ACheckThatNeverStartsIsGivenUpAfterTenSeconds)
{
    fs::create_directory(checkLog); // The companion cannot write its log.
    EXPECT_EQ(await(system.PerformWindowsUpdate(false), 10s), "");
    // 40 dots in 10 s make one dot for every 250 ms of waiting.
    EXPECT_EQ(output, "Waiting for Windows Update to start" + QString(40, '.') + "\nFailed to Perform Windows Update");
}

struct Resets : StoreFixture {
    Resets() : StoreFixture(Card::Present)
    {
        // The unit is started first, and the card is filled afterwards with one recording and one
        // picture, which show whether something was erased.
        start();
        writeFile(card / "Data Files/app/tech/run.tvk", "x");
        writeFile(card / "Pictures/Tarvo/Tools/shot.jpg", "x");
    }

    const fs::path card = places().documents / "SDCARD";
};

TEST_F(Resets, AfterAFactoryResetAChangedSettingIsStillSaved)
{
    system.setVolume(5);
    // Writes the options file and makes a setup folder, so the reset has something to remove in
    // the cache and on the card.
    ASSERT_TRUE(files.SaveSystem(system) && files.GetSetupDir("app", "tech"));
    await(system.PerformFactoryReset(), 2s);

    EXPECT_THAT(host.calls, ElementsAre("wait", "options", "techniques", "list", "done"));
    // Back from 5 to the default.
    EXPECT_EQ(system.Volume(), 75);
    EXPECT_TRUE(fs::is_empty(cache) && fs::is_empty(card / "Data Files") && fs::is_empty(card / "Pictures/Tarvo"));
    // Saving and asking for the folder again must create anew what the reset deleted; neither may
    // rely on having been done before.
    system.setVolume(30);
    EXPECT_TRUE(files.SaveSystem(system));
    EXPECT_TRUE(contentOf(cache / "system_options.xml").contains(R"(volume="30")"));
    EXPECT_TRUE(fs::is_directory(*files.GetSetupDir("app", "tech")));
}

TEST_F(Resets, ABusyQueueIsGivenAMinuteAndThenNothingIsReset)
{
    // A queued copy that stays unfinished keeps the file processor busy for the whole test.
    files.Processor().QueueCopy(card / "tarvo_sd.txt", cache, false);
    system.PerformFactoryReset();
    // 59 s is just short of the minute, and one second more ends the attempt.
    clock.advance(59s);
    EXPECT_TRUE(system.IsResetting());
    clock.advance(1s);
    EXPECT_FALSE(system.IsResetting());
    // No step lies between wait and done, so giving up leaves options, techniques and files alone.
    EXPECT_THAT(host.calls, ElementsAre("wait", "done"));
    EXPECT_TRUE(fs::exists(card / "Data Files/app/tech/run.tvk"));

    const LogCapture log;
    // The general wait has a shorter patience than the reset: it gives up after one second and
    // logs what it was waiting for.
    await(system.WaitForFileProcessor("export"), 1s);
    EXPECT_TRUE(log.contains("Spent over one second stuck at 1 items to export. Breaking out."));
}

TEST_F(Resets, AWipeNeedsPowerAndLeavesACardThatCanBeRecordedOn)
{
    // Makes the folder once before the wipe, so that the check at the end shows it being made a
    // second time.
    ASSERT_TRUE(files.GetFolder(files.GetRecordFolder(system, false), "app"));
    // On battery 79 percent is refused and 80, set below, is enough. The refusal comes before the
    // first call to the host.
    host.supply = {.pluggedIn = false, .batteryPercent = 79};
    await(system.PerformSdWipe());
    EXPECT_TRUE(host.fault.startsWith("The unit must be plugged in"));
    EXPECT_THAT(host.calls, IsEmpty());

    host.supply.batteryPercent = 80;
    await(system.PerformSdWipe(), 5s);
    // The pin is closed before the card is wiped and opened again afterwards, with done as the
    // last call.
    EXPECT_THAT(host.calls, ElementsAre("wait", "close pin", "reopen pin", "done"));
    EXPECT_TRUE(fs::is_empty(card / "Data Files") && fs::is_empty(card / "Pictures/Tarvo"));
    EXPECT_TRUE(fs::is_directory(*files.GetFolder(files.GetRecordFolder(system, false), "app")));

    // The file marks the card as the internal one; without it the wipe is refused.
    fs::remove(card / "tarvo_sd.txt");
    await(system.PerformSdWipe());
    EXPECT_TRUE(host.fault.startsWith("There does not appear to be an internal SD card"));
}

} // namespace
