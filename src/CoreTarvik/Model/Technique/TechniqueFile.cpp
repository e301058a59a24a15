/*
 * Converts a technique's settings and channels to an XML document and back. The settings are
 * attributes of one element, put there by Writer and taken by Reader, and the channels are
 * elements inside it that TechniqueChannels handles itself. Reader accepts older versions by
 * giving attributes the version they first appeared in, and translates values whose meaning or
 * spelling has changed. On reading, the settings come before the channels, because the layout,
 * mixing and sample rate that the channels need are derived from them. A new attribute needs a
 * line in both classes and a version gate in Reader.
 */
#include "CoreTarvik/Model/Technique/TechniqueFile.h"

#include "Base/Rounding.h"
#include "CoreTarvik/Model/Display/Angles.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

using Utilities::XmlElement;

namespace {

/// The rings of a data set are sized from the technique. The editors reach 750,000.
constexpr double mostSlices = 1'000'000;

template <class Mode>
void writeModes(Utilities::XmlWriter& writer, const ModeChoice<Mode>& modes, const char* disabled, const char* initial)
{
    QStringList names;
    for (const Mode mode : modes.disabled)
        names << Utilities::enumName(mode);
    writer.attribute(disabled, names.join(','));
    // Left out when there is no initial mode; the reader then gets an empty choice from tryGet.
    if (modes.initial)
        writer.attribute(initial, *modes.initial);
}

class Writer {
public:
    Writer(Utilities::XmlWriter& writer, const TechniqueSettings& settings) : writer(writer), s(settings) {}

    void write() const
    {
        writeProbe();
        writeAcquisition();
        writeCscan();
        writeDerivedChannels();
        put("access", *s.access);
        writeConductivity();
        writeModes(writer, *s.acq_dispmodes, "disabled_dispmodes", "default_acq_dispmode");
        writeModes(writer, *s.review_dispmodes, "disabled_review_dispmodes", "default_review_dispmode");
        put("default_setup", *s.default_setup);
    }

private:
    void put(const char* name, const auto& value) const { writer.attribute(name, value); }
    // Chosen over the template for float arguments, so that these share one number format.
    void put(const char* name, float value) const { writer.attribute(name, value, "0.000"); }

    void writeProbe() const
    {
        put("application", *s.application);
        put("name", *s.name);
        put("probe", *s.probe);
        put("mode", *s.mode);
        // Left out for Normal, which is what the reader assumes when the attribute is absent.
        if (s.layout().isMultiDrive() && *s.multidrivemode != MultiDriveConfigMode::Normal)
            put("multidrivemode", *s.multidrivemode);
        put("arrayassembly", *s.arrayassembly);
        put("motor", *s.motor);
        put("depth_encoder", *s.depth_encoder);
        put("rpm", *s.rpm);
    }

    void writeAcquisition() const
    {
        // The angle is stored as two attributes, which readCalibration adds together again.
        const Angles::WholeAndTenths calAngle = Angles::BreakAngle(*s.cal_angle);
        put("gain", *s.gain);
        put("numfreqs", *s.numfreqs);
        put("samplerate", *s.samplerate);
        put("buffer_seconds", *s.buffer_seconds);
        put("encodersampling", *s.encodersampling);
        put("samplespercm", *s.samplespercm);
        put("buffer_cm", *s.buffer_cm);
        put("lock_ratio", *s.lock_ratio);
        put("array_cal_mode", *s.cal_mode);
        put("cal_angle", calAngle.whole);
        put("cal_angle_tenths", calAngle.tenths);
        put("cal_scale_ht", *s.cal_scale_ht);
        put("cal_scale_wid", *s.cal_scale_wid);
    }

