/*
 * Runs the periodic work off a one-second timer. Each tick announces the time, refreshes the
 * hardware status once faults are ready, and at longer intervals checks the network and the
 * temperature file. That file is written by the system and read only when its write time has
 * changed; its readings go into the shared temperature report, with a warning text when one nears
 * its limit. Start sets the time that the first tick is measured against, so it does so before the
 * timer runs.
 */
#include "CoreTarvik/Control/Unit/UnitClock.h"

#include "Base/Log.h"
#include "CoreTarvik/Control/ECController.h"

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"ECController"};

constexpr int ticksPerNetworkCheck = 30;
constexpr int ticksPerTemperatureCheck = 5;
constexpr auto lateTick = 1500ms;

constexpr auto temperatureFile = "temperature.csv";
constexpr int warningMargin = 50; // tenths of a degree

struct Sensor {
    const char* id;
    std::optional<double> TemperatureReport::*shown;
    const char* warning;
};

constexpr Sensor sensors[] = {
    {"2472", &TemperatureReport::CPUTemp, TR_KEY("CPU Temperature approaching shutdown")},
    {"248C", &TemperatureReport::MPICTemp, TR_KEY("MPIC Temperature approaching shutdown")},
    {"24AE", &TemperatureReport::MAXTemp, TR_KEY("System Temperature approaching shutdown")},
};

/// A value stands between quotes.
std::optional<int> tenthsOfKelvin(const QString& field)
{
    bool valid = false;
    // Takes off the first and last character without looking at them, so the quotes have to be
    // there. A quoted 3031 gives 3031, which celsius turns into 30.0.
    const int value = field.mid(1, field.size() - 2).toInt(&valid);
    return valid ? std::optional(value) : std::nullopt;
}

double celsius(int tenthsOfKelvin)
{
    return (tenthsOfKelvin - 2731) / 10.0;
}

QString logged(std::optional<double> celsius)
{
    return temperatureText(celsius, Utilities::Culture::invariant());
}

} // namespace

UnitClock::UnitClock(ECController& controller) : ControllerDuty(controller), clock(unit.clock(), 1s)
{
    connect(&clock, &Platform::Timer::timeout, this, &UnitClock::clock_Tick);
}

void UnitClock::start()
{
    clock_previous = unit.clock().now();
    clock.start();
}

void UnitClock::clock_Tick()
{
    const Platform::Uptime now = unit.clock().now();
    if (const std::chrono::duration<double> gap = now - std::exchange(clock_previous, now); gap > lateTick)
        Log.info("{0}", Utilities::format("clock_Tick took longer than a second -> {0:0.##}s", gap.count()));
    emit controller.mainPageUpdateClock();

    // The count goes up whether or not the unit is acquiring. The network is due on ticks 1, 31
    // and 61 and the temperatures on 5, 10 and 15, so the two never fall on the same tick.
    if (occasional_check++ % ticksPerNetworkCheck == 0 && !state.IsAcquiring())
        state.System().UpdateNetworkAndIP(true);
    if (state.AreFaultsReady())
        instrument.refreshStatus(state.Status());
    if (occasional_check % ticksPerTemperatureCheck == 0)
        checkTemperatures();
}

void UnitClock::checkTemperatures()
{
    const Utilities::Path& folder = files.Places().local;
    std::error_code missing;
    const auto written = std::filesystem::last_write_time(folder / temperatureFile, missing);
    if (missing) {
        // The system only writes to a file that is there.
        if (!FileHandler::CreateFile(folder, temperatureFile))
            Log.error("create temperature.csv failed");
        // The new file is looked at on the next check, five ticks later.
        return;
    }
    if (written == LastCPUTempTime)
        return;

    // A line that does not parse stays so until the system writes the file again, and a warning must not come back
    // every few seconds because of it. Only a file that could not be read is tried again.
    const std::optional<QString> text = FileHandler::ReadTextFile(folder, temperatureFile);
    if (text)
        LastCPUTempTime = written;
    if (!text || !readTemperatures(*text))
        Log.error("temperature.csv load/parse issue");
}

bool UnitClock::readTemperatures(const QString& text)
{
    TemperatureReport& report = state.Temperatures();
    const TemperatureReport before = report;
    QStringList warnings;
    bool whole = true;

    for (const QString& line : text.split('\n')) {
        const QStringList fields = line.trimmed().split(',');
        // Lines without three fields, such as the empty one after a final line break, are skipped
        // and do not make the result false.
        if (fields.size() != 3)
            continue;
        const std::optional<int> present = tenthsOfKelvin(fields[1]);
        const std::optional<int> limit = tenthsOfKelvin(fields[2]);
        const auto sensor = std::ranges::find_if(sensors, [&](const Sensor& known) { return fields[0] == known.id; });
        if (!present || !limit) {
            whole = false;
        } else if (sensor == std::end(sensors)) {
            Log.info("Mystery temp: {0} {1}c {2}c", fields[0], logged(celsius(*present)), logged(celsius(*limit)));
        } else {
            report.*sensor->shown = celsius(*present);
            // Strictly less than 5 degrees: a limit of 3631 warns at 3582 but not at 3581. The
            // subtraction is widened so that no pair of values from the file can overflow it.
            if (std::int64_t{*limit} - *present < warningMargin)
                warnings << Aapp::Translate(sensor->warning);
        }
    }

    if (!warnings.isEmpty())
        report.TempWarning = warnings.join('\n');
    if (report.MPICTemp != before.MPICTemp || report.MAXTemp != before.MAXTemp)
        Log.info("system temps changed: MPIC {0}, Sys {1}", logged(report.MPICTemp), logged(report.MAXTemp));
    return whole;
}
