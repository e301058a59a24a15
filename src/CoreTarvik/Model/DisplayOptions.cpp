/*
 * Stores, loads and announces the operator's preferences. A single list of attributes serves both
 * writing and reading, so the two directions cannot drift apart; after reading, an upgrade step
 * settles what older files leave open. The data palette is derived from the colour choice and is
 * rebuilt whenever that choice may have changed. The remaining methods combine preferences with a
 * probe, a technique or the angle mode to answer questions of the displays.
 */
#include "CoreTarvik/Model/DisplayOptions.h"

#include "Base/Log.h"
#include "CoreTarvik/Model/OneOf.h"
#include "Utilities/Xml/XmlAttributes.h"

namespace {

constexpr Base::Logger Log{"DisplayOptions"};

constexpr char layerColors[] = "Purple-0,Cadet Blue-7,Gray-10,Gray-8,Gray-8,Gray-6,Gray-4,Gray-4,Gray-1,Orange-5,Red-0";
/// Misspelt in every stored file.
constexpr char customResolutionAttribute[] = "lastcustomrncoderresolution";
// Both versions are named because `attributes` and `upgrade` must agree on them.
constexpr int sinceEraseTime = 22;
constexpr int sinceDepthUnit = 23;

// `xml` is either the reader or the writer. A preference that is missing here is neither saved nor
// loaded, as is the case for `zoomed`.
void attributes(const auto& xml, auto& chosen)
{
    xml("length_unit", chosen.length_unit);
    xml("liftoff_unit", chosen.liftoff_unit);
    xml("depth_unit", chosen.depth_unit, {.since = sinceDepthUnit});
    xml("conductivity_unit", chosen.conductivity_unit);
    xml("scale_unit", chosen.scale_unit, {.since = 15});
    xml("grid_type", chosen.grid_type);
    xml("underlay_type", chosen.underlay_type, {.since = 14});
    xml("color_palette", chosen.color_palette);
    xml("minutes_to_shutoff", chosen.minutes_to_shutoff);
    xml("plot_left_to_right", chosen.plot_left_to_right);
    xml("plot_coils_reversed", chosen.plot_coils_reversed);
    xml("touch_disabled", chosen.touch_disabled, {.since = 11});
    xml("meas_type", chosen.meas_type, {.since = 12});
    xml("meas_mode", chosen.meas_mode, {.since = 18});
    xml("calmeas_display_mode", chosen.calmeas_display_mode, {.since = 15});
    xml("acq_liss_persistence", chosen.liss_persistence, {.since = sinceEraseTime});
    xml("acq_liss_erase_sec", chosen.liss_erase_sec, {.since = sinceEraseTime, .form = "0.00"});
    xml("liss_sec_1d", chosen.liss_persist_sec, {.since = 17, .form = "0.00"});
    xml("liss_sec_2d", chosen.cscan_sec, {.since = 17, .form = "0.00"});
    xml("liss_cm_2d", chosen.cscan_cm, {.since = 17, .form = "0.00"});
    xml("dynamic_sampling", chosen.dynamic_sampling, {.since = 16});
    // Written as a constant and never read, since no preference stands behind it.
    if constexpr (std::is_same_v<decltype(xml), const Utilities::AttributeWriter&>)
        xml("liss_pct", 10);
    xml("continuous_mode", chosen.continuous_mode, {.since = 19});
    xml("clock_position", chosen.clock_position, {.since = 20});
    xml("review_setup_mode", chosen.review_setup_mode, {.since = 21});
}

/// Says what a file of an older version meant by the attributes that it lacks.
void upgrade(auto& chosen, int version)
{
    // Sets these fields outright, so that they do not depend on what was chosen before the load.
    if (version < 11)
        chosen.touch_disabled = false;
    if (version < 12)
        chosen.meas_type = MeasurementType::VPP;
    if (version < 18)
        chosen.meas_mode = MeasurementMode::ScaledVolts;
    // Older files had one time for both behaviours. A stored 3 s turns persistence on with both
    // times at 3; a stored 0.05 s turns it off, with an erase time of 0 and the persistence time
    // put back to 1. The flag must be worked out before that time is overwritten.
    if (version < sinceEraseTime) {
        chosen.liss_persistence = chosen.liss_persist_sec >= 0.1f;
        chosen.liss_erase_sec = chosen.liss_persistence ? chosen.liss_persist_sec : 0;
        if (!chosen.liss_persistence)
            chosen.liss_persist_sec = 1;
    }
    // The cast holds only while DepthUnit begins with the liftoff units in the same order.
    if (version < sinceDepthUnit)
        chosen.depth_unit = static_cast<DepthUnit>(chosen.liftoff_unit);
}

} // namespace

DisplayOptions::DisplayOptions()
{
    // The layer colours are set up once here; `init` does not touch them.
    CustomPalette layers;
    layers.ParseDescriptor(layerColors);
    LayersPalette.CreateCustom(layers, false, false, 0.025f, 0.05f);
}

void DisplayOptions::init()
{
    // Resets only this base class; the qualified name keeps the call from meaning the whole
    // object.
    CscanView::operator=({});
    resetDisplayModes();
    chosen = {};
    // Comes after the reset, whose colour choice it reads, and before the signals, so that
    // listeners find the new palette.
    rebuildDataPalette();
    emit changed();
    emit unitsChanged();
    emit dataViewChanged();
    emit paletteChanged();
}

