/*
 * Tests where recordings, pictures and logs are kept, how USB drives are recognised, and how
 * FileHandler looks up, writes, copies, renames and deletes items. The tests work on real folders
 * and then look at the disk, since a returned value alone would not show leftovers or damage
 * elsewhere. Two kinds of remembered state matter throughout: folders that FileHandler has already
 * looked up, and the drive that SystemOptions has in use. Several tests change the disk behind
 * that state to see that it is not relied on when stale.
 */
#include "Utilities/Storage/FileHandler.h"

#include "Base/LogFile.h"
#include "Utilities/System/SystemOptions.h"
#include "Utilities/Text/FileSize.h"
#include "support/Unit/TestUnit.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using Utilities::OptionalPath;
using Utilities::Path;

struct StorageBase : testing::Test, TestUnit {
    const Path documents = places().documents;
    Utilities::FileHandler files{unit};
};

TEST(StorageLocations, RecordingsPicturesAndTheLogFollowTheCard)
{
    TestUnit test;
    const Platform::Places& places = test.places();
    const Path card = places.documents / "SDCARD";
    // Builds a new FileHandler on each call, so each answer reflects the card as it is at that
    // moment.
    const auto locations = [&] {
        const Utilities::FileHandler files(test.unit);
        return std::vector{files.DatafilesLibrary(), files.PicturesLibrary(), files.ChooseLogFolder(places)};
    };

    EXPECT_THAT(locations(), ElementsAre(places.documents, places.pictures, places.local / "DedodErir"));
    // A folder named SDCARD is not enough. Without the marker file, recordings and pictures have
    // no place at all, while the log falls back to local storage.
    fs::create_directory(card);
    EXPECT_THAT(locations(), ElementsAre(std::nullopt, std::nullopt, places.local / "DedodErir"));
    writeFile(card / "tarvo_sd.txt", "");
    EXPECT_THAT(locations(), ElementsAre(card, card / "Pictures", card / "DedodErir"));
    // The folders were not made by the test; they came into being while the locations were asked
    // for.
    EXPECT_TRUE(fs::is_directory(card / "Data Files") && fs::is_directory(card / "Pictures/Tarvo"));
}

TEST(StorageLocations, TheLogNeverBringsBackAPulledCardsFolderAndStartsAgainAfterAWipe)
{
    using namespace std::chrono;
    TestUnit test;
    const Platform::Places& places = test.places();
    const Path card = places.documents / "SDCARD";
    const Path pulled = test.root / "pulled card";
    const std::string today = "Log - 20240305.log";
    writeFile(card / "tarvo_sd.txt", "");
    // The log file gets a function and not a fixed path, so the folder can change between entries.
    // The fixed time makes the file name known beforehand.
    const Base::LogFile file([&] { return Utilities::FileHandler::ChooseLogFolder(places); }, {"Tarvik"},
                             [] { return Base::LocalTime(std::chrono::local_days{2024y / 3 / 5} + 9h); },
                             [] { return Base::Uptime(); });
    constexpr Base::Logger Log{"Probe"};

    Log.info("on the card");
    fs::remove_all(card / "DedodErir"); // As a wipe leaves the card, with its marker.
    Log.info("after the wipe");
    EXPECT_TRUE(contentOf(card / "DedodErir" / today).endsWith("|after the wipe|\n"));

    // Takes the marker away with the card. An entry that still went to the old path would create
    // the card's folder again.
    fs::rename(card, pulled);
    Log.info("card pulled");
    EXPECT_FALSE(fs::exists(card));
    EXPECT_TRUE(contentOf(places.local / "DedodErir" / today).endsWith("|card pulled|\n"));

    fs::create_directory(card); // Or an empty mount point stays behind.
    // Removes the fallback folder too, so the next entry has to create it anew.
    fs::remove_all(places.local / "DedodErir");
    Log.info("mount point left");
    EXPECT_TRUE(fs::is_empty(card));
    EXPECT_TRUE(contentOf(places.local / "DedodErir" / today).endsWith("|mount point left|\n"));
}

