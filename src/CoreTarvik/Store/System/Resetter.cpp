#include "CoreTarvik/Store/System/Resetter.h"

#include "Base/Log.h"
#include "CoreTarvik/Store/System/SystemHost.h"
#include "Utilities/Text/Aapp.h"

#include <QPointer>

namespace {

using namespace std::chrono_literals;

constexpr Base::Logger Log{"Resetter"};
constexpr int leastBatteryForWipe = 80; // percent

} // namespace

Resetter::Resetter(Platform::Unit& unit, Utilities::FileHandler& files, SystemHost& host, Reinitialise reinitialise)
    : unit(unit), files(files), host(host), reinitialise(std::move(reinitialise))
{
}

QCoro::Task<> Resetter::PerformFactoryReset()
{
    const QPointer alive(this);
    if (!co_await begin())
        co_return;
    host.ResetDisplayOptions();
    co_await reinitialise();
    if (!alive)
        co_return;
    files.ClearLocalCache();
    host.ClearOutAndInstallDefaultTechniques();
    files.ClearLocalPictures();
    files.ClearLocalDFiles();
    host.ShowApplicationList();
    finish();
}

QCoro::Task<> Resetter::PerformSdWipe()
{
    if (!files.GetSDCardRoot()) {
        host.ShowFault(Aapp::Translate("There does not appear to be an internal SD card installed in this device."));
        co_return;
    }
    if (const SystemHost::PowerSupply supply = host.powerSupply();
        !supply.pluggedIn && supply.batteryPercent < leastBatteryForWipe) {
        host.ShowFault(Aapp::Translate(
            "The unit must be plugged in or have at least 80% battery in order to perform an internal SD card wipe."));
        co_return;
    }
    const QPointer alive(this);
    if (!co_await begin())
        co_return;
    host.ClosePowerPin();
    const QString uri = Platform::Companion::WipeCardUri;
    co_await unit.companion().launch(uri);
    if (!alive)
        co_return;
    files.RestoreCardFolders();
    host.NeverMindReopenPowerPin();
    finish();
}

QCoro::Task<bool> Resetter::begin()
{
    if (std::exchange(resetting, true))
        co_return false;
    host.ShowWaitFrame();
    Utilities::BackgroundFileProcessor& queue = files.Processor();
    for (auto left = 60s; queue.Remain() > 0 && left > 0s; --left) {
        if (!co_await unit.clock().delay(1s, this))
            co_return false;
    }
    if (queue.Remain() > 0) {
        finish();
        co_return false;
    }
    queue.ClearMessages();
    co_return true;
}

void Resetter::finish()
{
    host.HideWaitFrame();
    resetting = false;
}

QCoro::Task<> Resetter::WaitForFileProcessor(QString action)
{
    constexpr int mostStalls = 20;
    const Utilities::BackgroundFileProcessor& queue = files.Processor();
    int stalls = 0;
    for (int last = queue.Remain(); queue.Remain() > 0;) {
        Log.debug("{0} left", queue.Remain());
        stalls = std::exchange(last, queue.Remain()) == queue.Remain() ? stalls + 1 : 0;
        if (stalls > mostStalls) {
            Log.warn("Spent over one second stuck at {0} items to {1}. Breaking out.", last, action);
            co_return;
        }
        if (!co_await unit.clock().delay(50ms, this))
            co_return;
    }
}
