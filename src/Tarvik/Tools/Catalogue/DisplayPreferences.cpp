/*
 * Builds the form for one display preference, with its title, its choices, the present value and
 * what a choice does. Most kinds are a getter and setter pair of the shared DisplayOptions, handed
 * to propertyList with the values on offer and a function that names them. Language and continuous
 * mode have builders of their own, since choosing there does more than set a property. A kind
 * without a case gives no form.
 */
#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Tools/Catalogue/ToolsCatalogue.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"

using Kind = ToolsSettingsControlType;

namespace {

using O = DisplayOptions;

Form language(DisplayOptions& options)
{
    using enum Aapp::Language;
    // Choosing the language already in use leaves the options alone but still asks for a save. The
    // present value is taken from Aapp, not from the options.
    const auto set = [&options](Aapp::Language chosen) {
        if (chosen != Aapp::CurrentLanguage())
            options.setLanguage(chosen);
        saveSoon(options);
    };
    return {Aapp::Translate("System Language"),
            oneOf(Aapp::CurrentLanguage(), set,
                  {CHINESE, ENGLISH, FRENCH, GERMAN, JAPANESE, SPANISH, PORTUGUESE, RUSSIAN}, &Aapp::LanguageString)};
}

Form continuousMode(ECController& controller)
{
    const auto set = [&controller](bool continuous) {
        controller.Options().setContinuousMode(continuous);
        // Switching the mode on also limits the technique's drives. Switching it off does nothing
        // to them here, so this setter does not put earlier drives back.
        if (continuous)
            controller.Technique().limitContinuousModeDrives();
        saveSoon(controller.Options());
    };
    return {Aapp::Translate("Continuous Mode"),
            oneOf(controller.Options().ContinuousMode(), set, {false, true}, &boolToContModeString)};
}

QString themeName(ColorPalette palette)
{
    // The stored names differ from the shown ones: Normal reads as Dark, and any other palette,
    // here HighContrast, reads as Light.
    return palette == ColorPalette::Normal ? Aapp::Translate("Dark") : Aapp::Translate("Light");
}

} // namespace

// The argument is not read. The request goes to the controller that me() returns, whose options
// are the ones edited here.
void saveSoon(const DisplayOptions&)
{
    ECController::me().RequestOptionsSave();
}

std::optional<Form> displayPreference(Kind kind)
{
    // A reference, because the setters have to change the controller's own options and not a copy.
    DisplayOptions& options = ECController::me().Options();
    // clang-format off
    switch (kind) {
    case Kind::LengthUnit:
        return propertyList(TR_KEY("Length Unit"), options, &O::LengthUnit, &O::setLengthUnit,
                            {LengthUnit::CM, LengthUnit::MM, LengthUnit::INCH}, &LengthUnitString);
    case Kind::LiftoffUnit:
        return propertyList(TR_KEY("Coating Thickness Unit"), options, &O::LiftoffUnit, &O::setLiftoffUnit,
                            {LiftoffUnit::UM, LiftoffUnit::MM, LiftoffUnit::MILS}, &LiftoffUnitString);
    case Kind::DepthUnit:
        return propertyList(TR_KEY("Depth Unit"), options, &O::DepthUnit, &O::setDepthUnit,
                            {DepthUnit::UM, DepthUnit::MM, DepthUnit::MILS, DepthUnit::PCT}, &DepthUnitString);
    case Kind::ConductivityUnit:
        return propertyList(TR_KEY("Conductivity Unit"), options, &O::ConductivityUnit, &O::setConductivityUnit,
                            {ConductivityUnit::IACS, ConductivityUnit::SIEMENS_PER_METER}, &ConductivityUnitString);
    case Kind::DisplayScaleUnit:
        return propertyList(TR_KEY("Display Scale Unit"), options, &O::ScaleUnit, &O::setScaleUnit,
                            {ScaleUnit::DB, ScaleUnit::VOLTS}, &ScaleUnitString);
    case Kind::GridType:
        return propertyList(TR_KEY("Grid Options"), options, &O::GridType, &O::setGridType,
                            {GridType::Off, GridType::TenByTen, GridType::Linear, GridType::Coarse}, &GridTypeString);
    case Kind::AcquisitionDirection:
        return propertyList(TR_KEY("Acquisition Direction"), options, &O::PlotLeftToRight, &O::setPlotLeftToRight,
                            {true, false}, &AcquisitionDirectionString);
    case Kind::CoilOrientation:
        return propertyList(TR_KEY("Coil Orientation"), options, &O::PlotCoilsReversed, &O::setPlotCoilsReversed,
                            {false, true}, either(TR_KEY("Normal"), TR_KEY("Reverse")));
    // The option is stored as a negative, so the first choice, true, is the one that turns touch
    // off.
    case Kind::TouchDisabled:
        return propertyList(TR_KEY("Touch Screen"), options, &O::TouchDisabled, &O::setTouchDisabled,
                            {true, false}, &TouchDisabledString);
    // The braces keep the enumerators that using enum brings in to this case, so that their short
    // names do not reach the others.
    case Kind::MeasurementType: {
        using enum MeasurementType;
        return propertyList(TR_KEY("Measurement Type"), options, &O::MeasType, &O::setMeasType,
                            {VertMax, VPP, VppTimeOrder, VmxFromNull, VppFromNull, CursorInfo}, &MeasTypeString);
    }
    case Kind::MeasurementMode:
        return propertyList(TR_KEY("Measurement Mode"), options, &O::MeasMode, &O::setMeasMode,
                            {MeasurementMode::ScaledVolts, MeasurementMode::RawVolts}, &MeasModeString);
    case Kind::ColorPalette:
        return propertyList(TR_KEY("Display Theme"), options, &O::ColorPalette, &O::setColorPalette,
                            {ColorPalette::Normal, ColorPalette::HighContrast}, &themeName);
    case Kind::AcquisitionMode:
        return propertyList(TR_KEY("Acquisition Mode"), options, &O::AcquisitionMode, &O::setAcquisitionMode,
                            {AcquisitionMode::Normal, AcquisitionMode::Simulation}, &AcquisitionModeString);
    case Kind::CalMeasDisplay: {
        using enum CalMeasDisplayMode;
        return propertyList(TR_KEY("Display Cursor Measurement/Info"), options, &O::CalMeasDisplayMode,
                            &O::setCalMeasDisplayMode, {Always, Off, WhileAdjusting}, &CalMeasDisplayString);
    }
    case Kind::DynamicSampling:
        return propertyList(TR_KEY("Dynamic Sampling Mode"), options, &O::DynamicSampling, &O::setDynamicSampling,
                            {false, true}, &boolToDynSamplingString);
    // The kind speaks of ticks and the option of a clock position; both stand for the choice
    // between degrees and clock.
    case Kind::CscanTickType:
        return propertyList(TR_KEY("C-scan Tick Display"), options, &O::ClockPosition, &O::setClockPosition,
                            {CscanClockDisplayType::Degrees, CscanClockDisplayType::Clock}, &ClockTickTypeString);
    case Kind::AngleMode: {
        using enum AngleModes;
        return propertyList(TR_KEY("Angle Mode"), options, &O::AngleMode, &O::setAngleMode,
                            {ASME, ASMEInverted, EDF, ASME_Fine, ASMEInverted_Fine, EDF_Fine}, &AngleModeString);
    }
    case Kind::Language:       return language(options);
    case Kind::ContinuousMode: return continuousMode(ECController::me());
    // Empty rather than a blank form, so the caller can tell that the kind is not a display
    // preference.
    default:                   return std::nullopt;
    }
    // clang-format on
}
