/*
 * Tests the parts of the Linux unit that work through files, GPIO lines and child processes, so no
 * bus is started. Each test lays out what it needs in its temporary folder, such as unit.ini, a
 * sysfs tree or a mount table, or sets levels on the fake chip, and then calls startUnit(). Later
 * changes to files or lines are picked up as the test clock is advanced. The last test covers
 * requests that are refused on Linux.
 */
#include "FakeGpio.h"
#include "LinuxDevice.h"

#include <gpiod.h>

using namespace Platform;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

TEST_F(LinuxDevice, APinIsAssertedWhileItsLineIsLowAndABounceCountsOnce)
{
    writeFile(folder / "root/unit.ini", "[pins]\nchip=test\n");
    testChip.lines[95].level = 0;
    testChip.lines[60].level = 1;
    startUnit();
    EXPECT_TRUE(unit->pins().isAsserted(Pin::MainsPresent));
    EXPECT_FALSE(unit->pins().isAsserted(Pin::BatteryHot));
    // With the pull-up, a line that nothing drives reads high and so counts as not asserted.
    EXPECT_EQ(testChip.lines[60].flags, GPIOD_LINE_REQUEST_FLAG_BIAS_PULL_UP);

    std::vector<std::pair<Pin, bool>> changes;
    QObject::connect(&unit->pins(), &Pins::changed,
                     [&](Pin pin, bool asserted) { changes.emplace_back(pin, asserted); });
    // Three edges that end at low look like a contact bouncing. The settled level decides, so one
    // change is reported.
    testChip.lines[60].set(0, 3);
    clock.advance(2s);
    EXPECT_THAT(changes, ElementsAre(std::pair(Pin::PowerButton, true)));
}

TEST_F(LinuxDevice, TheBacklightIsSetInThePanelsStepsAndGoesDarkWhenIdle)
{
    const fs::path panel = folder / "sys/class/backlight/panel";
    writeFile(panel / "max_brightness", "255\n");
    startUnit();
    EXPECT_TRUE(unit->display().setBrightness(0.4));
    // 0.4 of 255 steps is 102.
    EXPECT_EQ(contentOf(panel / "brightness"), "102\n");
    writeFile(folder / "root/local/dim.txt", "30 330");
    // Just past the second number in the file, 330 seconds, when the panel has to be at 0.
    clock.advance(332s);
    EXPECT_EQ(contentOf(panel / "brightness"), "0\n");
}

TEST_F(LinuxDevice, OnlyVolumesOfOtherRemovableDisksAreDrives)
{
    fs::create_directories(folder / "sys/class/block");
    for (const fs::path volume : {"usb1/sda/sda1", "usb1/sda/sda2", "usb2/sdb/sdb1", "ata1/sdc/sdc1"}) {
        writeFile(folder / "sys/devices" / volume / "partition", "1");
        // As in sysfs, the class entry is a link into the device tree, so a volume's disk and
        // connection can be read from the link's target.
        fs::create_symlink(folder / "sys/devices" / volume, folder / "sys/class/block" / volume.filename());
    }
    // The root is on sda2, which rules out its neighbour sda1 on the same USB disk too. sdc1 is
    // mounted but hangs on an ATA port.
    const QByteArray fixed = "/dev/sda2 / ext4 rw 0 0\n/dev/sda1 /boot vfat rw 0 0\n/dev/sdc1 /data ext4 rw 0 0\n";
    writeFile(folder / "mounts", fixed);
    startUnit();
    EXPECT_TRUE(unit->storage().drives().empty());

    std::vector<Drive> added, removed;
    QObject::connect(&unit->storage(), &Storage::driveAdded, [&](const Drive& drive) { added.push_back(drive); });
    QObject::connect(&unit->storage(), &Storage::driveRemoved, [&](const Drive& drive) { removed.push_back(drive); });
    // The mount table writes a space as the octal escape \040, which must be decoded for the path.
    // The option errors=remount-ro contains "ro", yet the drive's flag must stay false, so options
    // have to be compared whole.
    writeFile(folder / "mounts", fixed + "/dev/sdb1 /media/MY\\040STICK vfat rw,errors=remount-ro 0 0\n");
    clock.advance(1s);
    EXPECT_THAT(added, ElementsAre(Drive{"/media/MY STICK", false}));
    writeFile(folder / "mounts", fixed);
    clock.advance(1s);
    EXPECT_EQ(removed, added);
}

TEST_F(LinuxDevice, TheUpdateToolGetsItsArgumentsUntouchedByAShell)
{
    writeFile(folder / "root/unit.ini", "[update]\ntool=/usr/bin/printf\n");
    startUnit();
    QString output;
    const auto collect = [&](const QString& text) { output += text; };
    // printf repeats its format for each further argument, so the brackets show where one ends. A
    // shell would split "a b; $(id)" and run the part in parentheses.
    EXPECT_EQ(resultOf(unit->updateTool().run({"[%s]", "-stage", "a b; $(id)"}, collect)), 0);
    EXPECT_EQ(output, "[-stage][a b; $(id)]");
}

TEST_F(LinuxDevice, TheUpdateToolRunsToItsEndThoughTheProgramEndsMeanwhile)
{
    const fs::path tool = folder / "apply-update";
    // $0 is the script's own path, so the marker lands beside it. It is written only after the
    // sleep, which shows that the script was not killed along with the unit.
    writeFile(tool, "#!/bin/sh\nsleep 0.3\necho committed > \"$0.done\"\n");
    fs::permissions(tool, fs::perms::owner_all);
    writeFile(folder / "root/unit.ini", QByteArray::fromStdString("[update]\ntool=" + tool.native() + "\n"));
    startUnit();
    // The task is held in a variable so that the pending run is not dropped before the unit is.
    QCoro::Task<std::optional<int>> commit = unit->updateTool().run({"-commit"}, {});
    clock.advance(100ms);
    unit.reset();
    EXPECT_EQ(contentOf(folder / "apply-update.done"), "committed\n");
}

TEST_F(LinuxDevice, WhatLinuxHasNoServiceForIsRefused)
{
    startUnit();
    EXPECT_FALSE(unit->display().setOrientation(270));
    EXPECT_FALSE(unit->system().setRegionAndLanguages("FR", {"fr-FR"}));
    EXPECT_FALSE(resultOf(unit->companion().launch(Companion::WipeCardUri)));

    QStringList events;
    const auto search = unit->casting().watch();
    QObject::connect(search.get(), &DeviceWatcher::added, [&] { events << "added"; });
    QObject::connect(search.get(), &DeviceWatcher::enumerationCompleted, [&] { events << "completed"; });
    clock.advance(1s);
    // The search must still report its end, or a caller waiting for the list would wait forever.
    EXPECT_THAT(events, ElementsAre("completed"));
}

} // namespace
