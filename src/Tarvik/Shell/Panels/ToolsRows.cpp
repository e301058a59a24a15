/*
 * Builds the rows of the tools list from the current state. A single table holds the entries in
 * display order, each with its label, control kind, current value and a flag that says whether it
 * applies. The flags come from the probe, the sampling and the display options, worked out before
 * the table. A final loop drops what doesn't apply, translates the labels and turns the rest into
 * rows.
 */
#include "Tarvik/Shell/Panels/ToolsRows.h"

#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/State/AppState.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

using Kind = ToolsSettingsControlType;

namespace {

// One line of the table, before translation and filtering.
struct Entry {
    const char* label;
    // Empty for a heading; the loop below tells headings from settings by this alone.
    std::optional<Kind> kind;
    QString value;
    // True unless stated, so only entries that depend on the probe or the mode need to give it.
    bool applies = true;
    const char* icon = "";
};

// Leaves the kind empty, which is what makes it a heading. The flag must match that of the rows
// beneath, since nothing removes a heading whose rows have all gone.
Entry heading(const char* label, bool applies = true)
{
    return {.label = label, .applies = applies};
}

// With persistence on, a rotating scanner reads "Sweep"; all other cases show the seconds.
QString trailOf(const DisplayOptions& options, bool rotating)
{
    return rotating && options.AcqLissPersistence() ? Aapp::Translate("Sweep")
                                                    : BufferSecondsString(options.AcqLissActiveSec());
}

} // namespace

