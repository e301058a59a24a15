/*
 * Acts on the signals of `status`: faults become messages or log lines, probe reports fill the
 * record that `modes.attachedProbe()` gives, and a lost link switches to simulation. A probe
 * report goes into the record first, then to the socket comparison, then to the panels, as the
 * later steps read the record. `endRun` is the common end for a probe change during acquisition
 * and for a lost link. `mode_before_loss` ties the loss of the link to its return and to
 * `instrumentMissing`.
 */
#include "CoreTarvik/State/StatusMonitor.h"

#include "Base/Log.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "CoreTarvik/State/AppState.h"
#include "Utilities/Text/Aapp.h"

namespace {

constexpr Base::Logger Log{"AppState"};

constexpr auto lostLink = TR_KEY("Lost Connection To Instrument");
constexpr auto lostLinkInCalibration = TR_KEY("Lost Connection To Instrument, exiting calibration");
constexpr auto lostLinkInTools = TR_KEY("Lost Connection To Instrument, exiting Tools");
constexpr auto probeChangedText = TR_KEY("Probe changed, acquisition stopped");
constexpr auto probeChangedInCalibration = TR_KEY("Probe changed, exiting calibration");
constexpr auto probeChangedInTools = TR_KEY("Probe changed, exiting Tools");

constexpr auto outOfCalibration = TR_KEY("Instrument is out of calibration.\nPlease contact your service provider.");

constexpr std::pair<int, const char*> faultTexts[] = {
    {FaultCode::NullFailed, TR_KEY("Failed Instrument Null.")},
    {FaultCode::BufferOverflow, TR_KEY("Buffer overflow.")},
    {FaultCode::InvalidFrequency, TR_KEY("Invalid frequency selection.")},
    {FaultCode::OutOfMemory, TR_KEY("Cannot allocate memory.")},
    {FaultCode::AcquisitionHalted, TR_KEY("Acquisition has been halted.")},
    {FaultCode::MemoryProblem, TR_KEY("Memory problem.")},
    {FaultCode::MonitorUnreachable, TR_KEY("Cannot read/write temp/volts monitor.")},
    {FaultCode::NoData, TR_KEY("No data from instrument.")},
    {FaultCode::TemperatureHigh, TR_KEY("Temperature too high.")},
    {FaultCode::TemperatureLow, TR_KEY("Temperature too low.")},
    {FaultCode::VoltageHigh, TR_KEY("Voltage too high.")},
    {FaultCode::VoltageLow, TR_KEY("Voltage too low.")},
    {FaultCode::IdentityChipProblem, TR_KEY("CORVANE-iD problem.")},
    {FaultCode::CrcProblem, TR_KEY("CRC problem.")},
    {FaultCode::CalibrationMissing, outOfCalibration},
    {FaultCode::CalibrationInvalid, outOfCalibration},
    {FaultCode::OperatingSystemError, TR_KEY("Fatal error from OS.")},
    {FaultCode::InternalError, TR_KEY("Sorry, something went wrong.\nPlease cycle the power button and try again.")},
};

bool concernsTemperature(int code)
{
    return code == FaultCode::TemperatureHigh || code == FaultCode::TemperatureLow;
}

bool concernsVoltage(int code)
{
    return code == FaultCode::VoltageHigh || code == FaultCode::VoltageLow;
}

// Goes by the numeric order of the codes: from `BufferOverflow` to `NoData`, both included, and
// everything above `IdentityChipProblem`, listed in `faultTexts` or not. A code added or
// renumbered in `FaultCode` can thus change whether a run stops.
bool stopsAcquisition(int code)
{
    return (code >= FaultCode::BufferOverflow && code <= FaultCode::NoData) || code > FaultCode::IdentityChipProblem;
}

QString describe(const FaultInfo& fault)
{
    // A code missing from the table is shown as its bare number, so a new code works without an
    // entry.
    const auto known = std::ranges::find(faultTexts, fault.Fault, &std::pair<int, const char*>::first);
    if (known == std::end(faultTexts))
        return QString::number(fault.Fault);

    const QString text = Aapp::Translate(known->second);
    if (concernsTemperature(fault.Fault))
        return Utilities::format("{0}\n\n{1:0} {2} c", text, fault.Param1, Aapp::Translate("Degrees"));
    if (concernsVoltage(fault.Fault)) {
        // Both parameters are divided by 1000 for the text, so 12000 is shown as 12.
        return Utilities::format("{0}\n\n{1}: {2:0.###}\n{3}: {4:0.###}", text, Aapp::Translate("Expected"),
                                 fault.Param1 / 1000, Aapp::Translate("Actual"), fault.Param2 / 1000);
    }
    return text;
}

// Divides by the centimetres in one unit: 5.08 cm is 5.08 / 2.54 = 2 inches, and 5 cm is 5 / 0.1 =
// 50 mm. A unit other than `MM` and `CM` is taken as inches.
QString distanceText(double cm, LengthUnit unit)
{
    const auto [cmPerUnit, name] = unit == LengthUnit::MM   ? std::pair<double, const char*>(0.1, TR_KEY("mm"))
                                   : unit == LengthUnit::CM ? std::pair<double, const char*>(1.0, TR_KEY("cm"))
                                                            : std::pair<double, const char*>(2.54, TR_KEY("inches"));
    return Utilities::format(Aapp::Culture(), "{0:0.#} {1}", cm / cmPerUnit, Aapp::Translate(name));
}

} // namespace

