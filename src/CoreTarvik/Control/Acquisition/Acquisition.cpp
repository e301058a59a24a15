/*
 * Carries out requests to start, stop, null and clear a scan, with the instrument's answer
 * deciding what state.IsAcquiring says. A start passes readyToStart, then start sends the set-up
 * and refits the data set before the instrument runs; a stop goes straight to the instrument.
 * After either, showNewState brings the alarm outputs and displays into line with the flag. A null
 * is split in two, a request that shows the wait frame and a timed callback that does the work,
 * with nulling guarding the gap between them.
 */
#include "CoreTarvik/Control/Acquisition/Acquisition.h"

#include "Base/Log.h"
#include "Base/Rounding.h"
#include "CoreTarvik/Control/ECController.h"

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"ECController"};

/// Lets the wait frame be drawn before the null holds up the screen.
constexpr auto beforeNull = 1ms;
constexpr auto simulatedNull = 1000ms;

// An absolute tolerance. Near 100 counts per cm adjacent floats lie about 7.6e-6 apart, so a value
// one step off still counts as the same; from 128 up the steps are at least 1.5e-5 and only equal
// values do.
constexpr float sameResolution = 1e-5f; // counts per cm

} // namespace

Acquisition::Acquisition(ECController& controller, const Partners& partners)
    : ControllerDuty(controller), partners(partners)
{
    on(&AppState::holdAction, [this] { toggleAcquire(); });
    on(&AppState::instrumentNullAction, [this] { nullRequested(); });
    on(&AppState::clearAction, [this] { clearRequested(); });
    on(&AppState::balanceHeadChanAction, [this] {
        if (state.refusedOnStandIn(AppState::StandInUse::Null))
            return;
        data.balanceData(headChan());
        setupChanged();
    });
}

void Acquisition::toggleAcquire()
{
    Log.info("Toggling acquire");
    controller.CancelLiveCalibration();
    state.resetRPM();

    // Read before stop() changes the flag, so that the end of this method can tell a stop that
    // took effect from a start that failed.
    const bool stopping = state.IsAcquiring();
    if (stopping)
        stop();
    else if (readyToStart())
        start();
    else
        return;
    showNewState();
    Log.info("Done toggling acquire");
    // Every way of stopping comes through here: the keys, the power key, a fault, the heat, the scanner's button.
    if (stopping && !state.IsAcquiring())
        partners.wizard.acquisitionStopped();
}

bool Acquisition::readyToStart()
{
    // The restart that installs an update would cut the scan short, and its recording with it.
    if (const SystemOptions& system = state.System(); system.IsUpdating()) {
        showFault(Aapp::Translate(
            system.SoftwareUpdateRefusal()
                ? TR_KEY("The update is committed and waits for the unit to restart. Choose Reboot on the Software "
                         "Update screen.")
                : TR_KEY(
                      "An update is being installed. Scanning can start again after the restart that completes it.")));
        return false;
    }
    // Runs before the remaining checks, so a start refused further down has already left review
    // mode.
    controller.exitReviewMode();
    if (!state.OkToAcquire())
        return false;
    // An encoder calibration starts whatever array is connected, and the resolution is not
    // remembered here.
    if (!state.CalibratingEncoder()) {
        if (technique.Probe() == ProbeType::SurfaceArray && probe.FlexFamily() != technique.ArrayAssembly()) {
            state.ShowProbeMismatchFault();
            return false;
        }
        rememberCustomEncoder();
    }
    if (technique.IsNoiseTest() && !files.GetUSBRoot()) {
        showFault(Aapp::Translate("Please plug in a USB drive to use the noise test mode"));
        return false;
    }
    return true;
}

void Acquisition::rememberCustomEncoder()
{
    TarvoEncoderAssembly& encoders = probe.EncoderAssembly();
    if (encoders.AssemblyType() != EncoderAssemblyType::Custom || !encoders.HasAxialEncoder())
        return;
    const std::optional<float> resolution = encoders.AxialEncoder()->CountsPerCmOverride();
    const std::optional<float> remembered = options.LastCustomEncoderResolution;
    // Without an override the remembered value stays; with nothing remembered yet, an override is
    // stored at once.
    if (!resolution || (remembered && std::abs(*resolution - *remembered) <= sameResolution))
        return;
    options.LastCustomEncoderResolution = resolution;
    controller.RequestOptionsSave();
}

