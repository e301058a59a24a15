/*
 * Brings the program up step by step: the options, the root folder, the lock for a single
 * instance, the Qt application, and then the unit, the instrument and the app around the event
 * loop. A later start ends before the Qt application is made, once it has tried to hand its URI to
 * the first.
 */
#include "Platform/Linux/LinuxUnit.h"
#include "Platform/Linux/Speaker.h"
#include "Platform/RealClock.h"
#include "Platform/Simulated/SimulatedUnit.h"
#include "Tarvik/App/App.h"
#include "Tarvik/App/Main/Options.h"
#include "Tarvik/App/Main/TerminationSignals.h"
#include "Tarvik/App/SingleInstance.h"
#include "Tarvik/Shell/Keys/UnitCase.h"

#include <QApplication>
#include <QScreen>

namespace {

bool hasRoomForCase()
{
    return QApplication::primaryScreen()->size().width() >= UnitCase::narrowestForCase;
}

int run(const Options& options, SingleInstance& instance)
{
    // Later objects here refer to earlier ones, so the order of declaration matters for the end
    // too: the app is destroyed before the instrument, the units and the clock.
    Platform::RealClock clock;
    Platform::Speaker speaker;
    // The instrument is simulated on a real device too, and there keeps its files apart from the device's.
    Platform::SimulatedUnit simulated(options.linuxUnit ? options.root / "instrument" : options.root, clock, &speaker);
    const std::unique_ptr<Platform::Unit> device =
        options.linuxUnit ? Platform::makeLinuxUnit(options.root, clock, Platform::LinuxHost::thisDevice()) : nullptr;
    SimulatedInstrument instrument(simulated);

    // A real device shows the screen alone, whatever the size of its display.
    const bool withCase = !device && hasRoomForCase();
    App app(device ? *device : simulated, instrument, withCase);
    const TerminationSignals termination([&] { app.quit(); });
    QObject::connect(&instance, &SingleInstance::activated, &app, &App::Boom);
    QObject::connect(&app, &App::finished, [] { QApplication::exit(); });
    app.show(QApplication::primaryScreen()->availableSize());
    app.Boom(options.uri);
    return QApplication::exec();
}

int fail(const std::string& reason)
{
    fmt::print(stderr, "tarvik: {}\n", reason);
    return 1;
}

} // namespace

int main(int argc, char** argv)
try {
    Base::installCrashHandler();
    const std::variant<Options, int> parsed = Options::parse(QStringList(argv, argv + argc));
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    const Options& options = std::get<Options>(parsed);

    // The folder must exist before the next line, which resolves its canonical path and puts the
    // lock file in it.
    std::filesystem::create_directories(options.root);
    SingleInstance instance(options.root);
    if (!instance.isFirst())
        return instance.handOver(options.uri) ? 0 : fail("the program that is running on this unit does not answer");
    // This is the first program, so there is none to end. Going on would make Boom() quit before
    // exec(), when exit() has no effect yet.
    if (options.uri == App::quitUri)
        return 0;

    // Qt is shown the program's name alone, so it does not act on arguments that are meant for
    // Options. It keeps a reference to the count, which therefore has to live as long as `qt`.
    int programNameOnly = 1;
    const QApplication qt(programNameOnly, argv);
    instance.listen();
    return run(options, instance);
} catch (const std::filesystem::filesystem_error& error) {
    return fail(fmt::format("cannot write to {}: {}", error.path1().string(), error.code().message()));
}
