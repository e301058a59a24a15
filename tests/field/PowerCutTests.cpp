// A child process saves everything and is killed at a random step; an instrument then starts on what it left.
// TARVIK_POWER_CUTS sets the number of cuts. A kill loses nothing that the kernel already has, so this proves the order
// of the steps, and not that the device honours a flush.

#include "FailingStorage.h"
#include "Rounds.h"
#include "Saves.h"

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

namespace fs = std::filesystem;

namespace {

constexpr auto stepVariable = "TARVIK_POWER_CUT_STEP";

void saveEverything(BusyInstrument& bench)
{
    for (const Save& save : allSaves()) {
        bench.faults.clear();
        EXPECT_EQ(save.perform(bench), Report::Saved) << save.name;
    }
}

/// Leaves in `unit` the storage of one that lost its power at that step.
void cutPower(int step, TestUnit& unit)
{
    const TemporaryFolder remains;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(stepVariable, QString::number(step));
    environment.insert("TMPDIR", remains.path().c_str());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=PowerCut.*"});
    ASSERT_TRUE(child.waitForFinished(120'000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().data();
    ASSERT_EQ(child.exitCode(), SIGKILL) << child.readAllStandardError().data();

    for (const fs::path& folder : Utilities::foldersIn(remains.path())) {
        if (fs::exists(folder / "unit.ini"))
            fs::copy(folder, unit.root.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

TEST(PowerCut, LeavesEveryFileOldOrNewAndAnInstrumentThatStarts)
{
    auto bench = std::make_unique<BusyInstrument>();
    if (qEnvironmentVariableIsSet(stepVariable)) {
        const FailingStorage storage(FailingStorage::Trouble::PowerCut, qEnvironmentVariableIntValue(stepVariable));
        return saveEverything(*bench);
    }

    const StoredFiles before = storedUnder(bench->root.path());
    std::optional<FailingStorage> counter(std::in_place);
    saveEverything(*bench);
    const int steps = counter->steps();
    counter.reset();
    const StoredFiles after = storedUnder(bench->root.path());
    bench.reset();

    Chance chance;
    const int cuts = roundsFrom("TARVIK_POWER_CUTS", 6);
    for (int left = cuts; left > 0 && !HasFailure(); --left) {
        const int step = chance.below(steps);
        SCOPED_TRACE(fmt::format("cut at step {} of {}", step, steps));
        TestUnit unit;
        ASSERT_NO_FATAL_FAILURE(cutPower(step, unit));

        RunningInstrument restarted(unit);
        expectOldOrNew(unit, restarted.files, before, after);
        EXPECT_THAT(restarted.technique.Gain(), testing::AnyOf(11, 12));
        restarted.record(100ms);
        EXPECT_TRUE(restarted.controller.SaveTechnique());
        EXPECT_TRUE(fs::exists(restarted.saveDataFile("afterwards")));
    }
    std::cout << cuts << " cuts among " << steps << " steps\n";
}

} // namespace
