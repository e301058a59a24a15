/*
 * Runs the update tool as a child process, passes on its output every 100 ms and returns its exit
 * code, -1 after a crash, or nothing when it did not start or the wait was cut short.
 */
#include "Platform/Linux/Device/UpdateProgram.h"

#include "Base/Log.h"

#include <QProcess>
#include <QStringDecoder>

namespace Platform {

namespace {

constexpr Base::Logger Log{"UpdateProgram"};

} // namespace

QCoro::Task<std::optional<int>> UpdateProgram::run(QStringList arguments, Output output)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A tool that tries to read input meets the end of the file at once instead of waiting.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(settings.text("update/tool"), arguments);
    // The decoder keeps its state between reads, so a character split across two of them comes out
    // whole.
    QStringDecoder utf8(QStringDecoder::Utf8);
    while (tool.state() != QProcess::NotRunning) {
        const bool elapsed = co_await clock.delay(100ms, this);
        if (!elapsed) {
            // The program is ending. Killed in the middle of a commit, the tool would leave half an update installed.
            tool.waitForFinished(-1);
            co_return std::nullopt;
        }
        // Reading after the wait also collects what the tool wrote just before it exited, as the
        // loop's condition is tested only afterwards.
        const QString text = utf8(tool.readAllStandardOutput());
        if (!text.isEmpty() && output)
            output(text);
    }
    if (tool.error() == QProcess::FailedToStart) {
        Log.because(tool.errorString()).error("cannot start the update tool '{0}'", tool.program());
        co_return std::nullopt;
    }
    co_return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

} // namespace Platform
