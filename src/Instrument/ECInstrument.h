#pragma once

#include "Instrument/Diagnostics.h"
#include "Instrument/InstrumentConfig.h"
#include "Instrument/StatusInfo.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <span>

/// The acquisition hardware. It is polled from the interface thread and never calls back on its own, except to log.
class ECInstrument : public QObject {
    Q_OBJECT

public:
    /// Words of saturation flags that end each slice.
    static constexpr int SaturationWords = 6;

    // A configuration is staged by the setters, checked and laid out by `buildConfig`, and put to work by `sendConfig`.
    virtual void setBasicConfigStuff(const BasicConfig& config) = 0;
    virtual void setEncoderStuff(const EncoderConfig& axial, const EncoderConfig& transverse) = 0;
    virtual void setBasicChannelConfigStuff(int chan, const ChannelConfig& config) = 0;
    /// Drives all frequencies at once, instead of one after another.
    virtual void activateContinuousMode(bool on) = 0;
    /// False leaves the previous configuration in place.
    [[nodiscard]] virtual bool buildConfig() = 0;
    /// The sample rate that the hardware can keep up; with encoder sampling, the highest one.
    virtual int sendConfig() = 0;
    [[nodiscard]] virtual int getSamplesPerSec() const = 0;

    // The layout of the configuration last built.
    [[nodiscard]] virtual int getNumChans() const = 0;
    [[nodiscard]] virtual Hardware::ProbeType getProbeType() const = 0;
    [[nodiscard]] virtual Hardware::DriveMode getDriveMode() const = 0;
    [[nodiscard]] virtual Hardware::ArrayType getArrayType() const = 0;
    [[nodiscard]] virtual int getNumCoils(int chan) const = 0;
    /// Which (horizontal, vertical) pair of a slice holds this coil.
    [[nodiscard]] virtual int getArrayCoilPacketLocation(int chan, int coil) const = 0;
    /// The bits of one saturation word that belong to this channel's coils.
    [[nodiscard]] virtual std::int16_t createSatMaskSection(int chan, int section) const = 0;
    /// The first coil of channel `chan` that is read through this input; none when the channel does not use it.
    [[nodiscard]] virtual std::optional<int> firstEnergizedCoilOffset(int chan, int input) const = 0;

    // Acquisition.
    [[nodiscard]] virtual bool startAcquire() = 0;
    /// Stopping twice succeeds.
    virtual bool stopAcquire() = 0;
    /// Gathers the slices acquired since the last call. False when there are none.
    [[nodiscard]] virtual bool checkForData() = 0;
    /// Those slices, whole and oldest first; valid until the next `checkForData`.
    [[nodiscard]] virtual std::span<const std::int16_t> getData() const = 0;
    [[nodiscard]] virtual int getDataShortsPerSlice() const = 0;
    [[nodiscard]] virtual int getCurrentRPM() const = 0;

    // The hardware null.
    /// Makes every coil read zero where the probe is now. A failure is also reported as a fault.
    [[nodiscard]] virtual bool performBalance() = 0;
    [[nodiscard]] virtual BalanceRegisters balanceRegisters() const = 0;
    /// Takes effect with the next `sendConfig`.
    virtual void setBalanceRegisters(const BalanceRegisters& registers) = 0;

    // Outputs and modes.
    virtual void setAlarmOutputs(bool on) = 0;
    virtual void setAnalogOutputRotation(int degrees) = 0;
    virtual void setDynamicSampleModeInInstrument(bool on) = 0;
    /// Keeps the probes' 15 V supply on while nothing is acquired, so that they can be identified.
    virtual void activateFifteenVoltsOverride(bool on) = 0;
    virtual void keepDisplayActive(bool on) = 0;
    virtual void setEncodersToPresets() = 0;

    // The scanner's buttons. Each press is reported once.
    [[nodiscard]] virtual bool punchedScannerStartButton() = 0;
    [[nodiscard]] virtual bool getScannerHold() = 0;
    [[nodiscard]] virtual bool getScannerBal() = 0;

    // Status and self-tests.
    [[nodiscard]] virtual Inquiry inquiry() const = 0;
    /// Fills the record and raises its signals for what has happened since.
    virtual void refreshStatus(StatusInfo& status) = 0;
    virtual void controlDiagnostics(const DiagControl& control) = 0;
    virtual void reportDiagnostics(const DiagControl& control, DiagReport& report) = 0;

    // The remote viewer.
    virtual void setNapiActive(bool active) = 0;
    [[nodiscard]] virtual bool anyActiveNapiConnections() const = 0;
    virtual void sendTarvikInfoToInstrument(const RemoteTarvikInfo& info) = 0;

signals:
    /// A line for the application's log.
    void Log(const QString& text);
};
