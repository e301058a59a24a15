#pragma once

#include "support/Unit/TestUnit.h"

#include <cstdio>

/// A PC that plays one scenario of support/pc/scenarios.py against a unit, in a process of its own. That is no
/// QProcess, because once one has started, the thread sanitizer takes this program for the child and no longer sees its
/// locks.
class TestPc {
public:
    /// Gives the unit an address that no other test has. Do it before sharing is switched on.
    static void giveOwnAddress(TestUnit& unit);

    TestPc(TestUnit& unit, std::string_view scenario);

    /// Waits for the scenario to print this. The unit's queued calls run meanwhile, and its clock stands still.
    [[nodiscard]] testing::AssertionResult says(const QByteArray& text);
    /// Ends its pause, and waits for the verdict.
    [[nodiscard]] testing::AssertionResult succeeds();

private:
    [[nodiscard]] QByteArray output() const { return contentOf(folder / "output"); }

    TestUnit& unit;
    TemporaryFolder folder;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> input;
};
