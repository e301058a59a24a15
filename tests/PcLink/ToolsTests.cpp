/*
 * Checks the parts beneath the connections one at a time: address ranges, peer bans, send-time
 * statistics, the thread pool and the storing of received files. Rules that depend on time run on
 * a TestHost clock, so their limits are tested to the millisecond or second. The pool and the file
 * stores use real threads, and gates and a latch fix the order in which those meet.
 */
#include "LinkFixture.h"
#include "PcLink/FileTransfer/ReceivedFile.h"
#include "PcLink/Messaging/Tools/CommsMath.h"

#include <latch>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

IPAddress ip(std::string_view text)
{
    return IPAddress::Parse(text);
}

TEST(Addresses, RangesMatchByPrefixAndRefuseWhatIsMalformed)
{
    // The mask has 25 leading ones, so the range ends at .127 and .128 is the first address
    // outside it.
    const IPRange office(ip("192.168.1.0"), ip("255.255.255.128"));
    EXPECT_EQ(office.ToString(), "192.168.1.0/25");
    EXPECT_TRUE(office.Contains(ip("192.168.1.127")));
    EXPECT_FALSE(office.Contains(ip("192.168.1.128")));
    // Even a prefix of 0 matches within its own address family, so no IPv6 address is in it.
    EXPECT_FALSE(IPRange("0.0.0.0/0").Contains(ip("::1")));
    EXPECT_TRUE(IPRange::IsAutoAssignedAddress(ip("fe80::1")));
    // A /30 holds four addresses, .0 to .3; the list leaves out the first but keeps the last.
    EXPECT_THAT(IPRange("192.168.1.2/30").AllAddressesInRange(),
                ElementsAre(ip("192.168.1.1"), ip("192.168.1.2"), ip("192.168.1.3")));
    for (const char* mask : {"255.0.255.0", "255.160.0.0"})
        EXPECT_THROW(IPRange(ip("10.0.0.0"), ip(mask)), ArgumentException);
    for (const char* text : {"10.0.0.0", "10.0.0.0/8/1"})
        EXPECT_THROW(IPRange{text}, FormatException);

    // The last colon separates the port, which lets an IPv6 address stand without brackets.
    EXPECT_EQ(IPTools::ParseEndPointFromString("fe80::1:10000").ToString(), "[fe80::1]:10000");
    EXPECT_THAT(failureOf([] { (void)IPTools::ParseEndPointFromString("host:abc"); }), HasSubstr("port number"));
    EXPECT_THAT(failureOf([] { (void)IPTools::ParseEndPointFromString("300.1.1.1:80"); }), HasSubstr("an IPAddress"));
}

TEST(Addresses, TheUsableOnesAreFilteredAndKeptForFiveSeconds)
{
    const auto services = std::make_shared<TestHost>(
        std::vector<std::string>{"unit.local", "169.254.1.1", "3.0.0.7", "10.3.0.1", "192.168.1.5"});
    HostInfo host(services);
    EXPECT_THAT(host.FilteredLocalAddresses(), ElementsAre(ip("10.3.0.1"), ip("192.168.1.5")));
    host.setRestrictLocalAddressRanges(std::vector{IPRange("10.0.0.0/8")});
    // The new restriction does not show until the kept list is 5000 ms old: at 4999 ms both
    // addresses are still given.
    services->advance(4999ms);
    EXPECT_EQ(host.FilteredLocalAddresses().size(), 2u);
    services->advance(1ms);
    EXPECT_THAT(host.FilteredLocalAddresses(), ElementsAre(ip("10.3.0.1")));
}

