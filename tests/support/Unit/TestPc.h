#pragma once

#include "support/Unit/TestUnit.h"

#include <QProcess>

/// A PC that plays one scenario of support/pc/scenarios.py against a unit, in a process of its own.
class TestPc {
public:
    /// Gives the unit an address that no other test has. Do it before sharing is switched on.
    static void giveOwnAddress(TestUnit& unit);

    TestPc(TestUnit& unit, const QString& scenario);

    /// Waits for the scenario to print this. The unit's queued calls run meanwhile, and its clock stands still.
    [[nodiscard]] testing::AssertionResult says(const QByteArray& text);
    /// Ends its pause.
    void goOn() { process.write("\n"); }
    /// Ends any pause, and waits for the verdict.
    [[nodiscard]] testing::AssertionResult succeeds();

private:
    bool waitUntil(const std::function<bool()>& condition);

    TestUnit& unit;
    QProcess process;
    QByteArray output;
};