QString temperatureText(std::optional<double> celsius, const Utilities::Culture& culture)
{
    return celsius ? Utilities::format(culture, "{0:0.#}", *celsius) : QString("unk");
}

StatusMonitor::StatusMonitor(AppState& state, OperatingModes& modes, ControllerCommands& controller)
    : state(state), modes(modes), controller(controller)
{
    connect(&status, &StatusInfo::Fault, this, &StatusMonitor::reportFault);
    connect(&status, &StatusInfo::ProbeChanged, this, &StatusMonitor::probeChanged);
    connect(&status, &StatusInfo::BatteryPercentChanged, this,
            [&state](int percent) { emit state.mainPageUpdateBatteryLevel(std::min(percent, 100)); });
    connect(&status, &StatusInfo::DeviceConnectionChanged, this, &StatusMonitor::connectionChanged);
    // A mode chosen while the link is down drops the remembered one, so the link's return no
    // longer overrides that choice.
    connect(&state.Options(), &DisplayOptions::acquisitionModeChosen, this, [this] { mode_before_loss.reset(); });
}

void StatusMonitor::reportFault(const FaultInfo& fault)
{
    const bool failedNull = fault.Fault == FaultCode::NullFailed;
    // A failed null goes on even when it is flagged neither fatal nor an error.
    if (!fault.IsFatal && !fault.IsError && !failedNull)
        return;
    if (stopsAcquisition(fault.Fault))
        controller.HaltAcquisition();
    // The noise test tries its nulls again, and speaks up itself when they keep failing.
    if (failedNull && state.Technique().IsNoiseTest())
        return;

    const QString message = Aapp::Translate("Received fault:") + '\n' + describe(fault);
    // These go to the log only; the operator gets no message from here.
    if (concernsTemperature(fault.Fault) || concernsVoltage(fault.Fault))
        Log.info("{0}", message);
    else
        emit state.mainPageShowFault(message);
}

// The scanner is recorded before `noteSocket`, which compares its id and serial number too.
// `noteSocket` comes before `drawAttentionToArray`, because `endRun` tells a test by the Tools
// panel, and the latter may switch to the probe panel.
void StatusMonitor::probeChanged(const Inquiry& attached)
{
    identifyArray(attached);
    updateUsage(attached);

    TarvoProbeInfo& probe = modes.attachedProbe();
    if (attached.DruvaPresent) {
        probe.setDruvaId(attached.DruvaPartNumber);
        probe.setDruvaName(attached.DruvaName);
        probe.setDruvaSN(attached.DruvaSerialNumber);
    } else {
        probe.ClearDruva();
    }
    if (attached.CarrierBoardPresent)
        emit state.mainPageUpdateIsCarrierV1(attached.isFirstGenerationCarrier());
    noteSocket(attached.FlexArrayPresent);
    drawAttentionToArray(attached.FlexArrayPresent);
}

void StatusMonitor::arrayChanged(const Inquiry& attached)
{
    identifyArray(attached);
    noteSocket(attached.FlexArrayPresent);
    drawAttentionToArray(attached.FlexArrayPresent);
}

void StatusMonitor::noteSocket(bool arrayPresent)
{
    const TarvoProbeInfo& probe = modes.attachedProbe();
    // The flag tells an empty socket from a plugged-in rigid array, which the ids alone may not.
    const Socket now{arrayPresent, probe.FlexId(), probe.FlexSN(), probe.DruvaId(), probe.DruvaSN()};
    // Replaced on every report, also while idle, so the comparison is with the latest one. The
    // first report has nothing to differ from and ends no run.
    const std::optional<Socket> before = std::exchange(socket, now);
    if (!before || *before == now || !state.IsAcquiring())
        return;
    // The data set holds the record of the probe that it started with, and only what that probe measured.
    Log.info("Probe changed during acquisition");
    endRun({probeChangedText, probeChangedInCalibration, probeChangedInTools});
}

void StatusMonitor::identifyArray(const Inquiry& attached)
{
    TarvoProbeInfo& probe = modes.attachedProbe();
    if (!attached.FlexArrayPresent)
        return probe.ClearFlex();

    const QString& id = attached.FlexArrayPartNumber;
    const auto family = TarvoProbeInfo::knownFlexFamily(id);
    probe.setFlexId(id);
    // A part number of a known family gives its description; otherwise the name from the report is
    // used.
    probe.setFlexName(family ? family->SpecificDescription(id) : attached.FlexArrayName);
    probe.setFlexSN(attached.FlexArraySerialNumber);
}