TEST(Bans, FollowTheCountWithinTheWindowAndExpire)
{
    const auto clock = std::make_shared<TestHost>();
    const HostInfo host(clock);
    DOSProtection protection(host);
    const IPAddress peer = ip("10.0.0.9");
    EXPECT_FALSE(protection.LogMalformedData(peer));
    // After 301 s the first offence has left the window, so the next counts as the first again and
    // the one after it brings the ban.
    clock->advance(301s);
    EXPECT_FALSE(protection.LogMalformedData(peer));
    EXPECT_TRUE(protection.LogMalformedData(peer));
    // The ban still holds at exactly 10 minutes and ends after that.
    clock->advance(10min);
    EXPECT_TRUE(protection.RemoteIPAddressBanned(peer));
    clock->advance(1s);
    EXPECT_FALSE(protection.RemoteIPAddressBanned(peer));
    for (int count = 1; count <= 100; ++count)
        ASSERT_EQ(protection.LogConnectionInitialise(peer), count == 100);
}

TEST(SendTimes, GiveWeightedStatisticsAndAWaitThatSaturates)
{
    CommsMath times;
    times.AddValue(16, 1);
    // A single value has no spread, so the square root of the mean stands in: 16 gives 4.
    EXPECT_EQ(times.CalculateStdDeviation(), 4);
    times.AddValue(10, 1);
    times.AddValue(20, 3);
    // The two newest values stay, 10 with weight 1 and 20 with weight 3. The mean is 70 / 4 = 17.5
    // and the variance (56.25 + 3 * 6.25) / 4 = 18.75.
    times.TrimList(2);
    EXPECT_EQ(times.CalculateMean(), 17.5);
    EXPECT_DOUBLE_EQ(times.CalculateStdDeviation(), std::sqrt(18.75));

    // 8000 / 1024 * 1000 ms is 7812.5 ms, cut to 7812. The next case would overflow and stops at
    // the largest 32-bit int.
    EXPECT_EQ((StreamTools::WriteAllowance{8000, 1000, 500ms}.WriteWaitTime()), 7812ms);
    EXPECT_EQ((StreamTools::WriteAllowance{8000, std::numeric_limits<double>::max(), 500ms}.WriteWaitTime()),
              2147483647ms);
}

TEST(Pool, RunsTheHighestPriorityFirstAndOutlivesAJobThatWillNotEnd)
{
    LinkLog linkLog;
    linkLog.EnableLogging();
    const LogCapture log;
    CommsThreadPool pool(linkLog, 1);
    const auto gate = std::make_shared<Outcome<bool>>();
    Outcome<std::string> order;
    std::string ran;
    // This job holds the pool's one thread until the others are queued, so priority decides the
    // order and not the moment of arrival. With one thread, ran needs no lock.
    pool.EnqueueItem(QueueItemPriority::Highest, [gate] { (void)gate->Wait(30s); });
    pool.EnqueueItem(QueueItemPriority::Lowest, [&] { order.Set(ran); });
    pool.EnqueueItem(QueueItemPriority::Normal, [&] { ran += 'b'; });
    pool.EnqueueItem(QueueItemPriority::Highest, [&] { ran += 'a'; });
    pool.EnqueueItem(QueueItemPriority::Normal, [&] { ran += 'c'; });
    gate->Set(true);
    EXPECT_EQ(order.Wait(30s), "abc");

    const auto release = std::make_shared<Outcome<bool>>();
    pool.EnqueueItem(QueueItemPriority::Normal, [release] { (void)release->Wait(30s); });
    // The blocking job must have left the queue and be running before the shutdown begins, or it
    // could be dropped like the one queued next.
    ASSERT_TRUE(eventually([&] { return pool.QueueCount() == 0; }));
    pool.BeginShutdown();
    pool.EnqueueItem(QueueItemPriority::Normal, [] { ADD_FAILURE(); });
    pool.EndShutdown(10ms);
    EXPECT_TRUE(log.contains("Managed threadpool shutdown error"));
    // The old thread is still blocked, so this job must run on another one; it also sets the first
    // free.
    pool.EnqueueItem(QueueItemPriority::Normal, [release] { release->Set(true); });
    EXPECT_TRUE(release->Wait(30s));
}