    void writeCscan() const
    {
        put("cscan_color_mode", *s.cscan_color_mode);
        put("cscan_gray_scale", *s.cscan_gray_scale);
        put("cscan_smooth_mode", *s.cscan_smooth_mode);
        put("cscan_shade_f1", *s.cscan_shade_f1);
        put("cscan_shade_f2", *s.cscan_shade_f2);
        // Derived from the display mode. For files of version 2.3 and later the reader goes by
        // cscan_dispmode and ignores this one.
        put("cscan_scanlines", *s.cscan_dispmode == CscanDisplayMode::HideScanlines ? "Off" : "On");
        put("cscan_dispmode", *s.cscan_dispmode);
        put("cscan_show_hidden", *s.cscan_show_hidden);
        put("custom_palette", s.cscan_custom_palette->CreateDescriptor());
    }

    void writeDerivedChannels() const
    {
        // A negative source means no layer channel. It is written as Off with source 0, and the
        // reader turns Off back into noLayerSource.
        put("layer_chan_active", *s.layer_channel_source < 0 ? LayerMode::Off : *s.layer_channel_mode);
        put("layer_chan_source", std::max(*s.layer_channel_source, 0));
        put("merge_active", *s.merge_active);
        put("mix_active", s.mixing());
    }

    void writeConductivity() const
    {
        put("cond_refs", createMaterialsString(*s.cond_refs));
        put("liftoff_refs", createDoublesString(*s.liftoff_refs));
        // Always written empty, and not read back.
        put("defect_refs", "");
        put("cond_alarm_on", *s.cond_alarm_on);
        put("liftoff_alarm_on", *s.liftoff_alarm_on);
        put("cond_alarm_min", s.cond_alarm_minmax->min);
        put("cond_alarm_max", s.cond_alarm_minmax->max);
        put("liftoff_alarm_min", s.liftoff_alarm_minmax->min);
        put("liftoff_alarm_max", s.liftoff_alarm_minmax->max);
    }

    Utilities::XmlWriter& writer;
    const TechniqueSettings& s;
};

/// Versions are in tenths. A setting that a file's version lacks keeps its value, unless a row says what it was then.
class Reader {
public:
    Reader(const XmlElement& element, TechniqueSettings& settings) : element(element), s(settings) {}

    // The probe, assembly and mode are read before the rest because later steps depend on them:
    // the gain, the number of frequencies, mixing, layers and the default display modes.
    void read(ArrayAssembly unnamedArray)
    {
        take("application", s.application);
        // A blank name leaves the present one in place.
        if (const QString name = element.get<QString>("name").trimmed(); !name.isEmpty())
            s.name.set(name);
        take("access", s.access, 11);
        s.default_setup.set(text("default_setup", 24));

        readProbe(unnamedArray);
        readAcquisition();
        readCalibration();
        readCscan();
        readDerivedChannels();
        readReferences();
        readAlarms();
        readDisplayModes();
    }

private:
    // Below version `since` the attribute is not looked up at all and the setting stays as it was.
    // For instance, a `since` of 11 stands for version 1.1.
    template <class T>
    void take(const char* name, Tracked<T>& setting, int since = 0)
    {
        if (version >= since)
            setting.set(element.get<T>(name));
    }

    // For settings whose earlier behaviour is known: an older file gets `before`, whatever the
    // setting held until now.
    template <class T>
    void take(const char* name, Tracked<T>& setting, int since, T before)
    {
        setting.set(version >= since ? element.get<T>(name) : before);
    }

    template <class T>
    void takePositive(const char* name, Tracked<T>& setting)
    {
        take(name, setting);
        if (*setting <= 0)
            element.refuse(name);
    }

    /// Empty when the attribute is missing.
    [[nodiscard]] QString text(const char* name, int since) const
    {
        return version >= since ? element.get(name, QString()) : QString();
    }

    /// Old array modes end in their number of coils.
    [[nodiscard]] QString modeText() const
    {
        const auto mode = element.get<QString>("mode");
        // "Reflection32" becomes "Reflection"; a mode without such an ending is returned
        // unchanged.
        return mode.endsWith("22") || mode.endsWith("32") || mode.endsWith("64") ? mode.chopped(2) : mode;
    }