QByteArray DisplayOptions::saveOptions() const
{
    Utilities::XmlWriter writer;
    writer.startElement("DisplayOptions");
    writer.attribute("version", "2.3");
    writer.attribute("language", Language());
    attributes(Utilities::AttributeWriter(writer), chosen);
    // Written only once a custom resolution exists; a file without it leaves the current value
    // alone when loaded.
    if (LastCustomEncoderResolution)
        writer.attribute(customResolutionAttribute, *LastCustomEncoderResolution, "0.000");
    writer.attribute("angle_mode", angle_mode);
    return writer.finish();
}

bool DisplayOptions::loadOptions(QByteArrayView document)
{
    bool loaded = true;
    try {
        // Only corrupt data is turned into a false result; other exceptions pass through to the
        // caller.
        read(document);
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("Failed to parse options");
        loaded = false;
    }
    // Also needed after a failure, because the colour choice may have been read before the error.
    rebuildDataPalette();
    return loaded;
}

void DisplayOptions::read(QByteArrayView document)
{
    const auto root = Utilities::XmlElement::parse(document);
    const Utilities::XmlElement& element = root.require("DisplayOptions");
    const int version = element.version();
    // The language signals go out here, so directly connected slots still see the previous
    // preferences.
    setLanguage(element.get<Aapp::Language>("language"));
    attributes(Utilities::AttributeReader(element, version), chosen);
    // Must follow the reading, because it derives values from the persistence time and the liftoff
    // unit just read.
    upgrade(chosen, version);
    if (element.has(customResolutionAttribute))
        LastCustomEncoderResolution = element.get<float>(customResolutionAttribute);
    angle_mode = element.get("angle_mode", AngleModes::ASME);
}

void DisplayOptions::setLanguage(Aapp::Language language)
{
    Aapp::SetLanguage(language);
    emit changed();
    emit languageChanged();
}

void DisplayOptions::setColorPalette(::ColorPalette palette)
{
    // Does not use updateView, because the palette has to be rebuilt between storing the choice
    // and announcing it.
    if (std::exchange(chosen.color_palette, palette) == palette)
        return;
    rebuildDataPalette();
    emit changed();
    emit paletteChanged();
}

void DisplayOptions::rebuildDataPalette()
{
    // HighContrast and Mixed give the same data palette.
    DataPalette = DataDisplaysPalette(chosen.color_palette != ColorPalette::Normal);
}

bool DisplayOptions::plotCoilsReversed(ProbeType probe) const
{
    // Works as an exclusive or: a rotating scanner is reversed when the preference is off, and not
    // reversed when it is on.
    return PlotCoilsReversed() != (probe == ProbeType::RotatingScanner);
}

float DisplayOptions::AcqLissActiveSec() const
{
    return AcqLissPersistence() ? AcqLissPersistSec() : AcqLissEraseSec();
}

void DisplayOptions::setAcqLissActiveSec(float seconds)
{
    updateView(AcqLissPersistence() ? chosen.liss_persist_sec : chosen.liss_erase_sec, seconds);
}

QString DisplayOptions::AcqLissToolsLabel(ProbeType probe) const
{
    // A rotating scanner gets the erase label even with persistence on.
    return AcqLissPersistence() && probe != ProbeType::RotatingScanner ? Aapp::Translate("Lissajous Persistence:")
                                                                       : Aapp::Translate("Lissajous Erase:");
}

bool DisplayOptions::isContinuousLissAcqDispMode(const TarvoTechnique& technique, bool awaitingLiveCal)
{
    const AppMode app = DetermineAppMode(technique);
    // Without a waiting calibration, only pencil or bobbin and rotating techniques accumulate, and
    // only while persistence is off.
    const bool erases = !AcqLissPersistence() && isOneOf(app, AppMode::PENCIL_BOBBIN, AppMode::ROTATING);
    return app != AppMode::CONDUCTIVITY_COATING_THICKNESS && (awaitingLiveCal || erases) &&
           acquireDispModeHasLiss(technique);
}

float DisplayOptions::SoftwareAngleToUserAngle(float angle) const
{
    return Angles::SoftwareAngleToUserAngle(angle, angle_mode);
}

float DisplayOptions::UserAngleToSoftwareAngle(float angle) const
{
    return Angles::UserAngleToSoftwareAngle(angle, angle_mode);
}

float DisplayOptions::AppropriatelyRoundedAngle(float angle) const
{
    return Angles::AppropriatelyRoundedAngle(angle, angle_mode);
}

QString DisplayOptions::RotationString(float angle, bool withDegreeSign, bool invariantCulture) const
{
    return Angles::RotationString(angle, angle_mode, withDegreeSign, invariantCulture);
}

QString DisplayOptions::SoftwareAngleToDisplayAngle(float angle, bool withDegreeSign, bool invariantCulture) const
{
    // Converts first, because RotationString expects an angle that is already the operator's.
    return RotationString(SoftwareAngleToUserAngle(angle), withDegreeSign, invariantCulture);
}
