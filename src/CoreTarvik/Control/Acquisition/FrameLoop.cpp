#include "CoreTarvik/Control/Acquisition/FrameLoop.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"

#include <QScopedValueRollback>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"ECController"};

constexpr auto speedInterval = 250ms;
/// Without data for this long, the probe has stopped.
constexpr auto standstill = 1s;

constexpr double simulatedShareOfTopSpeed = 0.8;
constexpr double simulatedCmPerSecond = 12.7;

} // namespace

FrameLoop::FrameLoop(ECController& controller, const Partners& partners)
    : ControllerDuty(controller), partners(partners)
{
    connect(&controller, &ECController::isAcquiringChanged, this, [this] {
        lastData = unit.clock().now();
        travel = {};
    });
}

void FrameLoop::processRefresh()
{
    if (disable_updater)
        return;
    if (already_updating)
        return Log.info("got a nested update");

    const QScopedValueRollback updating(already_updating, true);
    if (showTemperatureWarning()) {
        // Before the buttons are looked at, and a press of this frame is not left for the next one.
        takeScannerPresses();
        return;
    }
    if (obeyScannerButtons())
        return;
    if (state.IsAcquiring())
        return acquireFrame();
    partners.saves.writeWhenDue();
    partners.refresh.serve();
}

bool FrameLoop::showTemperatureWarning()
{
    const QString warning = std::exchange(state.Temperatures().TempWarning, {});
    if (!warning.isEmpty())
        stopWithFault(warning);
    return !warning.isEmpty();
}

void FrameLoop::stopWithFault(const QString& message)
{
    controller.HaltAcquisition();
    showFault(message);
}

void FrameLoop::setSuspended(bool suspended)
{
    if (std::exchange(disable_updater, suspended) && !suspended)
        takeScannerPresses();
}

FrameLoop::ScannerPresses FrameLoop::takeScannerPresses()
{
    const bool start = instrument.punchedScannerStartButton();
    const bool hold = instrument.getScannerHold();
    return {start || hold, instrument.getScannerBal()};
}

bool FrameLoop::obeyScannerButtons()
{
    const ScannerPresses pressed = takeScannerPresses();
    // A remote viewer has the scanner's buttons while it is connected.
    if ((!pressed.start && !pressed.balance) || instrument.anyActiveNapiConnections())
        return false;
    const ScannerButton button = pressed.start ? ScannerButton::Start : ScannerButton::Balance;
    const bool obeyed = pressed.start || state.IsAcquiring();
    // The screen takes the press under its banner and its wait. Without a screen, under the wait the press does what
    // the keys do there: nothing.
    if (controller.isHeard(&ControllerEvents::scannerButtonPressed))
        emit controller.scannerButtonPressed(button);
    else if (!controller.ShowingWaitFrame())
        state.ScannerButtonPressed(button);
    else
        return false;
    return obeyed;
}

void FrameLoop::acquireFrame()
{
    const Platform::Uptime now = unit.clock().now();
    const Seconds elapsed = now - lastData;
    const bool simulated = options.AcquisitionMode() == AcquisitionMode::Simulation;
    const std::optional<ECData::Intake> intake = simulated ? simulateData(elapsed) : checkForData();
    if (!intake)
        return;
    if (elapsed > 0s)
        fps = Base::roundTo(1 / elapsed.count());

    if (intake->slices > 0) {
        lastData = now;
        data.prepareData();
        checkAlarms(intake->slices);
        partners.refresh.serveWithData(intake->slices);
        updateSpeed(intake->abs_counts, elapsed);
        if (technique.IsNoiseTest())
            partners.noiseTest.step();
    } else {
        // A probe that rests brings no frame that would look at the alarms again, yet what is shown of the slices
        // looked at last changes: with a null, a clear or a display null, and with every setting that has the displays
        // drawn afresh (a rotation, a scale, an automatic calibration, the alarm region). The output and the indicator
        // follow before the displays draw it.
        bool lookedAgain = false;
        const auto lookAgain = [&] {
            checkAlarms(lookedAt.slices);
            lookedAgain = true;
        };
        // A probe sampled by distance sends nothing at rest, but its settings may still change.
        if (technique.EncoderSampling())
            partners.refresh.serve(lookAgain);
        if (elapsed > standstill && probe.EncoderAssembly().HasAxialEncoder())
            emit controller.mainPageUpdateCurrentSpeed(0);
        if (!lookedAgain && data.LastDataClear != lookedAt.cleared)
            lookAgain();
    }
    partners.liveCalibration.countDown();
}

std::optional<ECData::Intake> FrameLoop::checkForData()
{
    if (!instrument.checkForData() || instrument.getData().empty())
        return ECData::Intake{};
    if (const int words = instrument.getDataShortsPerSlice(); words != data.ShortsPerSlice()) {
        const QString message =
            Utilities::format("bad data generation. or something. {0} != {1}", words, data.ShortsPerSlice());
        Log.error("{0}", message);
        stopWithFault(message);
        return std::nullopt;
    }
    state.updateCurrentRPM(instrument.getCurrentRPM());
    return data.receiveData(instrument.getData());
}

ECData::Intake FrameLoop::simulateData(Seconds elapsed)
{
    const double topSpeed = data.encoder().MaxSpeed_CmPerSec;
    const double speed = topSpeed > 0 ? simulatedShareOfTopSpeed * topSpeed : simulatedCmPerSecond;
    const double rate = technique.EncoderSampling() ? technique.SamplesPerCm() * speed : technique.SampleRate();
    const int slices = Base::roundTo(rate * elapsed.count());
    const ECData::Intake intake{slices, data.simulator().simulateData(slices)};
    // Unless the operator chose it, the simulation only stands in for a lost link, and the data set says so for as
    // long as it holds any of it.
    if (slices > 0 && state.instrumentMissing())
        data.tookStandInData();
    return intake;
}

void FrameLoop::checkAlarms(int slices)
{
    if (state.LiveWizarding())
        return;
    lookedAt = {slices, data.LastDataClear};
    const std::optional<ECData::AlarmStatus>& status = data.alarms().checkAlarms(slices);
    emit controller.mainPageUpdateAlarms(status);
    partners.acquisition.setAlarming(status && !status->alarms.isEmpty());
}

void FrameLoop::updateSpeed(int encoderCounts, Seconds elapsed)
{
    const TarvoEncoderAssembly& encoders = probe.EncoderAssembly();
    if (!encoders.HasAxialEncoder() || !technique.EncoderSampling())
        return;
    travel.time += elapsed;
    travel.counts += encoderCounts;
    if (travel.time < speedInterval)
        return;
    const Travel done = std::exchange(travel, {});
    emit controller.mainPageUpdateCurrentSpeed(std::abs(encoders.AxialDistanceCm(static_cast<float>(done.counts))) /
                                               done.time.count());
}
