/*
 * Turns changes in the unit's settings into faults, button presses and a rewritten temperature
 * file. A change signal leads to `settingChanged`, which queues faults and presses until someone
 * collects them. `refresh` then copies battery, mains and FPGA temperature into the status and
 * emits signals for what has changed and for the queued faults. Temperatures take a second path,
 * through a CSV file that is written at construction and again with each temperature setting.
 */
#include "Instrument/Simulated/Housekeeping.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "Base/SafeFile.h"

namespace Simulated {

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"Housekeeping"};

constexpr double ShutdownCelsius = 85;
constexpr int FpgaAboveBoard = 6;

struct Sensor {
    const char* id;
    const char* key;
};
constexpr Sensor Sensors[] = {
    {"2472", "instrument/cpu_celsius"},
    {"248C", "instrument/board_celsius"},
    {"24AE", "instrument/system_celsius"},
};

// 0 °C gives 2731 and 85 °C gives 3581.
int tenthsOfKelvin(double celsius)
{
    return Base::roundTo((celsius + 273.1) * 10);
}

/// A temperature fault carries what the board reads, as the status screens and the self-tests show it.
FaultInfo faultOf(int code, const Platform::UnitFile& settings)
{
    FaultInfo fault{.Fault = code};
    (code < FaultCode::BufferOverflow ? fault.IsWarning : fault.IsError) = true;
    fault.IsFatal = code == FaultCode::NoData || code >= FaultCode::OperatingSystemError;
    // The board temperature is read when the fault is raised, so a later change of the setting
    // does not alter a fault that still waits for `refresh`.
    if (code == FaultCode::TemperatureHigh || code == FaultCode::TemperatureLow)
        fault.Param1 = boardCelsius(settings);
    if (code == FaultCode::VoltageHigh || code == FaultCode::VoltageLow) {
        fault.Param1 = 5000;
        fault.Param2 = code == FaultCode::VoltageHigh ? 5460 : 4520;
    }
    return fault;
}

} // namespace

double boardCelsius(const Platform::UnitFile& settings)
{
    return settings.number("instrument/board_celsius").value_or(0);
}

int fpgaCelsius(const Platform::UnitFile& settings)
{
    return Base::roundTo(boardCelsius(settings) + FpgaAboveBoard);
}

Housekeeping::Housekeeping(Platform::SimulatedUnit& unit) : unit(unit)
{
    connect(&unit.settings(), &Platform::UnitFile::changed, this, &Housekeeping::settingChanged);
    writeTemperatures();
}

void Housekeeping::raise(int code)
{
    faults.push_back(faultOf(code, unit.settings()));
}

// A press is stored only when its flag reads true, and switching the flag off again does not take
// it back. Two presses before `takePress` count as one, since the set keeps a key once.
void Housekeeping::settingChanged(const QString& key)
{
    const Platform::UnitFile& settings = unit.settings();
    if (key == "instrument/fault") {
        if (const auto code = settings.number(key))
            raise(Base::roundTo(*code));
    } else if (key.startsWith("instrument/scanner_")) {
        if (settings.flag(key))
            presses.insert(key);
    } else if (key.endsWith("_celsius")) {
        writeTemperatures();
    }
}

void Housekeeping::refresh(StatusInfo& status)
{
    const Platform::UnitFile& settings = unit.settings();
    const int battery = Base::roundTo(settings.number("power/battery").value_or(0));
    status.BatteryPct = battery;
    if (!settings.text("power/mains").isEmpty())
        status.PluggedIn = settings.flag("power/mains");
    status.FPGATemp = fpgaCelsius(settings);

    // `announcedBattery` starts empty and an empty optional differs from every number, so the
    // first refresh always announces the charge. `linked` starts true, so the first refresh
    // announces the connection only if it is down.
    if (std::exchange(announcedBattery, battery) != battery)
        emit status.BatteryPercentChanged(battery);
    if (const bool connected = settings.flag("instrument/connected"); std::exchange(linked, connected) != connected)
        emit status.DeviceConnectionChanged(connected);
    // The list is emptied before the first signal goes out. A fault raised by a receiver lands in
    // the new list and waits for the next refresh, without disturbing this loop.
    for (const FaultInfo& fault : std::exchange(faults, {}))
        emit status.Fault(fault);
}

// A sensor without a setting is written as 0 °C, that is 2731.
void Housekeeping::writeTemperatures()
{
    std::string lines;
    for (const Sensor& sensor : Sensors)
        lines += fmt::format("{},\"{}\",\"{}\"\r\n", sensor.id,
                             tenthsOfKelvin(unit.settings().number(sensor.key).value_or(0)),
                             tenthsOfKelvin(ShutdownCelsius));

    // Its reader goes by the time stamp, so two writes never share one.
    temperaturesWritten = std::max(std::filesystem::file_time_type::clock::now(), temperaturesWritten + 1s);
    Base::SafeFile file(unit.storage().places().local / "temperature.csv");
    file.write(Base::bytesOf(lines));
    file.setModificationTime(temperaturesWritten);
    if (!file.commit())
        Log.warn("cannot write temperature.csv: {}", file.error().message());
}

} // namespace Simulated
