#pragma once

#include <array>
#include <cstdint>

/// The hardware's codes. A technique's enumerations of the same names have the same values.
namespace Hardware {
enum class ProbeType { Pencil, SurfaceArray, RotatingScanner, Bobbin, Conductivity };

enum class DriveMode {
    Differential,
    Absolute,
    Reflection,
    TightReflection,
    ReflectionPlus,
    DifferentialDriverPickup,
    ReflectionPlusAbsolute,
};

enum class ChanType {
    Abs,
    Diff,
    ArrayAxial,
    ArrayTransversal,
    ArrayMerge,
    KellAxial,
    KellTrans,
    KellMerge,
    BobbinAbs,
    BobbinDiff,
    MultiDriveReflection,
    MultiDriveAbsolute,
};

/// Which multiplexer an array probe carries.
enum class ArrayType { Rigid, Flexible, Flexible64 };
} // namespace Hardware

/// The settings that all channels share.
struct BasicConfig {
    Hardware::ProbeType probeType = Hardware::ProbeType::Pencil;
    float samplesPerCm = 20;
    Hardware::DriveMode driveMode = Hardware::DriveMode::Absolute;
    int motor = 0; ///< A technique's `MotorType`.
    Hardware::ArrayType arrayType = Hardware::ArrayType::Rigid;
    int rpm = 600;
    int numFreqs = 1;
    int numChans = 1; ///< Raw channels.
    int gain = 10;    ///< dB
    int sampleRate = 200;
    bool encoderSampling = false;
    bool isoOverride = false; ///< Every channel listens to `isoInput` instead of the probe.
    int isoInput = 0;         ///< 0 to 2.
};

struct EncoderConfig {
    bool present = false;
    float countsPerCm = 0;
    int preset = 0; ///< The count that `setEncodersToPresets` loads.
    bool presetActive = false;
};

struct ChannelConfig {
    int frequency = 0; ///< Hz
    float drive = 0;   ///< Volts
    int type = 0;      ///< A `Hardware::ChanType`.
};

/// What a hardware null leaves in the instrument, for each input and time slot of the multiplexer.
struct BalanceRegisters {
    static constexpr int link_MAX_QTY_INPUT = 3;
    static constexpr int link_MAX_QTY_TIME_SLOT = 32;
    static constexpr int link_MAX_QTY_FREQ = 2;

    struct PerFrequency {
        float afBalAmplitude = 0;           ///< Of the cancelling carrier: volts at the input.
        float afBalPhase = 0;               ///< Degrees.
        std::int32_t aiDemodBalOffsetR = 0; ///< What remains is taken off after the demodulator, in counts.
        std::int32_t aiDemodBalOffsetI = 0;

        bool operator==(const PerFrequency&) const = default;
    };

    struct Record {
        bool abBalHighResolution = false;
        float afBalOffsetDC = 0;
        std::array<PerFrequency, link_MAX_QTY_FREQ> frequencies{};

        bool operator==(const Record&) const = default;
    };

    /// Input by input, each with all its time slots.
    std::array<Record, link_MAX_QTY_INPUT * link_MAX_QTY_TIME_SLOT> records{};

    bool operator==(const BalanceRegisters&) const = default;
};
