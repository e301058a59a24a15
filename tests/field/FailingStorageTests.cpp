// Every kind of trouble at every step of every save and copy. That is all there is to try, so there is no long round.

#include "FailingStorage.h"
#include "Saves.h"

#include "Base/SafeFile.h"

#include <cerrno>

// GoogleTest finds this by its signature and also builds the test names from it, so each save's
// name must be unique and valid within a test name.
void PrintTo(const Save& save, std::ostream* out)
{
    *out << save.name;
}

namespace {

using Trouble = FailingStorage::Trouble;

struct Outcome {
    Report report;
    int steps;
};

// The trouble lasts only as long as this call, so building the instrument and looking at its files
// afterwards are neither counted nor disturbed.
Outcome attempt(const Save& save, BusyInstrument& bench, Trouble trouble = Trouble::None, int step = 0)
{
    const FailingStorage storage(trouble, step);
    const Report report = save.perform(bench);
    return {report, storage.steps()};
}

using TroubledStorage = testing::TestWithParam<Save>;

TEST_P(TroubledStorage, LeavesTheOldFileTellsTheOperatorAndRecovers)
{
    auto bench = std::make_unique<BusyInstrument>();
    const StoredFiles before = storedUnder(bench->root.path());
    // Gives both the number of steps to try and the files that a complete save leaves.
    const Outcome untroubled = attempt(GetParam(), *bench);
    const StoredFiles after = storedUnder(bench->root.path());
    ASSERT_EQ(untroubled.report, Report::Saved);
    // With no steps counted, the loops below would try nothing and the test would still pass.
    ASSERT_GE(untroubled.steps, 2);

    for (const Trouble trouble : {Trouble::Full, Trouble::Pulled, Trouble::Glitch}) {
        for (int step = 0; step < untroubled.steps && !HasFailure(); ++step) {
            SCOPED_TRACE(fmt::format("trouble {} at step {} of {}", static_cast<int>(trouble), step, untroubled.steps));
            // Ends the old instrument before the next is built; the assignment alone would have
            // both alive for a while.
            bench.reset();
            bench = std::make_unique<BusyInstrument>();
            const Report report = attempt(GetParam(), *bench, trouble, step).report;

            expectOldOrNew(*bench, bench->files, before, after);
            EXPECT_NE(report, Report::Nothing);
            // Holds in one direction only: success must mean the new files are there, but a
            // reported failure may leave either the old or the new ones.
            EXPECT_TRUE(report != Report::Saved || storedUnder(bench->root.path()) == after) << "reported as saved";

            bench->faults.clear();
            bench->files.Processor().ClearMessages();
            // Runs on the same instrument that met the trouble, so leftovers of the failed attempt
            // must not block the next.
            EXPECT_EQ(GetParam().perform(*bench), Report::Saved) << "once the trouble is over";
        }
    }
    std::cout << GetParam().name << ": " << untroubled.steps << " steps\n";
}

// Takes begin and end from two calls, so allSaves() must give the same lasting list each time.
INSTANTIATE_TEST_SUITE_P(Every, TroubledStorage, testing::ValuesIn(allSaves().begin(), allSaves().end()),
                         testing::PrintToStringParamName());

// Such a file system says so in one of three ways, and the saves go on as they would elsewhere, replacing nothing.
TEST_P(TroubledStorage, SavesWhereAFileSystemCannotRefuseToReplaceByItself)
{
    auto bench = std::make_unique<BusyInstrument>();
    attempt(GetParam(), *bench);
    const StoredFiles after = storedUnder(bench->root.path());

    for (const int refusal : {EINVAL, ENOSYS, EOPNOTSUPP}) {
        SCOPED_TRACE(refusal);
        bench.reset();
        bench = std::make_unique<BusyInstrument>();
        FailingStorage storage;
        storage.refuseExclusiveRenames(refusal);
        EXPECT_EQ(GetParam().perform(*bench), Report::Saved);
        EXPECT_EQ(storedUnder(bench->root.path()), after);

        Base::SafeFile picture(bench->root / "menu.jpg");
        picture.write(Base::bytesOf(std::string("screenshot")));
        // The name is taken after the picture was written but before it is committed, so only the
        // commit itself can notice.
        writeFile(bench->root / "menu.jpg", "upload");
        EXPECT_EQ(picture.commitAsNew(bench->root / "menu.jpg"), std::errc::file_exists);
        EXPECT_EQ(contentOf(bench->root / "menu.jpg"), "upload");
    }
}

} // namespace
