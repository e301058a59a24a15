/*
 * Switches the instrument's link on and off, and sends the unit's versions and serial number
 * before the link comes on. The switch position is stored before anything else happens, because
 * the coroutine gathers the versions asynchronously and reads that position again at its end.
 * Switching off takes effect at once.
 */
#include "CoreTarvik/Control/Unit/RemoteViewer.h"

#include "CoreTarvik/Control/ECController.h"

namespace {

QString marked(const QString& version, bool development)
{
    return development ? version + " (DEV)" : version;
}

} // namespace

void RemoteViewer::setActive(bool active)
{
    const bool wasActive = std::exchange(last_one, active);
    if (!active)
        instrument.setNapiActive(false);
    else if (!wasActive)
        introduceAndActivate();
}

QCoro::Task<> RemoteViewer::introduceAndActivate()
{
    // This object may be destroyed while the tool runs, so no member is touched after the wait
    // until this has been checked.
    const QPointer alive(this);
    const std::optional<QString> packages = co_await unit.updateTool().installedPackages();
    if (!alive)
        co_return;

    const QString unknown = "unknown";
    const std::optional<QString> image = Platform::UpdateTool::imageVersion(packages.value_or(QString()));
    const std::optional<QString> companion = Platform::UpdateTool::companionVersion(packages.value_or(QString()));
    const QString fpga = instrument.inquiry().FPGAVersion;
    instrument.sendTarvikInfoToInstrument({
        .OSVersion = ": " + unit.system().operatingSystemVersion(),
        .SWVersion = VersionInformation::CurrentSwVersion(),
        .ImageVersion = image ? marked(*image, state.IsDevFFU()) : unknown,
        .SabrelVersion = companion ? marked(*companion, companion->startsWith("99.")) : unknown,
        .FPGAVersion = fpga.isEmpty() ? unknown : fpga,
        .SerialNumber = state.SerialNumber(),
    });
    // The switch may have been turned off again while the tool ran.
    instrument.setNapiActive(last_one);
}
