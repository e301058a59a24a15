#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "Instrument/StatusInfo.h"

class AppState;
class ControllerCommands;
class OperatingModes;

/// The unit's temperatures in degrees Celsius, as texts for the status screen and the log.
struct TemperatureReport {
    QString CPUTemp = "unk";
    QString MPICTemp = "unk"; ///< The measurement board.
    QString MAXTemp = "unk";  ///< The system.
    QString TempWarning;      ///< Left here for the next frame, which stops acquisition and shows it.
};

/// Turns what the hardware reports into faults for the operator and into the record of the attached probe.
class StatusMonitor : public QObject {
public:
    StatusMonitor(AppState& state, OperatingModes& modes, ControllerCommands& controller);

    StatusInfo status;
    TemperatureReport temperatures;

    void reportFault(const FaultInfo& fault);
    void probeChanged(const Inquiry& attached);
    /// The same for the array alone, without its usage.
    void arrayChanged(const Inquiry& attached);
    void updateUsage(const Inquiry& attached);
    /// The link to a remote acquisition unit.
    void connectionChanged(bool connected);
    /// The link is down, and the data come from a simulation that the operator did not choose.
    [[nodiscard]] bool instrumentMissing() const;
    void showProbeMismatch();

private:
    void identifyArray(const Inquiry& attached);
    void drawAttentionToArray(bool present);

    AppState& state;
    OperatingModes& modes;
    ControllerCommands& controller;
    TarvoProbeInfo last_received;
    bool linked = true;
    /// The acquisition mode that a lost link turned to simulation, to come back with the link. Gone as soon as anyone
    /// else sets the mode.
    std::optional<AcquisitionMode> mode_before_loss;
};
