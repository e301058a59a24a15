#pragma once

#include <QObject>

/// The choices of a technique. Files store the members' names.
inline namespace TechniqueTypes {
Q_NAMESPACE

enum class ProbeType { Pencil, SurfaceArray, RotatingScanner, Bobbin, Conductivity };
Q_ENUM_NS(ProbeType)

enum class DriveMode {
    Differential,
    Absolute,
    Reflection,
    TightReflection,
    ReflectionPlus, ///< A weld array: the array's coils on one frequency, its cross coils on a second.
    DifferentialDriverPickup,
    ReflectionPlusAbsolute, ///< Multi-drive: a reflection and an absolute channel from one probe.
};
Q_ENUM_NS(DriveMode)

/// The channels of a two-frequency multi-drive technique; A is reflection, B is absolute.
enum class MultiDriveConfigMode {
    Normal, ///< Both on each frequency.
    ABA,    ///< Both on the first frequency, reflection on the second.
    ABB,    ///< Both on the first frequency, absolute on the second.
    A_B,    ///< Reflection on the first frequency, absolute on the second.
};
Q_ENUM_NS(MultiDriveConfigMode)

enum class ArrayAssembly { Orvil, OrvilFlex, OrvilWeld, OrvilLowFreq, OrvilTape, Orvil64, OrvilKell };
Q_ENUM_NS(ArrayAssembly)

/// The drive of a rotating scanner.
enum class MotorType {
    OlympusMiniMite,
    GEMiniDrive,
    Druva,
    OlympusRA2000,
    RohmannMR3,
    EtherNDE,
    OlympusSpitFire,
    Ferrow,
    FerrowIndex,
    PrattWhitney,
    Virtual,
};
Q_ENUM_NS(MotorType)

enum class DepthEncoderType { None, DruvaDepthEncoder };
Q_ENUM_NS(DepthEncoderType)

/// What the coils of an array share when it calibrates itself.
enum class ArrayAutocalMode { Independent, SingleGain, SinglePhase, SingleGainPhase };
Q_ENUM_NS(ArrayAutocalMode)

enum class ColorMode { Normal, Absolute, PositiveOnly };
Q_ENUM_NS(ColorMode)

enum class GrayMode { Color, GrayScale, GrayInverse, StarkRed, Custom };
Q_ENUM_NS(GrayMode)

enum class SmoothMode { Continuous, Graduated, Minimal };
Q_ENUM_NS(SmoothMode)

enum class CscanDisplayMode { Normal, TopDown, HideScanlines, Wireframe, ShadedWireframe };
Q_ENUM_NS(CscanDisplayMode)

enum class LayerMode { Off, RetainShape, Accentuate, StraightenOut, TransitionsOnly };
Q_ENUM_NS(LayerMode)

enum class AccessMode { Locked, UnLocked, AutoSave };
Q_ENUM_NS(AccessMode)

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
    MultiDriveMerge,
    Layers,
};
Q_ENUM_NS(ChanType)

/// The instrument characteristic that the ISO test measures.
enum class IsoFunction {
    Idle,
    ExitationFreq,
    HarmonicDistortion,
    OutputVoltage,
    InputVoltage,
    FreqResponse,
    PhaseLinearity,
    GainAccuracy,
    InstrumentNoise,
    CommonModeRejection,
    Crosstalk,
};
Q_ENUM_NS(IsoFunction)

} // namespace TechniqueTypes
