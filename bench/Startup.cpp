// How soon a new unit is ready for the operator, and what it costs to leave it alone.

#include "Platform/RealClock.h"
#include "Platform/Simulated/SimulatedUnit.h"
#include "Report.h"
#include "Tarvik/App/App.h"
#include "Tarvik/Shell/Keys/UnitCase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

using namespace std::chrono_literals;

namespace {

// Runs the event loop for the given time, so timers and painting go on as usual and the thread
// sleeps in between.
void runFor(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    // Started before Qt is, so that creating the `QApplication` counts towards the start-up time.
    sinceStart.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication qt(argc, argv);
    const QTemporaryDir root;
    Platform::RealClock clock;
    Platform::SimulatedUnit unit(root.path().toStdString(), clock, nullptr);
    SimulatedInstrument instrument(unit);
    App app(unit, instrument, true);
    app.window().show();

    while (!app.page())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Paints at once instead of queueing an update, so the time includes the first drawing of the
    // page.
    app.window().repaint();
    Bench::report("A new unit shows the application list", static_cast<double>(sinceStart.elapsed()), "limit", 1200, 1);

    constexpr std::chrono::seconds idleTime = 10s;
    // A second for start-up work to die down before the idle measurement.
    runFor(1s);
    // `clock` counts processor time of the whole process, not elapsed time: 0.2 s used in 10 s
    // gives 2 %.
    const std::clock_t before = std::clock();
    runFor(idleTime);
    const double busySeconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    Bench::report("Idle, share of one core", 100 * busySeconds / idleTime.count(), "limit", 2, 1, "%");
}
