#pragma once

#include "CoreTarvik/Control/Acquisition/Acquisition.h"
#include "CoreTarvik/Control/Acquisition/DisplayRefresh.h"
#include "CoreTarvik/Control/Acquisition/FrameLoop.h"
#include "CoreTarvik/Control/Acquisition/InstrumentSetup.h"
#include "CoreTarvik/Control/Acquisition/IsoTest.h"
#include "CoreTarvik/Control/Acquisition/NoiseTest.h"
#include "CoreTarvik/Control/Acquisition/SelfTests.h"
#include "CoreTarvik/Control/Actions/AlarmActions.h"
#include "CoreTarvik/Control/Actions/CursorActions.h"
#include "CoreTarvik/Control/Actions/FilterActions.h"
#include "CoreTarvik/Control/Actions/GeometryActions.h"
#include "CoreTarvik/Control/Actions/RotationSteps.h"
#include "CoreTarvik/Control/Actions/ViewActions.h"
#include "CoreTarvik/Control/Calibration/CalibrationWizard.h"
#include "CoreTarvik/Control/Calibration/LiveCalibration.h"
#include "CoreTarvik/Control/ControllerEvents.h"
#include "CoreTarvik/Control/Files/PendingSaves.h"
#include "CoreTarvik/Control/Files/Recordings.h"
#include "CoreTarvik/Control/Files/TechniqueLibrary.h"
#include "CoreTarvik/Control/Unit/RemoteViewer.h"
#include "CoreTarvik/Control/Unit/RunTimeMeter.h"
#include "CoreTarvik/Control/Unit/SimulationAids.h"
#include "CoreTarvik/Control/Unit/UnitClock.h"
#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Instrument/ECInstrument.h"
#include "Platform/Unit.h"

/// The instrument controller. It owns the live technique, the data set, the options and the operator's state, carries
/// out what the keys ask for, and is what the screens call to do the same by touch. Its signals are `ControllerEvents`.
/// An operation that changes the data set also has the change shown and, in time, saved.
class ECController final : public ControllerEvents, public ControllerCommands, public SystemHost {
    Q_OBJECT

public:
    using AlarmElement = ::AlarmElement;

    /// The longest trail on the live impedance plane.
    static constexpr int MAX_LISS_ERASE_SECONDS = 30;

    /// Installs the default techniques and restores the options and the technique that were last used.
    ECController(Platform::Unit& unit, FileHandler& files, ECInstrument& instrument);
    ~ECController() override;

    /// The one that exists. It is for the screens; everything below them is handed what it needs.
    [[nodiscard]] static ECController& me();

    [[nodiscard]] Platform::Unit& Unit() const { return unit; }
    [[nodiscard]] FileHandler& Files() const { return files; }
    [[nodiscard]] ECInstrument& Instrument() const { return instrument; }
    [[nodiscard]] AppState& State() { return state; }
    [[nodiscard]] ECData& Data() { return data; }
    [[nodiscard]] TarvoTechnique& Technique() { return technique; }
    [[nodiscard]] TarvoProbeInfo& ProbeInfo() { return probe; }
    [[nodiscard]] DisplayOptions& Options() { return options; }
    [[nodiscard]] SystemOptions& System() { return system; }

    // Life cycle

    /// Once the screen listens: starts the one-second clock and configures the instrument.
    void FinishInit();
    void GetInitialProbeInfo();
    [[nodiscard]] int getInitialBatteryPercent();
    /// Stops everything and saves whatever is unsaved.
    void HandleSuspension();
    void HandleResume();
    void ShutDown();
    [[nodiscard]] std::chrono::seconds TotalRuntime() const { return runTimes.totals().run; }
    [[nodiscard]] std::chrono::seconds TotalAcqtime() const { return runTimes.totals().acquisition; }
    static void LogThis(const QString& text);

    // Frames

    /// To be called once for every display frame.
    void processRefresh() { frames.processRefresh(); }
    [[nodiscard]] int fps() const { return frames.framesPerSecond(); }
    void Refresh(bool redraw = false) override { refresh.request(redraw); }
    void InitColorMaps() { refresh.requestColorMaps(); }
    /// On the next frame, moves the channel's origin onto the point at the cursor; of an array, on that of `coil`
    /// when one is given.
    void CenterData(int chan, std::optional<int> coil = std::nullopt) { refresh.requestCentering(chan, coil); }
    void RequestSetupSave() { saves.markSetup(); }
    void RequestOptionsSave() { saves.markOptions(); }
    void RequestUnderlaySave() { saves.markUnderlay(); }
    /// For a setting of the unit that takes effect while its screen is still open.
    void RequestSystemSave() { saves.markSystem(); }
    void SaveSetupNow() override
    {
        saves.markSetup();
        saves.writeSetup();
    }
    /// A rotating scanner shown one revolution at a time.
    [[nodiscard]] bool IsSweepDisplay() const;
    /// Acquiring, with impedance planes that accumulate.
    [[nodiscard]] bool IsContinuousLiss();

