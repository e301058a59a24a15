#pragma once

#include "Instrument/ECInstrument.h"
#include "Instrument/Simulated/Housekeeping.h"
#include "Instrument/Simulated/Scan.h"
#include "Instrument/Simulated/SelfTests.h"
#include "Instrument/Simulated/Specimens/Coupons.h"

/// Second-generation hardware, with an inspector who moves the configured probe over a specimen that suits it.
/// The "instrument" section of the unit's "unit.ini" steers it.
class SimulatedInstrument final : public ECInstrument {
public:
    explicit SimulatedInstrument(Platform::SimulatedUnit& unit, std::uint32_t seed = 1);

    /// The unit whose display the self-tests keep on, where that is a real device.
    void fitInto(Platform::Unit& device) { power = &device.power(); }

    // The inspector's hands.
    /// Puts the conductivity probe on coupon 1 to 9, or in the air for 0.
    void selectCoupon(int number);
    /// 0 is the bare coupon, 1 and 2 are the shims.
    void setLiftoffLevel(int level);
    /// The array that the unit starts with has this serial number.
    static constexpr const char* FirstArraySerialNumber = "A31207";
    void attachArray(const QString& partNumber, const QString& serialNumber = FirstArraySerialNumber);
    void detachArray() { attachArray({}, {}); }
    /// What the scan under way drives a channel's coils with, in Hz; none before a configuration is sent or for a
    /// channel that it does not have.
    [[nodiscard]] std::optional<int> drivenFrequency(int chan) const;

    void setBasicConfigStuff(const BasicConfig& config) override;
    void setEncoderStuff(const EncoderConfig& axial, const EncoderConfig& transverse) override;
    void setBasicChannelConfigStuff(int chan, const ChannelConfig& config) override;
    void activateContinuousMode(bool on) override { staged.continuous = on; }
    [[nodiscard]] bool buildConfig() override;
    int sendConfig() override;
    [[nodiscard]] int getSamplesPerSec() const override { return scan ? scan->sampleRate() : 0; }

    [[nodiscard]] int getNumChans() const override { return static_cast<int>(built.setup().channels.size()); }
    [[nodiscard]] Hardware::ProbeType getProbeType() const override { return built.setup().basic.probeType; }
    [[nodiscard]] Hardware::DriveMode getDriveMode() const override { return built.setup().basic.driveMode; }
    [[nodiscard]] Hardware::ArrayType getArrayType() const override { return built.setup().basic.arrayType; }
    [[nodiscard]] int getNumCoils(int chan) const override { return static_cast<int>(built.pairsOf(chan).size()); }
    [[nodiscard]] int getArrayCoilPacketLocation(int chan, int coil) const override;
    [[nodiscard]] std::int16_t createSatMaskSection(int chan, int section) const override;
    [[nodiscard]] std::optional<int> firstEnergizedCoilOffset(int chan, int input) const override;

    [[nodiscard]] bool startAcquire() override;
    bool stopAcquire() override;
    [[nodiscard]] bool checkForData() override;
    [[nodiscard]] std::span<const std::int16_t> getData() const override { return delivered; }
    [[nodiscard]] int getDataShortsPerSlice() const override { return scan ? scan->layout().wordsPerSlice() : 0; }
    [[nodiscard]] int getCurrentRPM() const override { return acquiring ? scan->rpm() : 0; }

    [[nodiscard]] bool performBalance() override;
    [[nodiscard]] BalanceRegisters balanceRegisters() const override { return registers; }
    void setBalanceRegisters(const BalanceRegisters& stored) override { registers = stored; }

    void setAlarmOutputs(bool on) override;
    void setAnalogOutputRotation(int degrees) override;
    void setDynamicSampleModeInInstrument(bool on) override;
    void activateFifteenVoltsOverride(bool on) override;
    void keepDisplayActive(bool on) override { power->keepDisplayOn(on); }
    void setEncodersToPresets() override;

    [[nodiscard]] bool punchedScannerStartButton() override { return slow.takePress("instrument/scanner_start"); }
    /// The simulated scanner has one button for starting and holding.
    [[nodiscard]] bool getScannerHold() override { return false; }
    [[nodiscard]] bool getScannerBal() override { return slow.takePress("instrument/scanner_balance"); }

    [[nodiscard]] Inquiry inquiry() const override;
    void refreshStatus(StatusInfo& status) override;
    void controlDiagnostics(const DiagControl& control) override
    {
        selfTests.control(control, !arrayPartNumber.isEmpty());
    }
    void reportDiagnostics(const DiagControl& control, DiagReport& report) override;

    void setNapiActive(bool active) override { viewerAllowed = active; }
    [[nodiscard]] bool anyActiveNapiConnections() const override;
    void sendTarvikInfoToInstrument(const RemoteTarvikInfo& info) override;

private:
    [[nodiscard]] std::unique_ptr<Simulated::Specimen> specimenFor(const Simulated::SliceLayout& layout,
                                                                   int rate) const;
    [[nodiscard]] bool refuses(const char* what) const;
    /// Acquires up to now. Whatever is about to change must not reach back into the slices before it.
    void catchUp();
    void changeSpecimen();
    void settingChanged(const QString& key);
    void steerScan();
    void setOutput(const QString& name, bool on);

    Platform::SimulatedUnit& unit;
    Platform::Power* power = &unit.power();
    Simulated::Housekeeping slow{unit};
    Simulated::SelfTests selfTests;
    Simulated::FrontEnd frontEnd;

    Simulated::Setup staged;
    Simulated::SliceLayout built;
    BalanceRegisters registers;
    std::optional<Simulated::Scan> scan;

    bool acquiring = false;
    Platform::Uptime acquiredUntil{};
    std::vector<std::int16_t> waiting;
    std::vector<std::int16_t> delivered;
    bool heldReadingNulled = false;

    Simulated::Coupons::Placement placement;
    QString arrayPartNumber;
    QString arraySerialNumber = FirstArraySerialNumber;
    bool probeChanged = true;
    double arrayCounts = 0;
    Platform::Uptime arrayTime{};
    bool viewerAllowed = false;
};