TEST_F(StorageBase, OnlyAWritableDriveThatIsNotTheCardCountsAsUsb)
{
    Utilities::SystemOptions system(unit.storage(), files);
    int changes = 0;
    QObject::connect(&system, &Utilities::SystemOptions::UsbPresenceChanged, [&] { ++changes; });
    system.StartUsbWatcher();
    // Starting twice must not double the signals: one plugging and one pulling still give 2
    // changes below.
    system.StartUsbWatcher();

    // The marker file makes this drive a card, so it does not count as USB even though it can be
    // written to.
    writeFile(root / "usb/A card/tarvo_sd.txt", "");
    fs::create_directory(root / "usb/B locked");
    fs::permissions(root / "usb/B locked", fs::perms::owner_write, fs::perm_options::remove);
    // Gives the watcher time to look at the drives again.
    clock.advance(500ms);
    EXPECT_FALSE(system.UsbAvailable());

    const Path drive = plugDrive();
    EXPECT_EQ(system.UsbRoot(), drive / "Tarvik");
    // Looked up while the drive is there, so that FileHandler could remember the folder after the
    // drive has gone.
    const OptionalPath pictures = files.GetFolder(system.UsbRoot(), "Pictures");
    pullDrive();
    EXPECT_FALSE(system.UsbAvailable());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(files.GetFolder(drive / "Tarvik", "Pictures"), std::nullopt) << "remembered, or made again";
}

TEST_F(StorageBase, AChangeOfTheDriveInUseIsSignalledAsMuchAsOneOfPresence)
{
    Utilities::SystemOptions system(unit.storage(), files);
    std::vector<OptionalPath> signalled;
    QObject::connect(&system, &Utilities::SystemOptions::UsbPresenceChanged,
                     [&] { signalled.push_back(system.UsbRoot()); });
    system.StartUsbWatcher();
    // The first drive plugged in stays in use; C, plugged in next, gives no signal until B is
    // pulled.
    const Path inUse = plugDrive("B") / "Tarvik";
    const Path other = plugDrive("C") / "Tarvik";
    EXPECT_TRUE(system.IsOnDriveInUse(inUse / "Pictures"));
    EXPECT_FALSE(system.IsOnDriveInUse(other / "Pictures"));

    pullDrive("B");
    EXPECT_FALSE(system.IsOnDriveInUse(inUse / "Pictures"));
    EXPECT_TRUE(system.IsOnDriveInUse(other / "Pictures"));
    // A sorts before C but must not displace it. It is signalled only when C is pulled and A takes
    // over.
    plugDrive("A");
    pullDrive("C");
    EXPECT_THAT(signalled, ElementsAre(inUse, other, root / "usb/A/Tarvik")) << "the drive not in use goes unnoticed";
}

TEST_F(StorageBase, NamesAreSortedAndFoundWhateverTheirCase)
{
    const OptionalPath folder = files.GetFolder(documents, "Scans");
    for (const char* name : {"b.txt", "C.txt", "A.txt"})
        ASSERT_TRUE(files.CreateTextFile(folder, name, name));
    // Differs from C.txt only in case, so it replaces that file's content and the name on disk
    // stays C.txt.
    ASSERT_TRUE(files.CreateTextFile(folder, "c.TXT", "replaced"));

    // Sorting by character code would put C.txt before b.txt.
    EXPECT_THAT(Utilities::itemsIn(folder), ElementsAre(*folder / "A.txt", *folder / "b.txt", *folder / "C.txt"));
    EXPECT_EQ(files.ReadTextFile(folder, "C.Txt"), "replaced");
    EXPECT_EQ(files.GetFolder(documents, "SCANS"), folder);
    // With the cache empty, the folder has to be found on disk, again whatever the case.
    files.Folders().ClearOutFolderCache();
    EXPECT_EQ(files.GetFolder(documents, "scans"), folder);
}

