#include "support/Unit/TestPc.h"

void TestPc::giveOwnAddress(TestUnit& unit)
{
    unit.unit.settings().set("network/address", QString::fromStdString(ownLoopbackAddress()));
    unit.clock.advance(500ms);
}

TestPc::TestPc(TestUnit& unit, const QString& scenario) : unit(unit)
{
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start("/usr/bin/python3", {"-B", testSource("support/pc/scenarios.py").c_str(), scenario,
                                       unit.unit.settings().text("network/address"), unit.root.path().c_str()});
}

bool TestPc::waitUntil(const std::function<bool()>& condition)
{
    unit.runUntil([&] {
        process.waitForFinished(5);
        output += process.readAll();
        return condition() || process.state() == QProcess::NotRunning;
    });
    return condition();
}

testing::AssertionResult TestPc::says(const QByteArray& text)
{
    return testing::AssertionResult(waitUntil([&] { return output.contains(text); })) << output.toStdString();
}

testing::AssertionResult TestPc::succeeds()
{
    process.closeWriteChannel();
    const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; });
    const bool ranThrough = process.error() != QProcess::FailedToStart && process.exitStatus() == QProcess::NormalExit;
    return testing::AssertionResult(ended && ranThrough && process.exitCode() == 0) << output.toStdString();
}
