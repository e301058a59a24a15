/*
 * Prepares a simulated unit's folder, plugs and pulls drives by moving folders under `root`, and
 * steps the clock until a condition holds.
 */
#include "support/Unit/TestUnit.h"

#include <QDeadlineTimer>

#include <thread>

namespace fs = std::filesystem;

// Runs while `unit` is being constructed, so `root` and `firstUnitFile` must stay declared before
// it.
fs::path TestUnit::prepared(const TemporaryFolder& root, const std::string& unitFile)
{
    if (!unitFile.empty())
        writeFile(root / "unit.ini", QByteArray::fromStdString(unitFile));
    return root.path();
}

fs::path TestUnit::plugDrive(const std::string& name)
{
    const fs::path drive = root / "usb" / name;
    // A name that was not pulled before gets an empty folder, so the rename has something to move.
    fs::create_directories(root / "pulled" / name);
    fs::rename(root / "pulled" / name, drive);
    clock.advance(500ms);
    return drive;
}

void TestUnit::pullDrive(const std::string& name)
{
    fs::create_directories(root / "pulled");
    fs::rename(root / "usb" / name, root / "pulled" / name);
    clock.advance(500ms);
}

bool TestUnit::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const Platform::Uptime end = clock.now() + limit;
    // This only ends a test that has already failed; one that passes never waits for it.
    const QDeadlineTimer patience(30s);
    for (clock.advance(0ms); !condition(); std::this_thread::yield()) {
        // With a limit of 0 the simulated time is up at once, and the real 30 s alone decide.
        if (clock.now() >= end && patience.hasExpired())
            return false;
        clock.advance(std::clamp<Platform::Uptime>(end - clock.now(), 0ms, 10ms));
    }
    return true;
}
