/*
 * Tests what is known about a probe: its family by id, the encoder assembly that goes with it, and
 * the stored forms of probe and version records. The encoder tests apply flex ids, techniques and
 * manual choices in turn to one probe, as each step depends on what the previous ones left behind.
 */
#include "CoreTarvik/Model/TarvoProbeInfo.h"
#include "CoreTarvik/Model/VersionInformation.h"
#include "Techniques.h"
#include "Utilities/Text/EnumNames.h"

using Assembly = EncoderAssemblyType;

TEST(Probe, AnIdNamesItsFamily)
{
    // A part number finds the family as well as a name does.
    EXPECT_EQ(TarvoProbeInfo::findFlexFamily("518C247-00").Assembly, ArrayAssembly::OrvilLowFreq);
    EXPECT_FALSE(TarvoProbeInfo::knownFlexFamily("HOME-MADE"));
    // An unknown id still yields a usable family record that carries the id itself.
    EXPECT_EQ(TarvoProbeInfo::findFlexFamily("HOME-MADE").GenericId(), "HOME-MADE");
    EXPECT_EQ(TarvoProbeInfo::DisplayName("ORVILW-K07"), "ORVILW-K07 (Orvil Weld)");

    const FlexFamilyInfo flex = TarvoProbeInfo::findFlexFamily("ORVIL-K07");
    // The last digit of the description comes from the id: K07 ends in 7, the unfinished K0 leaves
    // an ellipsis, and a part number leaves a question mark.
    EXPECT_EQ(flex.SpecificDescription("ORVIL-K07"), "ORVIL-04X012/60to2400kHz-0003007");
    EXPECT_EQ(flex.SpecificDescription("ORVIL-K0"), "ORVIL-04X012/60to2400kHz-000300…");
    EXPECT_EQ(flex.SpecificDescription("518C241-00"), "ORVIL-04X012/60to2400kHz-000300?");
}

TEST(Probe, TheEncoderFollowsProbeAndTechniqueUnlessTheOperatorChoseIt)
{
    TarvoProbeInfo probe;
    // A reference into the probe, so it shows each change that the calls on the probe make.
    TarvoEncoderAssembly& encoders = probe.EncoderAssembly();
    EXPECT_FALSE(encoders.HasEnc1());
    probe.setFlexId("ORVIL-K07");
    EXPECT_EQ(encoders.AssemblyType(), Assembly::OrvilFlex);

    Technique scanner({ProbeType::RotatingScanner});
    scanner.setDepthEncoder(DepthEncoderType::DruvaDepthEncoder);
    probe.ValidateEncoderAssembly(scanner);
    // Removing the flex leaves the encoder that the scanner's technique asked for: 500 counts are
    // one inch.
    probe.ClearFlex();
    EXPECT_NEAR(encoders.AxialDistanceCm(500), 2.54, 1e-5);

    const Technique array({ProbeType::SurfaceArray});
    probe.ValidateEncoderAssembly(array);
    encoders.SetCountDirection(CountDirection::Reverse);
    // The reversed direction turns the sign of the distance.
    EXPECT_NEAR(encoders.AxialDistanceCm(100), -0.19911, 1e-5);

    // Chosen by hand, this assembly survives validation against an array and now measures across,
    // still in reverse. A technique without encoders overrides even this choice.
    encoders.setAssemblyType(Assembly::Traverin);
    probe.ValidateEncoderAssembly(array);
    EXPECT_NEAR(encoders.TransDistanceCm(100), -0.19911, 1e-5);
    probe.ValidateEncoderAssembly(Technique());
    EXPECT_EQ(encoders.NumEncoders(), 0);
}

TEST(Probe, ACustomEncoderWithoutAResolutionMeasuresNothing)
{
    TarvoEncoderAssembly encoders(Assembly::Custom);
    EXPECT_EQ(encoders.Encoder1()->CountsPerCm(), 0);
    // Zero counts per centimetre give a distance of zero rather than a division by zero.
    EXPECT_EQ(encoders.AxialDistanceCm(100), 0);

    int changes = 0;
    QObject::connect(&encoders, &TarvoEncoderAssembly::ValueChanged, [&] { ++changes; });
    // A plain field, so setting it raises no signal. The two counted changes are setToDefaults(),
    // which takes over the 40 counts per centimetre (100 / 40 = 2.5), and the preset, which the
    // encoder passes on to its assembly.
    encoders.DefaultCustomResolution = 40;
    encoders.setToDefaults(true);
    EXPECT_EQ(encoders.AxialDistanceCm(100), 2.5);
    encoders.Encoder1()->setPreset(7);
    EXPECT_EQ(changes, 2);
}