    /// What the primary impedance plane last read out.
    float lissvolts = 0;
    float lissangle = 0;

    // Acquisition

    [[nodiscard]] bool IsAcquiring() const { return state.IsAcquiring(); }
    void toggleAcquire() { acquisition.toggleAcquire(); }
    void StartAcquisition();
    void HaltAcquisition() override;
    void nullRequested() { acquisition.nullRequested(); }
    void clearRequested() { acquisition.clearRequested(); }
    void RememberCustomEncoder() { acquisition.rememberCustomEncoder(); }
    /// Tries the technique on the instrument, unless that is at work, and takes over the sample rate it can keep up.
    void TestTechnique(bool quiet) override { setup.test(quiet); }

    [[nodiscard]] bool runningDiagnostics() const { return selfTests.running(); }
    void setRunningDiagnostics(bool running) { selfTests.setRunning(running); }
    /// False when refused, and the banner says why.
    [[nodiscard]] bool StartDiagnostics(DiagReport& report, DiagControl& control)
    {
        return selfTests.start(report, control);
    }
    void OnDiagPause(DiagControl& control) { selfTests.pause(control); }
    void OnDiagAbort(DiagControl& control) { selfTests.abort(control); }
    void UpdateDiag(const DiagControl& control, DiagReport& report) { instrument.reportDiagnostics(control, report); }

    // Techniques

    /// The one last used in that application, or in any for an empty name; failing that its first, or a new default.
    [[nodiscard]] std::unique_ptr<TarvoTechnique> getCachedTechnique(const QString& application)
    {
        return library.lastUsed(application);
    }
    void SelectTechnique(const TarvoTechnique& chosen) { library.select(chosen); }
    void SelectApplication(const QString& application) { library.select(*library.lastUsed(application)); }
    /// A technique that has been renamed, or comes from a reviewed file, never replaces another: it takes a number.
    bool SaveTechnique() { return library.save(); }
    /// A stored technique, `name` being its folder, with its set-up; nothing that waited to be saved for it follows,
    /// and no last used copy brings it back.
    [[nodiscard]] bool DeleteTechnique(const QString& application, const QString& name)
    {
        return library.remove(application, name);
    }
    void ClearOutAndInstallDefaultTechniques() override;
    void LoadSetupFromTechnique() override;
    void ResetChannelToDefaults(int chan) override;

    // Data files

    void SelectStoredDataFile(const std::filesystem::path& file) { recordings.open(file); }
    void SelectPrevStoredDataFile() override { recordings.step(-1); }
    void SelectNextStoredDataFile() override { recordings.step(1); }
    /// The files that those two step through; the file browser keeps the list.
    [[nodiscard]] std::vector<std::filesystem::path>& cached_filepaths() { return recordings.cached_filepaths; }
    /// A file of those that has been deleted.
    void ForgetStoredDataFile(const std::filesystem::path& file) { recordings.forget(file); }
    [[nodiscard]] const std::filesystem::path& LastFileLoaded() const { return recordings.LastFileLoaded; }
    void setLastFileLoaded(const std::filesystem::path& file) { recordings.LastFileLoaded = file; }
    [[nodiscard]] std::filesystem::path LastFolderLoaded() const { return LastFileLoaded().parent_path(); }
    /// Every way out of review comes here, `AppState::ExitReviewMode` too.
    void exitReviewMode() override { recordings.exitReviewMode(); }
    /// Every way out of a test comes here, `AppState::exitTestModes` too.
    void exitTestMode() override;
    bool LoadReviewSetup(ReviewSetupMode mode, bool quiet) { return recordings.loadReviewSetup(mode, quiet); }
    bool SaveReviewSetup(bool quiet) { return recordings.saveReviewSetup(quiet); }
    /// None when the operator has cancelled.
    void FileNameEntryDone(const std::optional<QString>& name) { recordings.nameEntered(name); }
    /// False once the data set that the name was asked for has been replaced: the request is withdrawn.
    [[nodiscard]] bool FileNameRequestStands() const { return recordings.nameRequestStands(); }
    void SaveCSVDataFile(const std::filesystem::path& file) { recordings.exportCsv(file); }
    [[nodiscard]] bool CheckCsvExists(const std::filesystem::path& file) const { return files.CheckCsvExists(file); }

