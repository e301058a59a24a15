#pragma once

#include "Instrument/Inquiry.h"

#include <QObject>

/// The fault codes that have a meaning of their own. The instrument may report others.
namespace FaultCode {
constexpr int NullFailed = 128;
constexpr int BufferOverflow = 1000;
constexpr int InvalidFrequency = 1007;
constexpr int OutOfMemory = 1009;
constexpr int AcquisitionHalted = 1010;
constexpr int MemoryProblem = 1013;
constexpr int MonitorUnreachable = 1014;
constexpr int NoData = 1015;
constexpr int TemperatureHigh = 1016;
constexpr int TemperatureLow = 1017;
constexpr int VoltageHigh = 1018;
constexpr int VoltageLow = 1019;
constexpr int IdentityChipProblem = 1024;
constexpr int CrcProblem = 1026;
constexpr int CalibrationMissing = 1030;
constexpr int CalibrationInvalid = 1031;
constexpr int OperatingSystemError = 10001;
constexpr int InternalError = 10002;
} // namespace FaultCode

struct FaultInfo {
    int Fault = 0; ///< See `FaultCode`.
    bool IsWarning = false;
    bool IsError = false;
    bool IsFatal = false;
    double Param1 = 0; ///< Temperature faults: degrees Celsius. Voltage faults: the expected millivolts.
    double Param2 = 0; ///< Voltage faults: the measured millivolts.
    double Param3 = 0;
    double Param4 = 0;
};

/// The state of the hardware as of the last `ECInstrument::refreshStatus`, which also raises the signals.
class StatusInfo : public QObject {
    Q_OBJECT

public:
    int BatteryPct = 0;
    bool PluggedIn = false;
    int FPGATemp = 0; ///< Degrees Celsius.
    int RPM = 0;
    Inquiry OneWireInquiry;

signals:
    void Fault(const FaultInfo& fault);
    void ProbeChanged(const Inquiry& attached);
    void BatteryPercentChanged(int percent);
    /// The link to the acquisition unit went down, or came up again.
    void DeviceConnectionChanged(bool connected);
};
