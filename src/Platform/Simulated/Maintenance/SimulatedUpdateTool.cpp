#include "Platform/Simulated/Maintenance/SimulatedUpdateTool.h"

#include "Base/Rounding.h"

#include <QFileInfo>

namespace Platform {
namespace {

constexpr int failed = 1;
constexpr int badArguments = 2;

} // namespace

SimulatedUpdateTool::SimulatedUpdateTool(const UnitFile& settings, Clock& clock, Power& power)
    : settings(settings), clock(clock), power(power)
{
}

QCoro::Task<std::optional<int>> SimulatedUpdateTool::run(QStringList arguments, Output output)
{
    const QString command = arguments.value(0);
    if (command == "-stage")
        co_return co_await stage(arguments.value(1), output);
    if (command == "-commit")
        co_return co_await commit(output);
    if (command != "-getinstalledpackages")
        co_return badArguments;
    output("Custom.SMBIOS,PLAT,10.4.2.0\nSabrel,MainOS,10.3.1.0\n");
    co_return 0;
}

QCoro::Task<int> SimulatedUpdateTool::stage(QString path, Output output)
{
    const QString name = QFileInfo(path).fileName();
    output("Staging " + name + " ... ");
    if (!co_await clock.delay(800ms, this))
        co_return failed;
    if (!QFileInfo::exists(path)) {
        output("not found\n");
        co_return failed;
    }
    staged.append(name);
    output("done\n");
    co_return 0;
}

QCoro::Task<int> SimulatedUpdateTool::commit(Output output)
{
    const QStringList packages = std::exchange(staged, {});
    for (const QString& name : packages) {
        output("Installing " + name + "\n");
        if (!co_await clock.delay(1000ms, this))
            co_return failed;
    }
    const int exitCode =
        packages.isEmpty() ? failed : Base::truncateTo<int>(settings.number("update/commit_exit_code").value_or(0));
    output(exitCode == 0 ? "The update is committed.\n" : "The update was not committed.\n");
    if (exitCode == 0)
        power.restart(5s);
    co_return exitCode;
}

} // namespace Platform