    // Channels. Those without a channel number act on the head channel.

    void IncrementChannel(bool IgnoreNonConfigurableChans = false) { view.stepChannel(1, IgnoreNonConfigurableChans); }
    void DecrementChannel(bool IgnoreNonConfigurableChans = false) { view.stepChannel(-1, IgnoreNonConfigurableChans); }

    [[nodiscard]] float GetRotation(int chan) const { return data.geometry().RotationSetting(chan); }
    void SetRotation(int chan, float degrees) { geometry.rotate(chan, degrees - GetRotation(chan)); }
    void RotateBy(float degrees) { geometry.rotate(state.HeadChan(), degrees); }

    [[nodiscard]] float GetHorizontalVoltsPerDiv(int chan) const
    {
        return data.geometry().getHorizontalVoltsPerDiv(chan);
    }
    [[nodiscard]] float GetVerticalVoltsPerDiv(int chan) const { return data.geometry().getVerticalVoltsPerDiv(chan); }
    void SetHorizontalVoltsPerDiv(int chan, float volts)
    {
        geometry.scaleHorizontal(chan, GetHorizontalVoltsPerDiv(chan) / volts);
    }
    void SetVerticalVoltsPerDiv(int chan, float volts)
    {
        geometry.scaleVertical(chan, GetVerticalVoltsPerDiv(chan) / volts);
    }
    void ScaleHorizontal(float factor) { geometry.scaleHorizontal(state.HeadChan(), factor); }
    void ScaleVertical(float factor) { geometry.scaleVertical(state.HeadChan(), factor); }

    /// Origins are in divisions.
    void SetOriginOffset(int chan, double x, double y) { geometry.setOrigin(chan, x, y); }
    void SetOriginOffsetX(int chan, double x) { geometry.setOrigin(chan, x, data.geometry().getOriginOffsetY(chan)); }
    void SetOriginOffsetY(int chan, double y) { geometry.setOrigin(chan, data.geometry().getOriginOffsetX(chan), y); }
    void IncrementOriginOffsetX(double divisions) { geometry.moveOrigin(divisions, 0); }
    void IncrementOriginOffsetY(double divisions) { geometry.moveOrigin(0, divisions); }
    void SetDataUnderlayOriginOffset(double x, double y) { geometry.setUnderlayOrigin(x, y); }
    void RotateCscan(double dx, double dy) { geometry.rotateCscan(dx, dy); }
    void TranslateCscan(double dx, double dy) { geometry.translateCscan(dx, dy); }
    void IncDecTrigOffset(int step) { geometry.moveTriggerOffset(step); }

    void SetAlarmStuff(int chan, const AlarmSetting& alarm) { alarms.set(chan, alarm); }
    [[nodiscard]] float GetAlarmElement(int chan, AlarmElement element) const { return alarms.element(chan, element); }
    void SetAlarmElement(int chan, AlarmElement element, float value) { alarms.setElement(chan, element, value); }

    void AssignFilterParams(int chan, const FilterSettings& settings) { filters.assign(chan, settings); }
    /// What follows "Auto" in the description of a rotating scanner's automatic cut-off.
    [[nodiscard]] QString HiLowPassAutoDescription(bool lowPass) const { return filters.automaticCutoffText(lowPass); }
    /// The figure of that description; none when the probe has no automatic cut-offs.
    [[nodiscard]] std::optional<int> HiLowPassAutoCutoff(bool lowPass) const
    {
        return filters.automaticCutoff(lowPass);
    }
    void SetHoleDiameterInches(double inches) { filters.setHoleDiameter(inches); }

    // The window of data on show, the measurement box and the coil mask. True when a pinch has changed something.

    void IncDecLissBufferAmount(float step) { cursors.growDataWindow(step); }
    bool ScaleLissBufferAmount(float ratio) { return cursors.scaleDataWindow(ratio); }
    bool ScaleMeasBufferAxAmount(float ratio) { return cursors.scaleMeasurementBox(ratio); }
    void SetPreTransArrayHideyPct(double fraction) { cursors.setMaskStart(fraction); }
    void SetPostTransArrayHideyPct(double fraction) { cursors.setMaskEnd(fraction); }