    void readProbe(ArrayAssembly unnamedArray)
    {
        const auto probe = element.get<QString>("probe");
        // Files before 2.6 have no arrayassembly attribute. It follows from the probe's name here,
        // and from the mode and the caller's assembly in the next branch.
        if (version < 26 && probe == "SurfaceArrayButtWeld") {
            setArray(ArrayAssembly::OrvilWeld, DriveMode::ReflectionPlus);
        } else if (version < 26 && (probe == "SurfaceArray" || probe == "SurfaceArrayKell")) {
            inferArray(unnamedArray, modeText());
        } else {
            const auto mode = Utilities::enumFromName<DriveMode>(modeText());
            if (!mode)
                element.refuse("mode");
            s.mode.set(*mode);
            take("probe", s.probe);
            take("arrayassembly", s.arrayassembly, 26);
        }
        // An absent or unknown name counts as Normal.
        s.multidrivemode.set(Utilities::enumFromName<MultiDriveConfigMode>(text("multidrivemode", 26))
                                 .value_or(MultiDriveConfigMode::Normal));
        // Comes after the probe, assembly and mode have been set, as the drive mode is checked
        // against the motor.
        if (s.motor.set(element.get<MotorType>("motor")))
            s.checkDriveMode();
        take("depth_encoder", s.depth_encoder);
        take("rpm", s.rpm);
    }

    void setArray(ArrayAssembly assembly, DriveMode mode)
    {
        s.probe.set(ProbeType::SurfaceArray);
        s.arrayassembly.set(assembly);
        s.mode.set(mode);
    }

    /// The probe's own assembly, unless it cannot run the mode.
    void inferArray(ArrayAssembly assembly, const QString& mode)
    {
        const bool tape = assembly == ArrayAssembly::OrvilTape;
        // Only OrvilTape and OrvilLowFreq support TightReflection, and OrvilTape has no plain
        // Reflection, so a mode that the given assembly lacks moves to another one. The exact name
        // is tested first because it contains "Reflection" too.
        if (mode == "TightReflection")
            setArray(tape ? assembly : ArrayAssembly::OrvilLowFreq, DriveMode::TightReflection);
        else if (mode.contains("Reflection"))
            setArray(tape ? ArrayAssembly::OrvilFlex : assembly, DriveMode::Reflection);
        else
            setArray(assembly, DriveMode::Absolute);
    }

    void readAcquisition()
    {
        take("gain", s.gain, 15);
        // Conductivity has a fixed gain, which overrides the one in the file.
        if (s.isConductivity())
            s.gain.set(TechniqueSettings::conductivityGain);
        // This mode is always read as two frequencies, whatever the file says; with two channels
        // each, that makes the four raw channels that ChannelLayout describes for it.
        if (*s.mode == DriveMode::ReflectionPlus)
            s.numfreqs.set(2);
        else
            takePositive("numfreqs", s.numfreqs);

        take("encodersampling", s.encodersampling);
        takePositive("samplerate", s.samplerate);
        takePositive("buffer_seconds", s.buffer_seconds);
        takePositive("samplespercm", s.samplespercm);
        takePositive("buffer_cm", s.buffer_cm);
        // The product is formed in double, so large integers cannot overflow before the
        // comparison. 2000 samples a second for 600 seconds make 1,200,000 slices and are refused.
        if (static_cast<double>(*s.samplerate) * *s.buffer_seconds > mostSlices)
            element.refuse("buffer_seconds");
        if (static_cast<double>(*s.samplespercm) * *s.buffer_cm > mostSlices)
            element.refuse("buffer_cm");
    }

