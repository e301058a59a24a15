/*
 * Checks the helpers of Base one by one: rounding, byte streams, replacing files, parallel loops,
 * logs and the crash handler. The file and log cases work in a temporary folder and judge by the
 * names and contents left there. The log cases hand the log a clock and an uptime that are local
 * variables, so days pass by adding to them. The loops run on a WorkerPool that each case creates
 * first.
 */
#include "Base/Bytes.h"
#include "Base/LogFile.h"
#include "Base/ParallelFor.h"
#include "Base/Rounding.h"
#include "Base/SafeFile.h"
#include "support/Support.h"

#include <latch>

using namespace Base;
using namespace std::chrono;
using testing::ElementsAre;

// A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. 0.125 is exact in binary and
// therefore a true tie. 2147483648.0f is one above the largest 32-bit integer and must stop at the
// limit, since a plain cast of it would be undefined.
TEST(Rounding, HalvesGoToEvenAndConversionsSaturate)
{
    EXPECT_EQ(roundTo(2.5), 2);
    EXPECT_EQ(roundTo(3.5f), 4);
    EXPECT_EQ(roundTo(-0.5), 0);
    EXPECT_EQ(roundEven(0.125, 2), 0.12);
    EXPECT_EQ(truncateTo(-1.9), -1);
    EXPECT_EQ(truncateTo(2147483648.0f), INT32_MAX);
    EXPECT_EQ(roundTo<std::int16_t>(-INFINITY), INT16_MIN);
    EXPECT_EQ(roundTo(NAN), 0);
    EXPECT_EQ(saturateTo<std::int16_t>(40'000u), INT16_MAX);
}

TEST(Bytes, AreLittleEndianWithLengthsInFront)
{
    ByteWriter writer;
    writer.write<std::int16_t>(-2);
    writer.writeText("ab");
    // -2 in 16 bits is FE FF, and the text follows its length of 2 in four bytes. The view is
    // given its size of 8 because the zeros in the length would otherwise end it early.
    EXPECT_EQ(textOf(writer.view()), std::string_view("\xFE\xFF\x02\0\0\0ab", 8));

    ByteReader reader(writer.view());
    EXPECT_EQ(reader.read<std::int16_t>(), -2);
    EXPECT_EQ(reader.readText(), "ab");
    // Both values are consumed by now, so a read past the end has to throw.
    EXPECT_THROW(reader.readBool(), CorruptData);
}

TEST(Bytes, ACountThatTheDataCannotHoldIsRefused)
{
    // Eight bytes hold two floats, so three are too many. A count of 2^62 times four bytes is
    // 2^64, which wraps to 0 in 64 bits: a check that multiplies first would let it through.
    const Bytes eight(8);
    for (const std::int64_t count : {std::int64_t{-1}, std::int64_t{3}, std::int64_t{1} << 62})
        EXPECT_THROW(ByteReader(eight).readArray<float>(count), CorruptData) << count;
}

TEST(SafeFile, TheOldFileStandsUntilTheNewOneIsCommitted)
{
    const TemporaryFolder folder;
    writeFile(folder / "run.tvk", "old");
    {
        // Goes out of scope without a commit, which must leave the old content in place.
        SafeFile abandoned(folder / "run.tvk");
        abandoned.write(bytesOf(std::string("half")));
        EXPECT_THAT(namesIn(folder.path()), ElementsAre("run.tvk", "run_TMP_.tvk"));
        EXPECT_TRUE(isTemporaryName("run_TMP_.tvk"));
    }
    EXPECT_EQ(contentOf(folder / "run.tvk"), "old");

    // The result is an error, so false means that the file was written.
    EXPECT_FALSE(writeFileSafely(folder / "run.tvk", bytesOf(std::string("new"))));
    EXPECT_EQ(contentOf(folder / "run.tvk"), "new");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("run.tvk"));
}

TEST(SafeFile, AFailedRenameIsAFailedSave)
{
    const TemporaryFolder folder;
    // A folder with something in it cannot be replaced by a rename, so the write succeeds and the
    // last step fails. The temporary file has to go all the same.
    writeFile(folder / "taken/inside", "x");
    EXPECT_TRUE(writeFileSafely(folder / "taken", bytesOf(std::string("new"))));
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("taken"));
}