    // Calibration

    [[nodiscard]] std::optional<std::chrono::milliseconds> AwaitingLiveCalibration() const override
    {
        return liveCalibration.remaining();
    }
    [[nodiscard]] int LiveCalibrationTimeoutMs() const { return static_cast<int>(liveCalibration.timeout().count()); }
    void RestartLiveCalibration() { liveCalibration.restart(); }
    void CancelLiveCalibration() override { liveCalibration.cancel(); }
    void calibrateConductivityOrLiftoffCurves() { wizard.beginCurves(); }
    /// None when the operator has cancelled.
    void CalibrationEntryDone(std::optional<float> value) { wizard.valueEntered(value); }
    void ClearHeadChanDepthCurveCalibration() { wizard.clearDepthCurve(); }
    /// The operator has changed the technique's coupons or shims.
    void ReferencesEdited() { wizard.referencesEdited(); }

    // Requests to the shell

    /// Silent during a reset.
    void Beep() override;
    void ShowWaitFrame() override
    {
        waiting = true;
        emit mainPageShowWaitFrame();
    }
    void HideWaitFrame() override
    {
        waiting = false;
        emit mainPageHideWaitFrame();
    }
    /// The screen says to wait, and takes no key.
    [[nodiscard]] bool ShowingWaitFrame() const { return waiting; }
    void ShowFault(const QString& message) override { emit state.mainPageShowFault(message); }
    void ClosePowerPin() override { emit mainPageClosePowerPin(); }
    void NeverMindReopenPowerPin() override { emit mainPageNeverMindReopenPowerPin(); }
    /// Not while acquiring.
    void ShowCscanColorizer();
    void ForceMainPageUpdateDisplayChans() override { emit mainPageConfigureDisplayChannels(); }
    void ForceMainPageUpdateDisplayMode() override { emit mainPageUpdateDisplayMode(); }

    // The remote viewer, and the keys for work without hardware

    void SetNapiActive(bool active) override { remoteViewer.setActive(active); }
    [[nodiscard]] bool IsDesktopConnected() const override { return instrument.anyActiveNapiConnections(); }
    void simulateOneWireInstall() { simulation.attachNextArray(); }
    void simulateOneWireRemoval() { simulation.detachArray(); }
    void setConductivitySimulatedLiftoffLevel(int level) { simulation.setLiftoffLevel(level); }
    void setConductivitySimulatedDataIndex(int index) { simulation.setCoupon(index); }

private:
    // For the factory reset and the wipe of the SD card.
    void ResetDisplayOptions() override { options.init(); }
    void ShowApplicationList() override;
    [[nodiscard]] PowerSupply powerSupply() const override;

    [[nodiscard]] AcquisitionContext acquisitionContext();

    Platform::Unit& unit;
    FileHandler& files;
    ECInstrument& instrument;
    const QString fpgaVersion = instrument.inquiry().FPGAVersion;
    bool all_built = false; ///< Until then the data set sees an idle instrument.
    bool waiting = false;

    DisplayOptions options;
    SystemOptions system{unit, files, *this};
    TarvoTechnique technique;
    TarvoProbeInfo probe;
    ECData data{[this] { return acquisitionContext(); }};
    AppState state{{unit, files, *this, options, system, data, technique, probe}};

    PendingSaves saves{*this};
    TechniqueLibrary library{*this, saves, wizard};
    Recordings recordings{*this, saves, library};

    RunTimeMeter runTimes{*this};
    UnitClock clock{*this};
    RemoteViewer remoteViewer{*this};
    SimulationAids simulation{*this};

    LiveCalibration liveCalibration{*this};
    CalibrationWizard wizard{*this};

    DisplayRefresh refresh{*this};
    InstrumentSetup setup{*this};
    NoiseTest noiseTest{*this, setup};
    IsoTest isoTest{*this};
    SelfTests selfTests{*this};
    Acquisition acquisition{*this, {setup, noiseTest, selfTests, saves, wizard}};
    FrameLoop frames{*this, {acquisition, refresh, liveCalibration, noiseTest, saves}};

    RotationSteps rotationSteps{state};
    GeometryActions geometry{*this, rotationSteps};
    AlarmActions alarms{*this, rotationSteps};
    CursorActions cursors{*this};
    FilterActions filters{*this};
    ViewActions view{*this};
};
