#pragma once

#include "CoreTarvik/Model/Display/DisplayTypes.h"
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "Instrument/StatusInfo.h"
#include "Utilities/Text/Culture.h"

#include <optional>

class AppState;
class ControllerCommands;
class OperatingModes;

/// The unit's temperatures in degrees Celsius, each to a tenth; none while it is not known.
struct TemperatureReport {
    std::optional<double> CPUTemp;
    std::optional<double> MPICTemp; ///< The measurement board.
    std::optional<double> MAXTemp;  ///< The system.
    QString TempWarning;            ///< Left here for the next frame, which stops acquisition and shows it.
};

/// A temperature as the status screen, in the culture of the language, or the log, in the invariant one, gives it.
[[nodiscard]] QString temperatureText(std::optional<double> celsius, const Utilities::Culture& culture);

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
    /// What the probe socket holds, as far as a run's data are concerned: each probe by its model and its serial
    /// number, since another one of the same model measures otherwise.
    struct Socket {
        bool array = false;
        QString arrayId;
        QString arraySerial;
        QString scannerId;
        QString scannerSerial;
        bool operator==(const Socket&) const = default;
    };
    /// The texts that say why a run ended: on its own, in a calibration, and in the tools.
    struct Reasons {
        const char* plain;
        const char* calibration;
        const char* tools;
    };

    void identifyArray(const Inquiry& attached);
    void drawAttentionToArray(bool present);
    /// A run measures with one probe from start to end: another one in the socket ends it.
    void noteSocket(bool arrayPresent);
    /// Ends the run, and what it was for: a calibration gives back what it took, a test keeps nothing.
    void endRun(const Reasons& reasons);

    AppState& state;
    OperatingModes& modes;
    ControllerCommands& controller;
    TarvoProbeInfo last_received;
    /// None until the instrument first says what is attached.
    std::optional<Socket> socket;
    bool linked = true;
    /// The acquisition mode that a lost link turned to simulation, to come back with the link. Gone as soon as anyone
    /// else sets the mode.
    std::optional<AcquisitionMode> mode_before_loss;
};
