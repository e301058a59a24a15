#pragma once

#include <QObject>

/// The choices of the display options, and the display modes. Files store the members' names.
inline namespace DisplayTypes {
Q_NAMESPACE

enum class LengthUnit { MM, CM, INCH };
Q_ENUM_NS(LengthUnit)

enum class LiftoffUnit { MM, MILS, UM };
Q_ENUM_NS(LiftoffUnit)

/// The liftoff units, in their order, and percent of the wall.
enum class DepthUnit { MM, MILS, UM, PCT };
Q_ENUM_NS(DepthUnit)

enum class ConductivityUnit { IACS, SIEMENS_PER_METER };
Q_ENUM_NS(ConductivityUnit)

enum class ScaleUnit { DB, VOLTS };
Q_ENUM_NS(ScaleUnit)

enum class GridType { Off, Linear, TenByTen, Coarse };
Q_ENUM_NS(GridType)

enum class UnderlayType { Off, CalPoints, Image };
Q_ENUM_NS(UnderlayType)

enum class ColorPalette { Normal, HighContrast, Mixed };
Q_ENUM_NS(ColorPalette)

enum class MeasurementType { VertMax, VPP, VppTimeOrder, VmxFromNull, VppFromNull, CursorInfo };
Q_ENUM_NS(MeasurementType)

enum class MeasurementMode { ScaledVolts, RawVolts };
Q_ENUM_NS(MeasurementMode)

enum class CalMeasDisplayMode { Off, WhileAdjusting, Always };
Q_ENUM_NS(CalMeasDisplayMode)

enum class CscanClockDisplayType { Off, Degrees, Clock };
Q_ENUM_NS(CscanClockDisplayType)

enum class ReviewSetupMode { FromDataFile, FromReviewSetup };
Q_ENUM_NS(ReviewSetupMode)

/// Where the operator's zero lies and which way angles grow; the fine modes show tenths of a degree.
enum class AngleModes { ASME, ASMEInverted, EDF, ASME_Fine, ASMEInverted_Fine, EDF_Fine };
Q_ENUM_NS(AngleModes)

enum class AcquisitionMode { Normal, Simulation, Remote };
Q_ENUM_NS(AcquisitionMode)

/// The kind of inspection that a technique describes. Each kind remembers its own display modes.
enum class AppMode { ARRAY, BUTT_ARRAY, PENCIL_BOBBIN, ROTATING, CONDUCTIVITY_COATING_THICKNESS, SWEPT_FREQ };
Q_ENUM_NS(AppMode)

/// In the order in which the display-mode keys step.
enum class AcqDisplayMode {
    HORZ_WATERFALL_CSCAN,
    HORZ_WATERFALL_LISS,
    SWEEP,
    SWEEP_NO_WATERFALL,
    LISS_STRIP,
    LISS_ONLY,
    BUTT_LISS_STRIP,
    DUAL_HORZ_WATERFALL_CSCAN,
    ARRAY_MERGE_DISPLAY,
    DUAL_VERT_WATERFALL_DUAL_CSCAN_SAME_FREQ,
    DUAL_VERT_WATERFALL_DUAL_CSCAN_DIFF_FREQ,
    DUAL_VERT_WATERFALL_DUAL_LISS,
    VERT_WATERFALL,
    DUAL_WATERFALL_SAME_FREQ,
    DUAL_WATERFALL_DIFF_FREQ,
    DUAL_LISS_DUAL_STRIP_SAME_FREQ,
    DUAL_LISS_DUAL_STRIP_DIFF_FREQ,
    BARCHART,
    BARCHART_LISS_STRIP,
    BARCHART_LISS,
    HORZ_WATERFALL_CSCAN_BARCHART,
    SWEEP_LISS_ONLY,
    SWEEP_STRIP_ONLY,
    SWEPT_FREQ,
    HORZ_STRIP_CSCAN_THREE_LISS,
    HORZ_STRIP_THREE_LISS,
};
Q_ENUM_NS(AcqDisplayMode)

/// In the order in which the display-mode keys step.
enum class ReviewDisplayMode {
    LISS_STRIP,
    BUTT_LISS_STRIP,
    SWEEP,
    SWEEP_NO_WATERFALL,
    SWEEP_NO_LISS_NO_WATERFALL,
    LISS_ONLY,
    HORZ_WATERFALL_CSCAN,
    ARRAY_MERGE_DISPLAY,
    HORZ_WATERFALL_CSCAN_LISS,
    HORZ_WATERFALL_CSCAN_BARCHART,
    BARCHART,
    BARCHART_LISS_STRIP,
    BARCHART_LISS,
    HORZ_WATERFALL_LISS,
    SWEPT_FREQ,
    WATERFALL_PROBEINFO,
    CURVE_ONLY,
    CURVE_LISS_STRIP,
    HORZ_WATERFALL_CURVE_LISS,
    HORZ_STRIP_CSCAN_THREE_LISS,
    HORZ_STRIP_THREE_LISS,
    DUAL_LISS_DUAL_STRIP,
};
Q_ENUM_NS(ReviewDisplayMode)

} // namespace DisplayTypes

constexpr float cmPerInch = 2.54f;