TEST_F(StorageBase, ANameThatCouldLeadElsewhereIsRefused)
{
    const Path folder = *files.GetFolder(documents, "inner");
    writeFile(folder / "kept/file", "x");
    // The last name has a null character after "kept". Cut off there, as C file functions do, it
    // would mean the existing folder.
    for (const QString& name :
         QStringList{"", ".", "..", "../outer", "kept/file", "a\\b", QString("kept") + QChar(0)}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(files.GetFolder(folder, name), std::nullopt);
        EXPECT_EQ(Utilities::findItem(folder, name), std::nullopt);
        EXPECT_FALSE(files.CreateTextFile(folder, name, "text"));
        EXPECT_FALSE(files.RenameItem(folder / "kept", name));
        EXPECT_FALSE(files.CopyFolder(folder / "kept", folder, name));
    }
    EXPECT_THAT(namesIn(folder), ElementsAre("kept"));
    // This is where "../outer" would have led from the folder inner.
    EXPECT_FALSE(fs::exists(documents / "outer"));
}

TEST_F(StorageBase, AFailedRenameFailsTheSaveAndLeavesNothingBehind)
{
    const LogCapture log;
    // Makes dim.txt a folder with something in it, so a finished file cannot be renamed over it.
    writeFile(documents / "box/dim.txt/in the way", "x");
    EXPECT_FALSE(files.CreateTextFile(documents / "box", "dim.txt", "30 330"));
    // Only the folder is left, so the text written for the save has been removed again.
    EXPECT_THAT(namesIn(documents / "box"), ElementsAre("dim.txt"));
    EXPECT_TRUE(log.contains("unable to write dim.txt"));
}

TEST_F(StorageBase, TreesAreCopiedAndDeletedWithoutFollowingLinks)
{
    writeFile(root / "precious/file", "keep me");
    writeFile(documents / "tree/sub/leaf", "leaf");
    fs::create_directory_symlink(root / "precious", documents / "tree/link");
    // A time a year back tells a copied timestamp from one set at the moment of copying.
    const auto lastYear = fs::last_write_time(documents / "tree/sub/leaf") - 24h * 365;
    fs::last_write_time(documents / "tree/sub/leaf", lastYear);
    // The target already exists. The copy has to replace it and not merge with it, so this file
    // must disappear.
    writeFile(documents / "copy/sub/stale", "old");

    ASSERT_TRUE(files.CopyFolder(documents / "tree", documents, "copy"));
    // The link is left out of the copy, neither followed nor recreated.
    EXPECT_THAT(namesIn(documents / "copy"), ElementsAre("sub"));
    EXPECT_THAT(namesIn(documents / "copy/sub"), ElementsAre("leaf"));
    EXPECT_EQ(fs::last_write_time(documents / "copy/sub/leaf"), lastYear);

    EXPECT_EQ(files.GetFolder(documents / "tree", "link"), std::nullopt);
    // With true the folder itself stays and only its contents go. The link is removed without
    // touching what it points to.
    EXPECT_TRUE(files.DeleteItem(documents / "tree", true));
    EXPECT_TRUE(fs::is_empty(documents / "tree"));
    EXPECT_EQ(contentOf(root / "precious/file"), "keep me");
}

TEST_F(StorageBase, AChildThatCannotBeDeletedFailsTheDeletion)
{
    // Nobody, however privileged, can remove an item by a path that is longer than the system allows.
    const Path outer = documents / "outer";
    const Path level = std::string(200, 'd');
    // Eleven names of 200 characters make 11 x 200 + 10 = 2210 characters, which Linux still
    // accepts as one path.
    const Path half = level / level / level / level / level / level / level / level / level / level / level;
    fs::create_directories(outer / half);
    fs::create_directories(documents / half);
    // Hangs the second half below the first. Each path named here is short enough, but the deepest
    // folder is now 22 levels down, over 4400 characters and beyond Linux's limit of 4096.
    fs::rename(documents / level, outer / half / level);

    EXPECT_FALSE(files.DeleteItem(outer, false));
    EXPECT_TRUE(fs::exists(outer));
    // Splitting the chain brings each folder within reach again, so the same deletion now
    // succeeds.
    fs::rename(outer / half / level, documents / level);
    EXPECT_TRUE(files.DeleteItem(outer, false));
}

