/*
 * Runs a Python scenario as a separate process that plays the PC, and checks its output and exit
 * status.
 */
#include "support/Unit/TestPc.h"

#include <thread>

void TestPc::giveOwnAddress(TestUnit& unit)
{
    unit.unit.settings().set("network/address", QString::fromStdString(ownLoopbackAddress()));
    unit.clock.advance(500ms);
}

TestPc::TestPc(TestUnit& unit, std::string_view scenario) : unit(unit), input(nullptr, ::pclose)
{
    // Errors go to the same file as the output, so `says` can stop early at a traceback.
    const std::string command =
        fmt::format("/usr/bin/python3 -B '{}' {} {} '{}' > '{}' 2>&1", testSource("support/pc/scenarios.py").native(),
                    scenario, unit.unit.settings().text("network/address").toStdString(), unit.root.path().native(),
                    (folder / "output").native());
    input.reset(::popen(command.c_str(), "we"));
}

testing::AssertionResult TestPc::says(const QByteArray& text)
{
    // The script needs real time, hence the sleep.
    unit.runUntil([&] {
        std::this_thread::sleep_for(2ms);
        return output().contains(text) || output().contains("Traceback");
    });
    return testing::AssertionResult(output().contains(text) && !output().contains("Traceback"))
           << output().toStdString();
}

testing::AssertionResult TestPc::succeeds()
{
    // `release` keeps the deleter from closing the stream again; `pclose` waits for the script to
    // end.
    const bool succeeded = input && ::pclose(input.release()) == 0;
    return testing::AssertionResult(succeeded) << output().toStdString();
}
