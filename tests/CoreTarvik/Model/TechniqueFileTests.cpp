/*
 * Checks how a technique is read from and written to its XML form, including the forms of older
 * versions. One complete technique is kept as text, and file() turns it into the variant a test
 * needs by setting or removing attributes. Loaded reads such a variant, expects the load to
 * succeed and to leave nothing modified, and gives the saved result back as one line, so that
 * expectations can be fragments of the file itself. Tests of refused files call loadTechnique
 * directly, because there the load has to fail.
 */
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "Techniques.h"
#include "support/Unit/TestUnit.h"

#include <QRegularExpression>

using testing::ElementsAre;
using testing::HasSubstr;
using Edits = std::vector<std::pair<QString, QString>>;
using Curves = DepthCurveSettings;

namespace {

/// Every value differs from its default.
constexpr char current[] =
    R"(<TarvoTechnique version="3.1" application="Bolt Holes" name="Wing &amp; Spar" probe="RotatingScanner" )"
    R"(mode="Differential" arrayassembly="OrvilTape" motor="Druva" depth_encoder="DruvaDepthEncoder" rpm="1200" )"
    R"(gain="31" numfreqs="2" samplerate="2500" buffer_seconds="7" encodersampling="True" samplespercm="7.870" )"
    R"(buffer_cm="25.400" lock_ratio="False" array_cal_mode="SingleGain" cal_angle="-12" cal_angle_tenths="-3" )"
    R"(cal_scale_ht="4.000" cal_scale_wid="2.500" cscan_color_mode="Absolute" cscan_gray_scale="Custom" )"
    R"(cscan_smooth_mode="Minimal" cscan_shade_f1="2.250" cscan_shade_f2="0.500" cscan_scanlines="On" )"
    R"(cscan_dispmode="Wireframe" cscan_show_hidden="True" )"
    R"(custom_palette="Cadet Blue-7,Tan-1,Red-2,Red-3,Red-4,Red-5,Red-6,Red-7,Red-8,Red-9,Cyan-10" )"
    R"(layer_chan_active="Accentuate" layer_chan_source="1" merge_active="True" mix_active="True" access="Locked" )"
    R"(cond_refs="17241|Copper|500000|Custom" liftoff_refs="3.0000|7.5000" defect_refs="" cond_alarm_on="True" )"
    R"(liftoff_alarm_on="True" cond_alarm_min="20.000" cond_alarm_max="45.500" liftoff_alarm_min="1.000" )"
    R"(liftoff_alarm_max="50.000" disabled_dispmodes="LISS_ONLY,SWEEP" default_acq_dispmode="LISS_STRIP" )"
    R"(disabled_review_dispmodes="SWEEP" default_review_dispmode="HORZ_WATERFALL_LISS" default_setup="&lt;a/&gt;">)";

// The raw channels and the mix share this text and differ only in the three placeholders. isMix is
// the attribute's text, "True" or "False", not a flag.
QString channel(int chan, int freq, const char* isMix)
{
    return QString(
               R"(<TarvoTechChannel version="1.7" chan="%1" freq="%2" drive="5.25" type="Diff" alarm_state="2" )"
               R"(alarm_type="1" curve_state="Volts" curve_type="Linear" curve_mode="Continuous" )"
               R"(pct_curve_state="Angle" pct_curve_type="Quadratic" pct_curve_mode="BestFit" numcoils="1" is_mix="%3">)"
               R"(<FilterSettings median_active="True" median_continuous="True" median_hz="2.50" median_cm="1.270" )"
               R"(median_continuous_cutoff="30" spike_active="True" spike_length="7" greenzone_cutoff="0.250" )"
               R"(ma_active="True" ma_length="5" lp_active="True" high_cut="40" hp_active="True" low_cut="-1" )"
               R"(bp_active="False" bp_low_cut="0" bp_high_cut="0" cc_active="True" cc_rate="10" hilobp_sharpness="1"/>)"
               R"(</TarvoTechChannel>)")
        .arg(chan)
        .arg(freq)
        .arg(isMix);
}

/// The file above with attributes set, or removed where the value is null. "chan_version" is the channels' version.
QByteArray file(const Edits& edits = {})
{
    // Two raw channels match numfreqs="2", and the third is their mix. Edits that change is_mix or
    // numfreqs upset this balance, which some of the refused files rely on.
    QString text = current + channel(0, 500'000, "False") + channel(1, 125'000, "False") + channel(2, 100'000, "True") +
                   "</TarvoTechnique>";
    // Edits run in order over text that is already edited, and each one replaces all its matches:
    // an is_mix edit reaches all three channels.
    for (const auto& [name, value] : edits) {
        const QString attribute = name == "chan_version" ? "version" : name;
        // Technique and channels both call their attribute "version", so the two are told apart by
        // their values, 3.1 and 1.7. These must stay different and agree with the texts above, or
        // a version edit finds nothing or hits both.
        const QString old = name == "version" ? "3.1" : name == "chan_version" ? "1.7" : "[^\"]*";
        // The leading blank keeps "mode" from matching the tail of "cscan_smooth_mode". A null
        // value takes the blank out too, while an empty but non-null value leaves the attribute in
        // place with nothing in it.
        text.replace(QRegularExpression(' ' + attribute + "=\"" + old + '"'),
                     value.isNull() ? QString() : ' ' + attribute + "=\"" + value + '"');
    }
    return text.toUtf8();
}

// A technique read from the edited file. The checks are EXPECT because a constructor cannot use
// ASSERT, so a test runs on after a failed load and its later failures may only be consequences.
struct Loaded : Technique {
    explicit Loaded(const Edits& edits = {}, const TarvoProbeInfo* probe = nullptr)
    {
        EXPECT_TRUE(loadTechnique(file(edits), true, probe));
        EXPECT_FALSE(CheckIsModified(true));
    }

    [[nodiscard]] const FilterSettings& filters() const { return GetChan(0)->Filters(); }
    [[nodiscard]] std::string text() const
    {
        // Line breaks and indentation go, since the literals that the result is compared with have
        // neither.
        return QString(saveTechnique()).remove(QRegularExpression("\n *")).toStdString();
    }
};

} // namespace

TEST(TechniqueFile, IsWrittenBackAsItWasRead)
{
    const Loaded technique;
    // HasSubstr allows for text around the technique, but what lies inside must come back
    // character for character, including the order of the attributes.
    EXPECT_THAT(technique.text(), HasSubstr(file().toStdString()));
    EXPECT_EQ(technique.Name(), "Wing & Spar");
    // The angle is stored in two parts that both carry the sign: -12 and -3 tenths make -12.3.
    EXPECT_FLOAT_EQ(technique.CalAngle(), -12.3f);
    EXPECT_EQ(technique.LayerChannelSource(), 1);
    // The file holds number and name in turn, the number 10000 times the value: 17241 is 1.7241
    // and 500000 is 50. The name "Custom" comes back as an empty name, and is written as "Custom"
    // again.
    EXPECT_THAT(technique.ConductivityRefs(), ElementsAre(Material("Copper", 1.7241), Material("", 50)));
    // The third entry is the mix. It reports 500000, the first raw channel's frequency, although
    // its own attribute says 100000.
    EXPECT_THAT(technique.freqs(), ElementsAre(500'000, 125'000, 500'000));
    EXPECT_EQ(technique.GetChan(0)->CurveState(DepthUnit::UM), Curves::CurveState::Volts);
    EXPECT_EQ(technique.GetChan(0)->CurveState(DepthUnit::PCT), Curves::CurveState::Angle);
}

TEST(TechniqueFile, KeepsItsDecimalPointsInGerman)
{
    const TestUnit unit;
    Aapp::SetLanguage(Aapp::Language::GERMAN);
    Technique technique;
    technique.GetChan(0)->setDrive(12);
    // The drive was set while there was only one channel. The channel of the second frequency
    // takes it over, which is why both are expected at 12.00.
    technique.setNumFreqs(2, MultiDriveConfigMode::Normal);
    EXPECT_TRUE(technique.saveTechnique().contains(R"(freq="400000" drive="12.00")"));
    EXPECT_TRUE(technique.saveTechnique().contains(R"(freq="200000" drive="12.00")"));

    // Brings both drives from 12 down to 6, again written with a point and not the comma of German
    // numbers.
    technique.limitContinuousModeDrives();
    EXPECT_EQ(technique.saveTechnique().count(R"(drive="6.00")"), 2);
    EXPECT_TRUE(technique.Modified()) << "only the store knows that the file is in place";
}

TEST(TechniqueFile, AnAttributeCountsFromItsVersionOn)
{
    // One attribute and the version that introduced it. "version" names the edit to use, "before"
    // and "since" are the neighbouring versions, and "read" and "otherwise" are the fragments
    // saved after loading as "since" and as "before".
    struct Gate {
        const char *version, *before, *since, *read, *otherwise;
    };
    // The file's values stay the same from row to row, so only the version decides whether they
    // count. Some fragments start in the middle of an attribute and run into the next one, to show
    // the value together with its neighbour. Not every fallback is a plain default: before 2.1 the
    // number 17241 becomes 172410, and before 3.1 a disabled SWEEP stands for three modes.
    const Gate gates[] = {
        {"version", "1.0", "1.1", R"(access="Locked")", R"(access="UnLocked")"},
        {"version", "1.0", "1.1", R"(lock_ratio="False")", R"(lock_ratio="True")"},
        {"version", "1.0", "1.1", R"(tenths="-3" cal_scale_ht="4.000" cal_scale_wid="2.5)",
         R"("0" cal_scale_ht="8.000" cal_scale_wid="6.0)"},
        {"version", "1.1", "1.2", R"("Absolute" cscan_gray_scale="Custom")", R"("Normal" cscan_gray_scale="Color")"},
        {"version", "1.1", "1.2", R"("2.250" cscan_shade_f2="0.500")", R"("3.000" cscan_shade_f2="1.000")"},
        {"version", "1.2", "1.3", R"("HideScanlines" cscan_show_hidden="True")",
         R"("Normal" cscan_show_hidden="False")"},
        {"version", "1.3", "1.4", R"(merge_active="True")", R"(merge_active="False")"},
        {"version", "1.4", "1.5", R"(gain="31")", R"(gain="10")"},
        {"version", "1.5", "1.6", R"(liftoff_refs="3.0000|7.5000")", R"(cond_refs="" liftoff_refs="")"},
        {"version", "1.6", "1.7", R"(on="True" cond_alarm_min="20.000")", R"(on="False" cond_alarm_min="0.000")"},
        {"version", "1.7", "1.8", R"(is_mix="True")", R"(mix_active="False")"},
        {"version", "1.8", "1.9", R"(smooth_mode="Minimal")", R"(smooth_mode="Continuous")"},
        {"version", "1.9", "2.0", R"(cal_mode="SingleGain")", R"(cal_mode="Independent")"},
        {"version", "2.0", "2.1", R"("17241|Copper)", R"("172410|Copper)"},
        {"version", "2.1", "2.2", R"(cscan_dispmode="Normal")", R"(cscan_dispmode="HideScanlines")"},
        {"version", "2.2", "2.3", R"(cscan_dispmode="Wireframe")", R"(cscan_dispmode="Normal")"},
        {"version", "2.3", "2.4", R"(default_setup="&lt;)", R"(default_setup="")"},
        {"version", "2.4", "2.5", R"(palette="Cadet Blue-7)", R"(palette="Blue-0)"},
        {"version", "2.5", "2.6", R"(arrayassembly="OrvilTape")", R"(arrayassembly="Orvil")"},
        {"version", "2.6", "2.7", R"("LISS_ONLY,SWEEP")", R"("SWEEP_LISS_ONLY,SWEEP_STRIP_ONLY")"},
        {"version", "2.7", "2.8", R"("Accentuate" layer_chan_source="1")", R"("Off" layer_chan_source="0")"},
        {"version", "2.8", "2.9", R"(liftoff_alarm_max="50.000")", R"(liftoff_alarm_max="80.000")"},
        {"version", "3.0", "3.1", R"(dispmodes="SWEEP")", R"("SWEEP,SWEEP_NO_WATERFALL,SWEEP_NO_LISS_NO_WATERFALL")"},
        {"chan_version", "1.1", "1.2", R"(alarm_type="1")", R"(alarm_type="0")"},
        {"chan_version", "1.2", "1.3", R"(cc_rate="10")", R"(cc_rate="7")"},
        {"chan_version", "1.5", "1.6", R"( curve_state="Volts")", R"( curve_state="Off")"},
        {"chan_version", "1.6", "1.7", R"(pct_curve_state="Angle")", R"(pct_curve_state="Off")"},
    };
    for (const Gate& gate : gates) {
        const auto asVersion = [&](const char* version) {
            // With scanlines set to False the display mode shows which attribute was used: Normal
            // at 1.2, HideScanlines from 1.3 to 2.1 out of cscan_scanlines, Normal at 2.2, and
            // Wireframe from 2.3 on out of cscan_dispmode.
            return Loaded({{gate.version, version}, {"cscan_scanlines", "False"}}).text();
        };
        EXPECT_THAT(asVersion(gate.since), HasSubstr(gate.read));
        EXPECT_THAT(asVersion(gate.before), HasSubstr(gate.otherwise));
    }
}

TEST(TechniqueFile, TheFirstVersionNeedsFewAttributes)
{
    Technique technique;
    // Channel number, channel version and many later attributes are absent here, and the load
    // still has to succeed.
    ASSERT_TRUE(technique.loadTechnique(R"(
        <TarvoTechnique version="1.0" application="Surface Cracks" name="Old" probe="Pencil" mode="Absolute"
                motor="GEMiniDrive" depth_encoder="None" rpm="600" numfreqs="1" samplerate="200" buffer_seconds="10"
                encodersampling="false" samplespercm="20" buffer_cm="80">
            <TarvoTechChannel freq="250000" drive="25" type="Abs" alarm_state="1">
                <FilterSettings median_active="True" median_sec="0.25" median_cm="2" spike_active="False" spike_length="9"/>
            </TarvoTechChannel>
        </TarvoTechnique>)"));
    // The 25 in the file is not kept; the channel ends up with a drive of 19.
    EXPECT_EQ(technique.GetChan(0)->Drive(), 19);
    // Old files give the median as a duration, which is turned into a rate: 1 / 0.25 s = 4 Hz.
    EXPECT_EQ(technique.GetChan(0)->Filters().median_hz, 4);
    EXPECT_EQ(technique.GetChan(0)->Filters().median_continuous_cutoff, 0);
    EXPECT_THAT(technique.DisabledDispModes(), ElementsAre(AcqDisplayMode::LISS_ONLY));
}

TEST(TechniqueFile, AnOldArrayIsKnownByItsModeAndItsProbe)
{
    TarvoProbeInfo tape;
    tape.setFlexId("ORVILT-K001");
    // Version 2.5 is the last one whose arrayassembly attribute is ignored, so the array has to be
    // worked out from the probe name, the mode name and the probe record, which may be null.
    // Channel 1 is the one asked for its coils because their number differs between the arrays.
    const auto arrayOf = [](const char* probe, const char* mode, const TarvoProbeInfo* record) {
        const Loaded technique({{"version", "2.5"}, {"probe", probe}, {"mode", mode}}, record);
        return std::tuple(technique.ArrayAssembly(), technique.Mode(), technique.GetChan(1)->NumCoils());
    };
    using enum ArrayAssembly;
    using enum DriveMode;
    EXPECT_EQ(arrayOf("SurfaceArray", "TightReflection32", nullptr), std::tuple(OrvilLowFreq, TightReflection, 15));
    EXPECT_EQ(arrayOf("SurfaceArray", "TightReflection", &tape), std::tuple(OrvilTape, TightReflection, 15));
    // The same record as in the line before gives a different array here, so the record alone does
    // not decide.
    EXPECT_EQ(arrayOf("SurfaceArrayKell", "Reflection22", &tape), std::tuple(OrvilFlex, Reflection, 14));
    // An unknown mode name does not fail the load but ends as Absolute, unlike an unknown probe
    // name, which is refused.
    EXPECT_EQ(arrayOf("SurfaceArray", "Anything", nullptr), std::tuple(Orvil, Absolute, 32));
    EXPECT_EQ(arrayOf("SurfaceArrayButtWeld", "Reflection", nullptr), std::tuple(OrvilWeld, ReflectionPlus, 14));
}

TEST(TechniqueFile, OldFiltersAreConverted)
{
    // The old band-pass is split into high-pass and low-pass. Its lower edge of 20 switches on the
    // high-pass, which the file has off. At the upper end the low-pass is already active at 40,
    // and that stays in place of the band's 50.
    const Loaded bandPass({{"bp_active", "True"}, {"bp_low_cut", "20"}, {"bp_high_cut", "50"}, {"hp_active", "False"}});
    EXPECT_TRUE(bandPass.filters().hp_active);
    EXPECT_EQ(bandPass.filters().low_cut, 20);
    EXPECT_EQ(bandPass.filters().high_cut, 40);

    // Channel versions before 1.3 do not have their cc_rate taken as it stands. The same 10 in the
    // file gives 21 here, without encoder sampling and at a sample rate of 200, but 7 in the table
    // of versions above, where the encoder is on.
    EXPECT_EQ(Loaded({{"chan_version", "1.2"}, {"encodersampling", "False"}, {"samplerate", "200"}}).filters().cc_rate,
              21);

    // Files from before the sharpness was kept leave it as a new channel has it.
    EXPECT_EQ(Loaded().filters().hilobp_sharpness, 1);
    EXPECT_EQ(Loaded(Edits{{"hilobp_sharpness", {}}}).filters().hilobp_sharpness, FilterParams().hilobp_sharpness);

    Technique endlessMedian;
    // A duration of 0 has no reciprocal, so the rate becomes 5 instead.
    ASSERT_TRUE(endlessMedian.loadTechnique(file().replace(R"(median_hz="2.50")", R"(median_sec="0")")));
    EXPECT_EQ(endlessMedian.GetChan(0)->Filters().median_hz, 5);
}

TEST(TechniqueFile, UnknownDisplayModesAndIdleMixesAreSkipped)
{
    // The list has an empty entry and an unknown name between two known ones. The known ones must
    // survive in their order, and an unknown default means no default.
    const Loaded technique({{"disabled_dispmodes", "LISS_ONLY,,HOLOGRAM,SWEEP"},
                            {"default_acq_dispmode", "HOLOGRAM"},
                            {"mix_active", "False"}});
    EXPECT_THAT(technique.DisabledDispModes(), ElementsAre(AcqDisplayMode::LISS_ONLY, AcqDisplayMode::SWEEP));
    EXPECT_FALSE(technique.DefaultAcqDisplayMode());
    // The file still contains the mix channel, but with mixing off only the two raw channels
    // count.
    EXPECT_EQ(technique.NumRawAndMixChans(), 2);
}

TEST(TechniqueFile, ABadFileIsRefusedAndChangesNothing)
{
    // Each entry breaks one rule: a missing version, text cut off inside the last filter element,
    // channel counts that do not fit the frequencies or the drive mode, numbers out of range, a
    // drive that is no number, an unknown probe, and a reference list that ends with a number
    // lacking its name. The ABA entry fails on the count, as that layout has three raw channels
    // and the file two.
    const QByteArray files[] = {
        file({{"version", {}}}),
        file().chopped(40),
        file({{"numfreqs", "0"}}),
        file({{"numfreqs", "2000000000"}}),
        file({{"is_mix", "True"}}),
        file({{"is_mix", "False"}, {"numfreqs", "1"}}),
        file().replace(R"(mode="Differential")", R"(mode="ReflectionPlusAbsolute" multidrivemode="ABA")"),
        file({{"samplerate", "-1"}}),
        file({{"buffer_seconds", "401"}}),
        file({{"buffer_cm", "200000"}}),
        file({{"samplespercm", "0"}}),
        file({{"drive", "NaN"}}),
        file({{"probe", "Wand"}}),
        file({{"cond_refs", "17241|Copper|500000"}}),
        file({{"chan_version", "1.2"}, {"cc_rate", "0"}}),
    };
    // A new technique's saved text is the yardstick: values read before the error was met must not
    // remain in the technique.
    const QByteArray untouched = Technique().saveTechnique();
    for (const QByteArray& bad : files) {
        // The range loop binds to the array elements themselves, so the pointer difference is the
        // index of the failing file.
        SCOPED_TRACE(&bad - files);
        const LogCapture log;
        Technique technique;
        EXPECT_FALSE(technique.loadTechnique(bad));
        EXPECT_TRUE(log.contains("failure reading technique"));
        EXPECT_EQ(technique.saveTechnique(), untouched);
    }
}