TEST_F(StorageBase, ARenamedFolderReplacesItsNamesakeAndFreesItsOldName)
{
    const OptionalPath old = files.GetFolder(documents, "old");
    ASSERT_TRUE(files.CreateTextFile(files.GetFolder(old, "sub"), "moved", "x"));
    // Matches the new name except for case, so the rename has to replace it.
    writeFile(documents / "NEW/replaced", "x");

    ASSERT_TRUE(files.RenameItem(old, "new"));
    EXPECT_FALSE(fs::exists(documents / "NEW"));
    EXPECT_THAT(namesIn(documents / "new"), ElementsAre("sub"));
    // The lookup of "old" from before the rename must be forgotten. The folder is made again here
    // and not resolved to the renamed one.
    EXPECT_TRUE(files.CreateTextFile(files.GetFolder(files.GetFolder(documents, "old"), "sub"), "again", "x"));

    // Only the case changes, so the namesake found is the folder itself and must not be deleted as
    // something to replace.
    ASSERT_TRUE(files.RenameItem(documents / "new", "New"));
    EXPECT_THAT(namesIn(documents / "New/sub"), ElementsAre("moved"));
}

TEST_F(StorageBase, OnlyInternalStorageKeepsAReserve)
{
    const Path drive = plugDrive();
    unit.settings().set("storage/usb_free_bytes", "25000000");
    // Internal storage keeps 1,000,000,000 bytes back: 1,025,000,000 free leaves exactly
    // 25,000,000 to use. The drive may be filled to its last byte.
    unit.settings().set("storage/free_bytes", "1025000000");
    EXPECT_TRUE(files.CheckDiskSpace(documents, false, 25'000'000));
    EXPECT_FALSE(files.CheckDiskSpace(documents, false, 25'000'001));
    EXPECT_TRUE(files.CheckDiskSpace(drive, true, 25'000'000));
    EXPECT_FALSE(files.CheckDiskSpace(drive, true, 25'000'001));
    // Without a folder the answer is no, even for zero bytes.
    EXPECT_FALSE(files.CheckDiskSpace(std::nullopt, true, 0));
}

TEST(FileSize, BothFormsChangeUnitAtTheirOwnThreshold)
{
    const auto english = Utilities::Culture::fromTag("en-US");
    EXPECT_EQ(Utilities::GetSizeString(1023, english), "1023 B");
    EXPECT_EQ(Utilities::GetSizeString(1024, english), "1 KiB");
    EXPECT_EQ(Utilities::GetSizeString(1536, Utilities::Culture::fromTag("de-DE")), "1,5 KiB");
    // 2^50 bytes are 1024 TiB; no larger unit takes over.
    EXPECT_EQ(Utilities::GetSizeString(1ULL << 50, english), "1024 TiB");
    EXPECT_EQ(Utilities::ToFileSize(1024, english), "1024 B");
    // This form changes unit only above the threshold: 1024 is still given in bytes, and 1,048,576
    // is still 1,024.00 kB. GetSizeString already changes at 1024 itself.
    EXPECT_EQ(Utilities::ToFileSize(1025, english), "1.00 kB");
    EXPECT_EQ(Utilities::ToFileSize(1'048'576, english), "1,024.00 kB");
    EXPECT_EQ(Utilities::ToFileSize(1'073'741'825, english, 0), "1 GB");
}

} // namespace
