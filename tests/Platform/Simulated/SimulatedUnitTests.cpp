/*
 * Checks the simulated unit, which keeps its state in files under `root` and runs on a stepped
 * clock. The tests write settings or call the unit, move the clock with `advance` or `await`, and
 * then read signals, files and return values. Each timed expectation is therefore an exact moment
 * on that clock; the dates of written files are compared with some slack.
 */
#include "Base/SafeFile.h"
#include "support/Unit/TestUnit.h"

using namespace Platform;
using testing::ElementsAre;

namespace {

// GoogleTest builds a new fixture for each test, so the unit, its clock and its folder start
// afresh.
struct SimulatedUnitTest : testing::Test, TestUnit {};

} // namespace

TEST_F(SimulatedUnitTest, AFileIsDatedByTheCalendarAsItIsWrittenAndKeepsThatDate)
{
    const auto writtenAt = [](const std::filesystem::path& file) {
        using namespace std::chrono;
        // The epoch of the file clock is left to the implementation, so the time is converted to
        // the system clock before its milliseconds go to Qt.
        const auto time = file_clock::to_sys(std::filesystem::last_write_time(file));
        return QDateTime::fromMSecsSinceEpoch(floor<milliseconds>(time).time_since_epoch().count(), Qt::UTC);
    };
    const auto write = [&](const char* name) {
        EXPECT_FALSE(Base::writeFileSafely(root / name, Base::bytesOf(std::string("run"))));
        return writtenAt(root / name);
    };
    const QDateTime host = QDateTime::currentDateTimeUtc();
    EXPECT_LT(std::abs(write("before.tvk").secsTo(host)), 60) << "the host's date, while the calendar keeps it";

    // Far enough from the host's date that a file dated by the host cannot pass as one dated by
    // the calendar.
    const QDateTime set(QDate(2023, 2, 28), QTime(22, 46, 54), Qt::UTC);
    ASSERT_TRUE(unit.calendar().setDateTime(set));
    EXPECT_LT(std::abs(write("on the day.tvk").secsTo(set)), 2);
    EXPECT_LT(std::abs(writtenAt(root / "before.tvk").secsTo(host)), 60) << "a file written earlier keeps its date";
}

TEST_F(SimulatedUnitTest, TimersFireInOrderAtTheirOwnMoments)
{
    std::vector<Uptime> moments;
    // Due at 40, 80 and 120 ms. The stop at 100 ms comes before the third, and the single call at
    // 50 ms falls in between, which gives 40, 50, 80.
    Timer repeating(clock, 40ms);
    QObject::connect(&repeating, &Timer::timeout, [&] { moments.push_back(clock.now()); });
    repeating.start();
    clock.after(50ms, &repeating, [&] { moments.push_back(clock.now()); });
    clock.after(100ms, &repeating, [&] { repeating.stop(); });

    // One long step passes all the moments, yet now() must read each timer's own moment inside its
    // callback and not the end of the step.
    clock.advance(1s);
    EXPECT_THAT(moments, ElementsAre(40ms, 50ms, 80ms));
}

TEST_F(SimulatedUnitTest, ADelayTellsWhetherItsOwnerOutlivedIt)
{
    auto owner = std::make_unique<QObject>();
    EXPECT_TRUE(await(clock.delay(1s, owner.get()), 1s));

    QCoro::Task<bool> orphaned = clock.delay(1s, owner.get());
    // The owner goes before the delay is awaited. The task still has to end, with false, and not
    // hang.
    owner.reset();
    EXPECT_FALSE(await(std::move(orphaned)));
}

TEST_F(SimulatedUnitTest, AnEditOfTheUnitFileReachesThePinsAndABadValueKeepsItsDefault)
{
    std::vector<Pin> asserted;
    QObject::connect(&unit.pins(), &Pins::changed, [&](Pin pin, bool on) { on ? asserted.push_back(pin) : void(); });
    const LogCapture log;

    // The "; held" is a comment that must not spoil the value true. "lots" is no number, so the
    // battery stays at 87 and the bad text is logged.
    writeFile(root / "unit.ini", "[power]\nbutton = true ; held\nbattery=lots\n");
    clock.advance(500ms);

    EXPECT_THAT(asserted, ElementsAre(Pin::PowerButton));
    // Asserted by default and absent from `asserted`, because it did not change.
    EXPECT_TRUE(unit.pins().isAsserted(Pin::MainsPresent));
    EXPECT_EQ(unit.settings().number("power/battery"), 87);
    EXPECT_TRUE(log.contains("power/battery=lots"));
}

TEST_F(SimulatedUnitTest, DrivesComeAndGoWithTheirFolders)
{
    std::vector<std::string> events;
    QObject::connect(&unit.storage(), &Storage::driveAdded, [&](const Drive&) { events.push_back("added"); });
    QObject::connect(&unit.storage(), &Storage::driveRemoved, [&](const Drive&) { events.push_back("removed"); });
    // Applies to the plugged drive alone; the documents folder still reports more than 500.
    unit.settings().set("storage/usb_free_bytes", "500");

    const std::filesystem::path drive = plugDrive();
    EXPECT_EQ(unit.storage().freeBytes(drive), 500);
    EXPECT_GT(unit.storage().freeBytes(places().documents), 500);
    pullDrive();

    EXPECT_THAT(events, ElementsAre("added", "removed"));
    // A drive that was pulled has no figure at all, which differs from 0 bytes free.
    EXPECT_EQ(unit.storage().freeBytes(drive), std::nullopt);
}

TEST_F(SimulatedUnitTest, ARestartCanBeWithdrawnUntilItsDelayRunsOut)
{
    int ends = 0;
    QObject::connect(&unit.power(), &Power::goingDown, [&] { ++ends; });
    unit.power().restart(5s);
    clock.advance(4s);
    unit.power().cancelShutdown();
    // 4 s and 4 s pass the 5 s of the restart, so it would have ended the unit had the withdrawal
    // not held.
    clock.advance(4s);
    EXPECT_EQ(ends, 0);

    unit.power().shutDown(100ms);
    // Exactly the delay: an action due at the moment the step ends is still carried out.
    clock.advance(100ms);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(contentOf(root / "outputs.ini").contains("power=shutdown"));
}

TEST_F(SimulatedUnitTest, TheCalendarRunsOnFromWhereItWasSetAndRemembersIt)
{
    ASSERT_TRUE(unit.calendar().setTimeZone("Asia/Tokyo"));
    ASSERT_TRUE(unit.calendar().setDateTime(QDateTime(QDate(2031, 1, 1), QTime(0, 0), Qt::UTC)));
    clock.advance(90s);
    // Tokyo is 9 hours ahead of UTC, so midnight UTC plus 90 s reads 09:01:30.
    EXPECT_EQ(unit.calendar().localTime().time(), QTime(9, 1, 30));

    // A second unit on the same folder and clock, which can know the date and zone only from what
    // the first one stored.
    SimulatedUnit restarted(root.path(), clock);
    EXPECT_EQ(restarted.calendar().localTime().date(), QDate(2031, 1, 1));
    EXPECT_FALSE(restarted.calendar().setTimeZone("Middle/Earth"));
}