void Acquisition::start()
{
    // The set-up is read back below, and that must not undo the last adjustments.
    partners.saves.writeSetup();
    if (!state.LiveWizarding())
        options.unforceReviewDispMode(technique);
    partners.noiseTest.rewind();
    // Comes before prepareDataSet, which reads the sample rate and the coil places back from the
    // instrument. A refusal returns before the technique is cached or the data set touched.
    if (!partners.setup.send(state.NoiseTestMode() || state.IsoTestMode()))
        return showFault(InstrumentSetup::refusalMessage());

    if (!state.inTestMode()) {
        Log.info("Caching technique");
        files.CacheTechnique(technique);
    }
    partners.setup.prepareDataSet();
    // prepareDataSet has emptied the data set, so the stored set-up and underlay go in after it.
    // An iso test runs without them.
    if (!technique.IsIsoTest()) {
        Log.info("Loading setup");
        files.LoadSetup(data);
        files.LoadUnderlayData(data);
    }
    data.clearData();

    partners.selfTests.abortIfRunning();
    // An uncalibrated conductivity technique is handed to the wizard instead of being started
    // here. The CalibratingConductivity test lets a calibration's own acquisition through, which
    // would otherwise be sent back to beginCurves.
    if (technique.IsConductivity() && !state.CalibratingConductivity() && !data.conductivityCalibrated())
        return partners.wizard.beginCurves();

    Log.info("Telling instrument to start acquire");
    instrument.setDynamicSampleModeInInstrument(options.DynamicSampling() && state.IsDevFFU());
    instrument.setAnalogOutputRotation(Base::roundTo(data.geometry().RotationSetting(0)));
    // The flag takes the instrument's answer, so a start that it refuses leaves the state idle and
    // the noise test unbegun.
    setAcquiring(instrument.startAcquire());
    if (state.IsAcquiring() && technique.IsNoiseTest())
        partners.noiseTest.begin();
}

void Acquisition::stop()
{
    Log.info("Telling instrument to stop acquire");
    // A stop that the instrument refuses keeps the flag true, and toggleAcquire then does not tell
    // the wizard.
    setAcquiring(!instrument.stopAcquire());
    data.measurer().setAxialMeasEndOffset(data.AvailableSlices() / 2);
}

// Sets the flag without announcing it. isAcquiringChanged goes out from showNewState, once start
// or stop has finished its work.
void Acquisition::setAcquiring(bool acquiring)
{
    state.setIsAcquiring(acquiring);
    Log.info("IsAcquiring is now {0}", acquiring);
}

void Acquisition::showNewState()
{
    if (!state.IsAcquiring()) {
        instrument.setAlarmOutputs(false);
        // Matches the outputs just written. Left true, it would make setAlarming take the first
        // alarm of the next scan for no change, and the outputs would stay off.
        prev_alarm_state = false;
    }
    emit controller.isAcquiringChanged();

    if (!state.IsAcquiring()) {
        options.applyDefaultReviewDisplayMode(technique);
        if (state.ActivePanel() == PanelFunction::Alarms)
            options.forceLissReviewDispMode(technique, true);
    } else if (!state.LiveWizarding() && !options.applyDefaultAcqDisplayMode(technique)) {
        // There and back again, which leaves a mode that the technique has disabled.
        options.decrementAcquireDisplayMode(technique);
        options.incrementAcquireDisplayMode(technique);
    }
    Log.info("Configuring display channels");
    emit controller.mainPageConfigureDisplayChannels();
    Log.info("Updating display mode");
    emit controller.mainPageUpdateDisplayMode();

    options.setZoomed(false);
    data.RevalidatePreparedData();
    controller.Refresh();
}

void Acquisition::setAlarming(bool alarming)
{
    // FrameLoop calls this after each alarm evaluation, so a lasting alarm repeats the same value:
    // after false, the calls true, true, false write twice.
    if (std::exchange(prev_alarm_state, alarming) != alarming)
        instrument.setAlarmOutputs(alarming);
}

void Acquisition::clearRequested()
{
    controller.RestartLiveCalibration();
    // When idle, the recorded data stays and just the live calibration is restarted.
    if (!state.IsAcquiring())
        return;
    instrument.setEncodersToPresets();
    data.clearData();
    controller.Refresh();
}

void Acquisition::nullRequested()
{
    if (!state.IsAcquiring() || nulling || !partners.wizard.allowsNull())
        return;
    // The simulation would only wait, and the display nulls would be cleared and stored as if the instrument had
    // been nulled.
    if (state.refusedOnStandIn(AppState::StandInUse::Null))
        return;
    // Turns away further requests until the callback clears it, since other events are still
    // handled during the wait.
    nulling = true;
    controller.ShowWaitFrame();
    const bool simulated = options.AcquisitionMode() == AcquisitionMode::Simulation;
    // A simulated null waits 1 + 1000 = 1001 ms, a real one 1 ms before the instrument is
    // balanced.
    unit.clock().after(simulated ? beforeNull + simulatedNull : beforeNull, this, [this, simulated] {
        // Acquisition may have been stopped meanwhile, and what it recorded is then to be kept.
        const bool succeeded = state.IsAcquiring() && performNull(simulated);
        // Cleared whether or not the null ran, and before nullCompleted, so that a null requested
        // in response is not turned away.
        nulling = false;
        controller.HideWaitFrame();
        if (succeeded)
            partners.wizard.nullCompleted();
    });
}

bool Acquisition::performNull(bool simulated)
{
    // A simulated null counts as done without touching the instrument or the stored balance. After
    // a failed balance the data is still cleared, but the false result keeps nullCompleted from
    // being called.
    const bool succeeded = simulated || instrument.performBalance();
    if (succeeded && !simulated)
        partners.setup.storeBalanceInfo();
    // A conductivity channel's null places its curves on the screen, and stays.
    data.clearData(!technique.IsConductivity());
    setupChanged();
    return succeeded;
}
