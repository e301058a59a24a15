#pragma once

#include "Platform/Simulated/SimulatedUnit.h"
#include "Platform/Simulated/SteppedClock.h"
#include "Utilities/Text/Aapp.h"
#include "support/Support.h"

#include <QCoroTask>

/// A simulated unit in a temporary folder, on a clock that the test steps.
struct TestUnit {
    TestUnit() = default;
    /// A unit whose "unit.ini" holds these lines before it is made, for what its hardware does from the start.
    explicit TestUnit(std::string firstUnitFile) : firstUnitFile(std::move(firstUnitFile)) {}

    TemporaryFolder root;
    Platform::SteppedClock clock;
    const std::string firstUnitFile;
    Platform::SimulatedUnit unit{prepared(root, firstUnitFile), clock};
    Aapp translation{places().package / "Assets/langstrings.txt", unit.system()};

    [[nodiscard]] const Platform::Places& places() { return unit.storage().places(); }

    /// Plugs in a drive, with whatever it held when it was pulled, waits until it is noticed and gives its root.
    std::filesystem::path plugDrive(const std::string& name = "STICK");
    void pullDrive(const std::string& name = "STICK");

    /// Steps the clock until `condition` holds; false when it has not within `limit`. A worker thread takes real time,
    /// so give the limit 0 to wait for one: the clock then stands still while the thread is waited for.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 0ms);

    /// The result of a task, stepping the clock by up to `limit` for it.
    template <class T>
    T await(QCoro::Task<T> task, std::chrono::milliseconds limit = 0ms)
    {
        if (!runUntil([&] { return task.isReady(); }, limit))
            throw std::runtime_error("the task did not finish");
        return QCoro::waitFor(std::move(task));
    }

private:
    static std::filesystem::path prepared(const TemporaryFolder& root, const std::string& unitFile);
};