TEST(SafeFile, EachWriterOwnsItsTemporaryFileUntilItIsDoneWithIt)
{
    const TemporaryFolder folder;
    const auto bytes = [](std::string_view text) { return bytesOf(text); };
    {
        SafeFile copying(folder / "run.tvk");
        EXPECT_TRUE(copying.write(bytes("the first run")));
        {
            SafeFile saving(folder / "run.tvk");
            // Both writers would use the same temporary name. The second is refused from the
            // start, and its end must not take away the file that the first is still writing.
            EXPECT_EQ(saving.error(), std::errc::device_or_resource_busy);
            EXPECT_FALSE(saving.write(bytes("the second")));
            EXPECT_FALSE(saving.commit());
        }
        EXPECT_TRUE(copying.write(bytes(", whole")));
        // Here true means success, unlike the error that writeFileSafely and commitAsNew return.
        EXPECT_TRUE(copying.commit());
    }
    EXPECT_EQ(contentOf(folder / "run.tvk"), "the first run, whole");

    // What a power cut left is nobody's, and the next writer of the file takes it over.
    writeFile(folder / "run_TMP_.tvk", "half written before the power went");
    EXPECT_FALSE(writeFileSafely(folder / "run.tvk", bytes("new")));
    EXPECT_EQ(contentOf(folder / "run.tvk"), "new");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("run.tvk"));
}

TEST(SafeFile, ANewFileNeverReplacesOneThatAppearedWhileItWasWritten)
{
    const TemporaryFolder folder;
    SafeFile picture(folder / "menu.jpg");
    picture.write(bytesOf(std::string("screenshot")));
    writeFile(folder / "menu.jpg", "upload");
    // The refusal keeps the temporary file, so the same content can be committed under another
    // name next.
    EXPECT_EQ(picture.commitAsNew(folder / "menu.jpg"), std::errc::file_exists);
    EXPECT_FALSE(picture.commitAsNew(folder / "menu (1).jpg"));
    EXPECT_EQ(contentOf(folder / "menu.jpg"), "upload");
    EXPECT_EQ(contentOf(folder / "menu (1).jpg"), "screenshot");
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("menu (1).jpg", "menu.jpg"));
}

TEST(SafeFile, ANameThatEndsLikeATemporaryOneInAnyCaseIsKeptFromFinishedFiles)
{
    // The mark counts in any case, but only at the end of the name before the last extension. In
    // "wing_TMP_.tvk.tvk" that part is "wing_TMP_.tvk", which does not end with it.
    for (const char* name : {"wing_TMP_.tvk", "wing_tmp_.tvk", "wing_Tmp_", "a/b_TMP_.jpg"})
        EXPECT_TRUE(mayBeTakenForTemporary(name)) << name;
    for (const char* name : {"wing.tvk", "wing_TMP.tvk", "_TMP_wing.tvk", "wing_TMP_.tvk.tvk", "wing_TMP__"})
        EXPECT_FALSE(mayBeTakenForTemporary(name)) << name;
}

TEST(ParallelFor, VisitsEveryIndexOnceAlsoWhenNested)
{
    const WorkerPool pool;
    // A lost or repeated index would depend on timing, so one round would prove little.
    for (int round = 0; round < 2000; ++round) {
        std::array<int, 21> visits{};
        // Each pair has a slot of its own, such as 2 * 3 + 1 = 7 for outer 2 and inner 1, so the
        // bodies share no counter and need no lock.
        parallelFor(7, [&](int outer) { parallelFor(3, [&](int inner) { ++visits[outer * 3 + inner]; }); });
        ASSERT_THAT(visits, testing::Each(1));
    }
}

TEST(ParallelFor, RunsFourBodiesAtOnce)
{
    const WorkerPool pool;
    std::latch allRunning(4);
    // Each body waits for the other three. With fewer than four running at once this would hang
    // instead of failing an expectation.
    parallelFor(4, [&](int) { allRunning.arrive_and_wait(); });
    EXPECT_TRUE(allRunning.try_wait());
}