TEST(ReceivedFile, CompletesByCoverageAndIsStoredWholeAlsoFromAnotherVolume)
{
    const TemporaryFolder destination;
    const QTemporaryDir inMemory("/dev/shm/tarvik-XXXXXX");
    for (const std::int64_t unit : {10, 20'000}) {
        std::string content;
        // The pattern repeats every 251 bytes, which divides none of the block offsets but 0, so a
        // misplaced block shows up in the content.
        for (std::int64_t i = 0; i < 10 * unit; ++i)
            content += static_cast<char>(i % 251);
        FileTransfer::ReceivedFile file(inMemory.path().toStdString(), content.size(),
                                        Base::identityOf(destination / "a.tvk"));
        const auto add = [&](int from, int to) {
            return file.AddData(from * unit, Base::bytesOf(content).subspan(from * unit, (to - from) * unit));
        };
        // These blocks cover 0 to 4 and 5 to 10. Overlaps count once, so 9 of 10 units are there
        // and the gap from 4 to 5 is left.
        EXPECT_FALSE(add(6, 10) || add(0, 2) || add(1, 4) || add(0, 4) || add(5, 7));
        EXPECT_DOUBLE_EQ(file.CompletedPercent(), 0.9);
        EXPECT_THROW((void)file.AddData(10 * unit, Bytes(1)), Base::CorruptData);
        EXPECT_TRUE(add(3, 6));
        // AddData gives true for the block that completes the file, and false when that block
        // comes again.
        EXPECT_FALSE(add(3, 6));

        // A failed move must leave the received data intact, since the next line stores the same
        // file elsewhere.
        EXPECT_ANY_THROW((void)file.MoveToDestination(destination / "missing/a.tvk"));
        EXPECT_TRUE(file.MoveToDestination(destination / "a.tvk"));
        EXPECT_EQ(contentOf(destination / "a.tvk").toStdString(), content);
        EXPECT_THAT(namesIn(destination.path()), ElementsAre("a.tvk"));
    }
    EXPECT_TRUE(namesIn(inMemory.path().toStdString()).empty());
}

TEST(ReceivedFile, OfUploadsOverOneFileThatFinishTogetherOnlyTheFirstReplacesIt)
{
    // The unit holds a file, and several PCs send one of that name each, the last blocks all at once. A store that has
    // found the old file still there must put its own in place before the next one looks.
    constexpr int uploads = 6;
    const TemporaryFolder folder;
    const std::filesystem::path destination = folder / "a.tvk";
    for (const std::uint64_t size : {5'000u, 300'000u}) {
        for (int round = 0; round < 5; ++round) {
            writeFile(destination, "before the uploads");
            std::vector<std::unique_ptr<FileTransfer::ReceivedFile>> files;
            std::vector<std::string> contents;
            for (int upload = 0; upload < uploads; ++upload) {
                contents.emplace_back(size, static_cast<char>('a' + upload));
                // Every upload notes the identity of the old file before the first store begins,
                // so all of them start out entitled to replace it.
                files.push_back(
                    std::make_unique<FileTransfer::ReceivedFile>(folder.path(), size, Base::identityOf(destination)));
                ASSERT_TRUE(files.back()->AddData(0, Base::bytesOf(contents.back())));
            }
            std::latch together(uploads);
            std::array<bool, uploads> replaced{};
            std::vector<std::jthread> stores;
            for (int upload = 0; upload < uploads; ++upload) {
                stores.emplace_back([&, upload] {
                    // The latch releases the threads together, so that their checks of the old
                    // file overlap as far as possible.
                    together.arrive_and_wait();
                    replaced[upload] = files[upload]->MoveToDestination(destination);
                });
            }
            // Destroying a jthread joins it, so replaced is complete before it is read. Until then
            // each thread writes its own element.
            stores.clear();

            ASSERT_EQ(std::ranges::count(replaced, true), 1) << size << " bytes, round " << round;
            const auto first = std::ranges::find(replaced, true) - replaced.begin();
            EXPECT_EQ(contentOf(destination).toStdString(), contents[first]);
            // The uploads that lost still have their data in this folder, so they are destroyed
            // before its names are listed.
            files.clear();
            EXPECT_THAT(namesIn(folder.path()), ElementsAre("a.tvk")) << "nothing half-stored is left";
        }
    }
}

} // namespace