void StatusMonitor::updateUsage(const Inquiry& attached)
{
    TarvoProbeInfo& probe = modes.attachedProbe();
    const bool present = attached.FlexArrayPresent;
    const WheelEncoderInfo* wheel = probe.EncoderAssembly().Encoder1();
    // Stays 0 without an array or an encoder wheel, and the distance is then left blank instead of
    // divided by 0. With 100 counts per cm, 1000 counts are 10 cm, shown as 100 mm.
    const double countsPerCm = present && wheel ? wheel->CountsPerCm() : 0;

    probe.setFlexDistance(countsPerCm != 0 ? distanceText(static_cast<double>(attached.FlexArrayDistance) / countsPerCm,
                                                          state.Options().LengthUnit())
                                           : QString());
    probe.setFlexTime(present ? AppState::SecondsToString(attached.FlexArraySeconds) : QString());
    probe.setEmTime(present ? AppState::SecondsToString(attached.ElectronicModuleSeconds) : QString());
}

void StatusMonitor::drawAttentionToArray(bool present)
{
    const TarvoProbeInfo& probe = modes.attachedProbe();
    // Read before the dismissal signal, whose receivers could change it. If a mismatch was on show
    // and the new array still does not suit the technique, the message comes again for it;
    // otherwise the probe panel opens.
    const bool complained = state.ProbeMismatch();
    const bool suits = probe.FlexFamily() == state.Technique().ArrayAssembly();
    // An empty socket reads as the rigid array, so plugging that one in changes nothing in the record.
    const bool isNews = !probe.Matches(last_received) || (complained && suits);
    if (present && !state.ReviewMode() && state.probeInfoAllowed() && isNews) {
        emit state.mainPageDismissProbeMismatchFault();
        if (complained && !suits)
            showProbeMismatch();
        else
            state.setActivePanel(PanelFunction::ProbeInfo);
    }
    // Updated even when nothing was shown, as in review, so the same probe is not news at the next
    // report unless it settles a mismatch.
    last_received.assign(probe);
}

void StatusMonitor::showProbeMismatch()
{
    // By way of another panel, so that the technique panel opens afresh.
    state.setActivePanel(PanelFunction::ProbeInfo);
    state.setActivePanel(PanelFunction::Technique);
    state.setTechniqueState(TechFunction::TechView);
    state.updateAppState();

    const QString message = Utilities::format(
        "{0}\n\n{1} {2}\n{3} {4}\n\n{5}", Aapp::Translate("PROBE TYPE MISMATCH DETECTED"),
        Aapp::Translate("Technique Probe Type is"),
        CoreStringers::ArrayAssemblyString(state.Technique().ArrayAssembly()),
        Aapp::Translate("Attached Probe Type is"), CoreStringers::ArrayAssemblyString(state.ProbeInfo().FlexFamily()),
        Aapp::Translate(
            "To resolve, please do one of the following:\n1) Select a matching technique.\n2) Attach a matching probe.\n3) Change the probe type in the technique."));
    emit state.mainPageShowFault(message, AppState::probeMismatchTag);
}

void StatusMonitor::connectionChanged(bool connected)
{
    DisplayOptions& options = state.Options();
    if (connected) {
        Log.info("Remote Connection Established");
        linked = true;
        // Empty if the loss did not switch the mode or if a mode was chosen since; the run and the
        // mode are then left alone.
        if (const auto before = std::exchange(mode_before_loss, std::nullopt)) {
            // A run keeps one source from start to end: the simulated one ends here, before the instrument's own
            // slices could follow it.
            controller.HaltAcquisition();
            options.setAcquisitionMode(*before);
        }
        return;
    }

    Log.info("Lost Remote Connection");
    linked = false;
    if (const AcquisitionMode before = options.AcquisitionMode(); before != AcquisitionMode::Simulation) {
        options.setAcquisitionMode(AcquisitionMode::Simulation);
        // Stored after the switch, since an `acquisitionModeChosen` from that switch would clear
        // it. A repeated loss finds `Simulation` already set and keeps the first value.
        mode_before_loss = before;
    }
    // A calibration takes nothing from the simulation.
    endRun({lostLink, lostLinkInCalibration, lostLinkInTools});
}

void StatusMonitor::endRun(const Reasons& reasons)
{
    // What a calibration took so far is given back.
    const bool calibrating = state.LiveWizarding();
    // The flag is taken before the cancel, which may end the wizard and would then lead to the
    // wrong message.
    if (calibrating)
        emit state.cancelWizardAction();
    controller.HaltAcquisition();
    if (calibrating)
        return emit state.mainPageShowFault(Aapp::Translate(reasons.calibration));
    if (state.ActivePanel() != PanelFunction::Tools)
        return emit state.mainPageShowFault(Aapp::Translate(reasons.plain));
    emit state.mainPageShowFault(Aapp::Translate(reasons.tools));
    state.resetFunctions(false);
}

bool StatusMonitor::instrumentMissing() const
{
    // Simulation with a remembered mode is the automatic one and counts as missing. With the link
    // down and no remembered mode, `Simulation` is the operator's choice and gives false, any
    // other mode true.
    const bool simulationChosen = !mode_before_loss && state.Options().AcquisitionMode() == AcquisitionMode::Simulation;
    return !linked && !simulationChosen;
}