TEST(LogFile, WritesOneFileADayInTheLayoutOfTheSystem)
{
    const TemporaryFolder folder;
    for (const char* name : {"Log - 20240204.log", "A note.txt"})
        writeFile(folder / name, "earlier\n");
    LocalTime now = local_days{2024y / 3 / 5} + 9h + 4min + 7s + 20ms;
    Uptime running{};
    // The functions read the local variables at each call, so the variables must outlive the log
    // and a change to them moves its time.
    const LogFile log([&] { return folder.path(); }, {"Tarvik"}, [&] { return now; }, [&] { return running; });

    constexpr Logger Log{"Probe"};
    Log.because(std::runtime_error("no coil")).error("lost {0} of {1}", 2, QString("eight"));
    now += 24h;
    running += 24h;
    // Without arguments the braces are plain text and not placeholders.
    Log.info("{braces} stand");

    // The expression has to match the whole file, and its last dot stands for the line end.
    EXPECT_THAT(contentOf(folder / "Log - 20240305.log").toStdString(),
                testing::MatchesRegex(R"([0-9]+\|03/05/24 9:04:07\.020\|Tarvik\|Probe\|lost 2 of eight\|no coil.)"));
    EXPECT_TRUE(contentOf(folder / "Log - 20240306.log").endsWith("|{braces} stand|\n"));
    EXPECT_THAT(namesIn(folder.path()),
                ElementsAre("A note.txt", "Log - 20240204.log", "Log - 20240305.log", "Log - 20240306.log"));
}

TEST(LogFile, KeepsThirtyEarlierDaysWithLogsAndADateSetAheadCountsForNothing)
{
    const TemporaryFolder folder;
    // The unit was used every other day of March and April: 31 days with logs.
    for (QDate day(2024, 3, 1); day < QDate(2024, 5, 1); day = day.addDays(2))
        writeFile(folder / day.toString("'Log - 'yyyyMMdd'.log'").toStdString(), "earlier\n");
    // One name lies in the future and the other holds no full day. Neither counts towards the
    // thirty, and neither is deleted.
    for (const char* name : {"Log - 20300101.log", "Log - 2024-05.log"})
        writeFile(folder / name, "other\n");
    LocalTime now = local_days{2024y / 5 / 1} + 23h + 50min;
    Uptime running{};
    const LogFile log([&] { return folder.path(); }, {"Tarvik"}, [&] { return now; }, [&] { return running; });
    constexpr Logger Log{"TimeControl"};

    Log.info("started");
    // Today is 1 May, and of the 31 earlier days the oldest one goes.
    EXPECT_FALSE(exists(folder / "Log - 20240301.log"));
    EXPECT_TRUE(exists(folder / "Log - 20240303.log"));

    // The date is set a year ahead, and put right a minute later.
    for (const days step : {days{365}, days{-365}}) {
        // The date jumps by a year while the uptime gains one minute, which shows that the clock
        // was set and no year went by.
        now += step + 1min;
        running += 1min;
        Log.info("Setting date");
    }
    EXPECT_TRUE(exists(folder / "Log - 20250501.log"));
    EXPECT_EQ(namesIn(folder.path()).size(), 34) << "30 earlier days, today, the year ahead and two others";

    // Midnight passes while the unit runs. The day a year ahead lies in the future again, and is not counted.
    now += 10min;
    running += 10min;
    Log.info("a new day");
    // With 1 May now an earlier day there are 31 again, from 3 March on, so 3 March is next to go.
    EXPECT_FALSE(exists(folder / "Log - 20240303.log"));
    for (const char* kept : {"Log - 20240305.log", "Log - 20240501.log", "Log - 20240502.log", "Log - 20250501.log",
                             "Log - 20300101.log", "Log - 2024-05.log"})
        EXPECT_TRUE(exists(folder / kept)) << kept;
}

TEST(LogFile, NeverMakesAgainAFolderThatWentAfterItWasChosen)
{
    const TemporaryFolder root;
    // Chosen on the card just before the card was pulled.
    const LogFile log([&] { return root / "pulled card/Logs"; }, {"Tarvik"},
                      [] { return LocalTime(local_days{2024y / 3 / 5} + 9h); }, [] { return Uptime(); });
    constexpr Logger Log{"Probe"};
    Log.info("card pulled");
    Log.info("still out");
    // Creating the path again would put a folder where the card is mounted and write the logs
    // there.
    EXPECT_FALSE(exists(root / "pulled card"));
}

TEST(CrashHandlerDeathTest, LogsAnUncaughtException)
{
    const auto crash = [] {
        const LogTarget terminal([](const LogEvent& event) { std::cerr << event.message << ':' << event.cause; });
        installCrashHandler();
        // An exception that leaves the function of a thread calls std::terminate, which is how the
        // handler is reached.
        std::jthread([] { throw std::runtime_error("broken invariant"); }).join();
    };
    // This style starts the program afresh for the child instead of only forking, which matters as
    // the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(crash(), "Unhandled exception:broken invariant");
}