    void readCalibration()
    {
        take("array_cal_mode", s.cal_mode, 20, ArrayAutocalMode::Independent);
        take("cal_scale_ht", s.cal_scale_ht, 11);
        take("cal_scale_wid", s.cal_scale_wid, 11);
        // The tenths may be missing and then count as 0. The main part is read as a float, so a
        // fraction in it is kept.
        if (version >= 11)
            s.cal_angle.set(element.get<float>("cal_angle") +
                            Angles::AssembleAngle(0, element.get("cal_angle_tenths", 0)));
    }

    void readCscan()
    {
        take("lock_ratio", s.lock_ratio, 11);
        take("cscan_color_mode", s.cscan_color_mode, 12);
        take("cscan_gray_scale", s.cscan_gray_scale, 12);
        take("cscan_shade_f1", s.cscan_shade_f1, 12);
        take("cscan_shade_f2", s.cscan_shade_f2, 12);
        take("cscan_show_hidden", s.cscan_show_hidden, 13);
        take("cscan_smooth_mode", s.cscan_smooth_mode, 19, SmoothMode::Continuous);
        take("cscan_dispmode", s.cscan_dispmode, 23);
        // Versions 1.3 to 2.2 had only a scan line switch, which becomes a display mode here.
        // Version 2.2 spelled it as text, so anything but "Off" means on, while the others held a
        // boolean.
        if (version >= 13 && version < 23) {
            const bool scanlines =
                version == 22 ? element.text("cscan_scanlines") != "Off" : element.get<bool>("cscan_scanlines");
            s.cscan_dispmode.set(scanlines ? CscanDisplayMode::Normal : CscanDisplayMode::HideScanlines);
        }

        // Parsed into a copy and set as a whole, so that the change goes through the tracked
        // setting.
        CustomPalette palette = *s.cscan_custom_palette;
        palette.ParseDescriptor(text("custom_palette", 25));
        s.cscan_custom_palette.set(palette);
    }

    void readDerivedChannels()
    {
        take("merge_active", s.merge_active, 14, false);
        // The attribute is looked up last, so a file before 1.8 need not have it. ReflectionPlus
        // never mixes, as in ChannelLayout::mixAllowed.
        s.mix_active.set(version >= 18 && *s.mode != DriveMode::ReflectionPlus && element.get<bool>("mix_active"));

        // Layers need a rotating scanner. The source number is not checked against the channels
        // yet; TechniqueFile::read does that once they are loaded.
        const bool hasLayers = version >= 28 && *s.probe == ProbeType::RotatingScanner &&
                               element.get<LayerMode>("layer_chan_active") != LayerMode::Off;
        s.layer_channel_source.set(hasLayers ? element.get<int>("layer_chan_source")
                                             : TechniqueSettings::noLayerSource);
        s.layer_channel_mode.set(hasLayers ? element.get<LayerMode>("layer_chan_active") : LayerMode::RetainShape);
    }

    void readReferences()
    {
        if (version < 16)
            return;
        // Versions before 2.1 stored resistivities with one digit less: 1724 / 1000 and 17240 /
        // 10000 both give 1.724.
        s.cond_refs.set(parseMaterialsString(text("cond_refs", 16), version >= 21 ? 10000 : 1000));
        s.liftoff_refs.set(parseDoublesString(text("liftoff_refs", 16)));
    }

    void readAlarms()
    {
        take("cond_alarm_on", s.cond_alarm_on, 17, false);
        take("liftoff_alarm_on", s.liftoff_alarm_on, 17, false);
        if (version < 17)
            return;
        s.cond_alarm_minmax.set({element.get<float>("cond_alarm_min"), element.get<float>("cond_alarm_max")});

        // The liftoff scale once ended at 30 mils, so a band that reached its end had no upper limit.
        const auto max = element.get<float>("liftoff_alarm_max");
        // A 2.8 file with a maximum of 30 gets MAX_LIFTOFF_MILS, but from 2.9 on 30 is a limit
        // like any other.
        const bool unlimited = version < 29 && max >= 30;
        s.liftoff_alarm_minmax.set(
            {element.get<float>("liftoff_alarm_min"), unlimited ? TarvoTechnique::MAX_LIFTOFF_MILS : max});
    }