TEST(Probe, EveryAssemblySurvivesAFileAndACopy)
{
    for (const Assembly type :
         {Assembly::OrvilFlex, Assembly::Traverin, Assembly::Lumbrel, Assembly::Druva, Assembly::Custom}) {
        SCOPED_TRACE(Utilities::enumName(type).toStdString());
        TarvoProbeInfo probe, loaded, copy;
        probe.setFlexId("ORVILT-K002");
        probe.setFlexName("Tape");
        probe.setFlexSN("17");
        probe.setDruvaSN("42");
        TarvoEncoderAssembly& encoders = probe.EncoderAssembly();
        // The default resolution has to be in place before the type is set, as the assembly takes
        // it from there.
        if (type == Assembly::Custom)
            encoders.DefaultCustomResolution = 12.5f;
        encoders.setAssemblyType(type);
        encoders.setNumEncoders(2);
        encoders.Encoder1()->setCountsPerRev(1000);
        encoders.Encoder1()->setWheelCircumference(6.25f);
        encoders.Encoder1()->setPreset(-30);
        encoders.Encoder1()->setPresetActive(false);
        encoders.SetCountDirection(CountDirection::Reverse);

        ASSERT_TRUE(loaded.load(probe.save()));
        // The copy is made from the loaded probe, so one comparison with the original covers both
        // the file and the copy.
        copy.assign(loaded);
        EXPECT_TRUE(copy.Matches(probe));
        // Guards the line above against a Matches() that accepts anything.
        EXPECT_FALSE(copy.Matches(TarvoProbeInfo()));
        EXPECT_EQ(copy.FlexName() + copy.FlexSN() + copy.DruvaSN(), "Tape1742");
        EXPECT_FLOAT_EQ(copy.BraceletSeparationCm(), 0.27713f);
        // The stored text uses another name for this type than the enum does.
        EXPECT_FALSE(probe.save().contains("OrvilFlex"));
    }
}

TEST(Probe, AnOldRecordGivesOnlyADirection)
{
    const QByteArray old = R"(<TarvoProbeInfo version="1.0" flexname="F" flexid="ORVIL-K01" flexsn="9"
                              slew_mode="SlewReverse" druvaname="Druva" druvaid="005"/>)";
    TarvoProbeInfo probe;
    ASSERT_TRUE(probe.load(old));
    EXPECT_EQ(probe.FlexSN(), "");
    EXPECT_EQ(probe.EncoderAssembly().AssemblyType(), Assembly::OrvilFlex);
    // The old slew_mode attribute is what sets the direction of the first encoder.
    EXPECT_EQ(probe.EncoderAssembly().Encoder1()->CountDirection(), CountDirection::Reverse);

    // The same text is refused under version 1.2, and so is one cut off within its last attribute.
    EXPECT_FALSE(probe.load(QByteArray(old).replace("1.0", "1.2")));
    EXPECT_FALSE(probe.load(old.chopped(5)));
}

TEST(Versions, ARecordingKeepsWhatMadeItAndNotesWhatSavedIt)
{
    VersionInformation versions, loaded;
    ASSERT_TRUE(versions.loadFrom(R"(<VersionInfo current_sw_version="0.9.0.0" sw_version_when_acquired="0.8.0.7"/>)"));
    ASSERT_TRUE(loaded.loadFrom(versions.saveTo()));
    EXPECT_EQ(loaded.SwVersionWhenAcquired, "0.8.0.7");
    EXPECT_EQ(loaded.FpgaVersionWhenAcquired, "");
    EXPECT_EQ(loaded.SwVersionWhenSaved, VersionInformation::CurrentSwVersion());
    // Well-formed text with another root element is refused.
    EXPECT_FALSE(loaded.loadFrom("<Other/>"));
}