std::vector<ToolsRow> toolsRowsFor(const AppState& state)
{
    const DisplayOptions& options = state.Options();
    const SystemOptions& system = state.System();
    const TarvoTechnique& technique = state.Technique();
    const bool array = technique.Probe() == ProbeType::SurfaceArray;
    const bool rotating = technique.Probe() == ProbeType::RotatingScanner;
    // Chooses between the two C-scan Persistence entries, which share a label but not a kind. An
    // array with encoder sampling gets the one in length units, an array without it the one in
    // seconds. A rotating scanner gets seconds even under encoder sampling, and other probes get
    // neither, so the label never appears twice.
    const bool byDistance = array && technique.EncoderSampling();
    // Governs the Measurements heading and its three rows together, so that they come and go as
    // one.
    const bool measures = DisplayModes::DetermineAppMode(technique) != AppMode::CONDUCTIVITY_COATING_THICKNESS;
    const bool light = options.ColorPalette() == ColorPalette::HighContrast;
    // Picks the label only; the value comes from trailOf. Persistence on gives "Lissajous
    // Persistence" with seconds for an ordinary probe, but "Lissajous Erase" with "Sweep" for a
    // rotating scanner. With persistence off, both read "Lissajous Erase" with seconds.
    const bool persists = options.AcqLissPersistence() && !rotating;

    // clang-format off
    const Entry entries[] = {
        {TR_KEY("File Management"),                 Kind::FileManagement,       {}, true, "folder"},
        {TR_KEY("File Storage Destination"),        Kind::FileStorage,          system.WritingDestinationMessage(), true, "save"},
        {TR_KEY("Materials List"),                  Kind::MaterialList,         {}, true, "menu_book"},

        heading(TR_KEY("Measurements"), measures),
        {TR_KEY("Measurement Type"),                Kind::MeasurementType,      MeasTypeString(options.MeasType()), measures},
        {TR_KEY("Measurement Mode"),                Kind::MeasurementMode,      MeasModeString(options.MeasMode()), measures},
        {TR_KEY("Display Cursor Measurement/Info"), Kind::CalMeasDisplay,       CalMeasDisplayString(options.CalMeasDisplayMode()), measures},

        heading(TR_KEY("Display")),
        {persists ? TR_KEY("Lissajous Persistence")
                  : TR_KEY("Lissajous Erase"),      Kind::AcqLissClearing,      trailOf(options, rotating), !array},
        {TR_KEY("C-scan Persistence"),              Kind::AcqLissSec2d,         BufferSecondsString(options.AcqCscanSec()), rotating || (array && !byDistance)},
        {TR_KEY("C-scan Persistence"),              Kind::AcqLissCm2d,          BufferDistanceString(options.AcqCscanCm(), options.LengthUnit()), byDistance},
        {TR_KEY("C-scan Tick Display"),             Kind::CscanTickType,        ClockTickTypeString(options.ClockPosition()), rotating},
        {TR_KEY("Coil Orientation"),                Kind::CoilOrientation,      CoilOrientationString(options.PlotCoilsReversed()), array || rotating},
        {TR_KEY("Acquisition Direction"),           Kind::AcquisitionDirection, AcquisitionDirectionString(options.PlotLeftToRight())},
        {TR_KEY("Grid Options"),                    Kind::GridType,             GridTypeString(options.GridType())},
        {TR_KEY("Display Theme"),                   Kind::ColorPalette,         light ? Aapp::Translate("Light") : Aapp::Translate("Dark")},
        {TR_KEY("Screen Brightness"),               Kind::Brightness,           PercentString(system.Brightness())},
        {TR_KEY("Display Dimming Timeout"),         Kind::DisplayDimTimeout,    DisplayDimString(system.SecondsToDim())},
        {TR_KEY("Touch Screen"),                    Kind::TouchDisabled,        TouchDisabledString(options.TouchDisabled())},

        heading(TR_KEY("Units")),
        {TR_KEY("Length Unit"),                     Kind::LengthUnit,           LengthUnitString(options.LengthUnit())},
        {TR_KEY("Depth Unit"),                      Kind::DepthUnit,            DepthUnitString(options.DepthUnit())},
        {TR_KEY("Coating Thickness Unit"),          Kind::LiftoffUnit,          LiftoffUnitString(options.LiftoffUnit())},
        {TR_KEY("Conductivity Unit"),               Kind::ConductivityUnit,     ConductivityUnitString(options.ConductivityUnit())},
        {TR_KEY("Display Scale Unit"),              Kind::DisplayScaleUnit,     ScaleUnitString(options.ScaleUnit())},
        {TR_KEY("Angle Mode"),                      Kind::AngleMode,            AngleModeString(options.AngleMode())},

        heading(TR_KEY("Acquisition")),
        {TR_KEY("Acquisition Mode"),                Kind::AcquisitionMode,      AcquisitionModeString(options.AcquisitionMode())},
        {TR_KEY("Dynamic Sampling Mode"),           Kind::DynamicSampling,      boolToDynSamplingString(options.DynamicSampling())},
        {TR_KEY("Continuous Mode"),                 Kind::ContinuousMode,       boolToContModeString(options.ContinuousMode())},

        heading(TR_KEY("System")),
        {TR_KEY("System Language"),                 Kind::Language,             Aapp::LanguageString(Aapp::CurrentLanguage()), true, "language"},
        {TR_KEY("Audio"),                           Kind::Audio,                system.AudioSummary(), true, "volume_up"},
        {TR_KEY("Connectivity"),                    Kind::Connectivity,         system.NetworkSummary(), true, "wifi"},
        {TR_KEY("Diagnostics"),                     Kind::HardwareDiag,         {}, true, "monitor_heart"},
        {TR_KEY("System Updates"),                  Kind::Updates,              {}, true, "system_update_alt"},
        {TR_KEY("Status and Information"),          Kind::AboutDevice,          {}, true, "info"},
    };
    // clang-format on

    std::vector<ToolsRow> rows;
    // By now the values of all entries have been worked out, even of those skipped here, so each
    // text in the table must be obtainable whatever the probe.
    for (const Entry& entry : entries) {
        if (!entry.applies)
            continue;
        // Settings become menu rows and entries without a kind become headings.
        const Row::Kind form = entry.kind ? Row::Kind::Menu : Row::Kind::Heading;
        // Labels are translated here in one place, which is why the table holds plain keys. Values
        // are passed on as they are and must be translated already.
        rows.push_back({{.kind = form, .label = Aapp::Translate(entry.label), .value = entry.value, .icon = entry.icon},
                        entry.kind});
    }
    return rows;
}