    template <class Mode>
    [[nodiscard]] ModeChoice<Mode> modes(const char* disabled, const char* initial) const
    {
        ModeChoice<Mode> choice{{}, element.tryGet<Mode>(initial)};
        // Names that match no mode are skipped rather than refused. Files before 2.7 start with
        // nothing disabled, and readDisplayModes fills in their defaults.
        for (const QString& name : version >= 27 ? element.get<QString>(disabled).split(',') : QStringList())
            if (const auto mode = Utilities::enumFromName<Mode>(name))
                choice.disabled.push_back(*mode);
        return choice;
    }

    /// A mode that is newer than the file starts disabled, so that the technique steps through the modes it always did.
    void readDisplayModes()
    {
        auto acquire = modes<AcqDisplayMode>("disabled_dispmodes", "default_acq_dispmode");
        auto review = modes<ReviewDisplayMode>("disabled_review_dispmodes", "default_review_dispmode");
        const bool rotating = *s.probe == ProbeType::RotatingScanner;
        if (version < 27 && rotating)
            acquire.disabled = {AcqDisplayMode::SWEEP_LISS_ONLY, AcqDisplayMode::SWEEP_STRIP_ONLY};
        if (version < 27 && *s.probe == ProbeType::Pencil && !s.isConductivity())
            acquire.disabled = {AcqDisplayMode::LISS_ONLY};
        // Added to the list rather than replacing it, because files from 2.7 to 3.0 bring disabled
        // modes of their own.
        if (version < 31 && rotating)
            review.disabled.insert(review.disabled.end(), {ReviewDisplayMode::SWEEP_NO_WATERFALL,
                                                           ReviewDisplayMode::SWEEP_NO_LISS_NO_WATERFALL});
        s.acq_dispmodes.set(acquire);
        s.review_dispmodes.set(review);
    }

    const XmlElement& element;
    // Must stay declared after `element`, since members are initialised in order of declaration
    // and this one reads from it.
    const int version = element.version();
    TechniqueSettings& s;
};

/// Old files take a scan by distance to run at 10 cm a second.
int nominalSampleRate(const TechniqueSettings& settings)
{
    // 25 samples a centimetre give 250 samples a second.
    return *settings.encodersampling ? Base::roundTo(*settings.samplespercm * 10) : *settings.samplerate;
}

} // namespace

QByteArray TechniqueFile::write(const TechniqueSettings& settings, const TechniqueChannels& channels)
{
    Utilities::XmlWriter writer;
    writer.startElement("TarvoTechnique");
    // Read back as 31. A change that gates an attribute on a newer version has to raise this
    // number as well, or the reader will pass over what was just written.
    writer.attribute("version", "3.1");
    // Attributes belong to the opening tag, so they are all written before the first channel
    // element.
    Writer(writer, settings).write();
    channels.saveTo(writer);
    return writer.finish();
}

// Settings are set one by one as they are read, so a document that is refused midway leaves the
// earlier ones changed. The channel lists should be empty on entry, as loadFrom adds to them.
void TechniqueFile::read(QByteArrayView document, TechniqueSettings& settings, TechniqueChannels& channels,
                         ArrayAssembly unnamedArray)
{
    const XmlElement root = XmlElement::parse(document);
    const XmlElement& element = root.require("TarvoTechnique");
    Reader(element, settings).read(unnamedArray);
    channels.loadFrom(element,
                      {settings.layout(), settings.mixing(), settings.isConductivity(), nominalSampleRate(settings)});
    // Has to wait for the channels, whose count gives the upper bound: with three raw channels a
    // source of 5 becomes 2. loadFrom has ensured at least one channel for each frequency, so the
    // bounds are in order.
    settings.layer_channel_source.set(
        std::clamp(*settings.layer_channel_source, TechniqueSettings::noLayerSource, channels.rawCount() - 1));
}
