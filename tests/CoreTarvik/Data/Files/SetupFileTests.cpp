/*
 * Checks how stored set-ups, underlays and balance files are read back, and what stays in force
 * when they are old, uneven or damaged. The set-up tests build XML from a version and coil lists,
 * load it into a data set and compare the channels with the numbers in the text. Several load
 * repeatedly into one data set, so the state left by one load is part of the next expectation.
 */
#include "../Recorder.h"
#include "CoreTarvik/Data/Files/BalanceInfo.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "CoreTarvik/Data/Files/UnderlayFile.h"
#include "Instrument/Simulated/SimulatedInstrument.h"
#include "support/Unit/TestUnit.h"

namespace {

struct SetupFiles : testing::Test, Recorder {
    /// A set-up with every attribute, whatever its version, and one channel.
    static QByteArray setupOf(const char* version, const std::string& lists)
    {
        return QByteArray::fromStdString(fmt::format(
            R"(<DataSetup version="{}" origin_x="1" origin_y="2" underlay_enabled="False" trig_offset="25"
                 review_liss_slices="-4" pre_transmask="0" post_transmask="1" defect_refs="8.0|20.0" pct_defect_refs="50.0"
                 hole_diam_inch="0.5" cond_freq="0" cond_drive="0.00" cond_gain="0" cal_pts="">
               <ChannelSettings alarmx="2" alarmy="3" alarmwid="2" alarmht="1" alarmp1="20" alarmp1_tenths="5" alarmp2="80"
                 alarmm1="1" alarmm2="3" origin_y="-1.5" {}>
                 <DepthCurveSettings indices="1" volts="2.5" angles="40"/>
                 <PctDepthCurveSettings indices="0" volts="1" angles="30"/>
               </ChannelSettings></DataSetup>)",
            version, lists));
    }

    static std::string listsOf(int coils)
    {
        // Coil n gets the number n, so the value on a coil tells which entry reached it.
        std::string numbers = "1";
        for (int coil = 2; coil <= coils; ++coil)
            numbers += fmt::format(" {}", coil);
        return fmt::format(R"(rot="{0}" vscale="{0}" hscale="{0}" vnull="{0}" hnull="{0}")", numbers);
    }
};

TEST_F(SetupFiles, EachVersionGivesOnlyWhatItHad)
{
    useScanner(DriveMode::Reflection);
    // Each check must fail below its version and hold from it on; 1.3, 1.6 and 1.8 must add
    // nothing to the version before.
    const std::pair<const char*, std::function<bool(const ECData&)>> firstIn[] = {
        {"1.2", [](auto& d) { return !d.UnderlaySwitchedOn(); }},
        {"1.4", [](auto& d) { return d.InfoChan().TrigOffsetPct() == 25; }},
        {"1.5", [](auto& d) { return d.cursor().review_liss_slices == 3; }},
        {"1.7", [](auto& d) { return d.channel(0).coils()[0].alarm.t1 == 20.5f; }},
        {"1.9",
         [](auto& d) {
             return d.HoleDiameterInches() == 0.5 && d.DefectRefs() == std::vector{8.0, 20.0};
         }},
        {"2.0", [](auto& d) { return d.depthCurves().HasDepthCurveCalPt(0, 1); }},
        {"2.1", [](auto& d) { return d.channel(0).depth.pct_depth_curve_settings.hasCalPt(0); }},
    };
    for (const char* version : {"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0", "2.1"}) {
        ECData fresh;
        fresh.init(technique, probe);
        ASSERT_TRUE(DataSetup::loadSetup(fresh, setupOf(version, listsOf(1))));
        // Compared as text, which orders the versions only while both parts have one digit: "1.10"
        // would sort before "1.2".
        for (const auto& [since, applied] : firstIn)
            EXPECT_EQ(applied(fresh), std::string_view(version) >= since) << version << ' ' << since;
        // In every version the alarm's top is 3 plus half the height of 1, and the channel's
        // origin_y of -1.5 wins over the root's 2.
        EXPECT_EQ(fresh.channel(0).coils()[0].alarm.y2, 3.5f);
        EXPECT_EQ(std::pair(fresh.channel(0).OriginOffsetX, fresh.channel(0).OriginOffsetY), std::pair(1.0, -1.5));
    }
}

TEST_F(SetupFiles, ListsAreFittedToTheChannelsCoils)
{
    useArray(DriveMode::TightReflection, ArrayAssembly::OrvilTape);
    start();
    const auto lastRotationAfter = [&](const std::string& lists) {
        // The transverse row, of 15 coils, is the second channel.
        QByteArray setup = setupOf("2.1", lists);
        const auto first = setup.indexOf("<ChannelSettings");
        setup.insert(first, setup.mid(first, setup.indexOf("</DataSetup>") - first));
        EXPECT_TRUE(DataSetup::loadSetup(data, setup));
        return data.channel(1).coils()[14].rotation;
    };
    // One number short, the last is repeated, so coil 15 gets 14; one too many is dropped.
    EXPECT_EQ(lastRotationAfter(listsOf(14)), 14);
    EXPECT_EQ(lastRotationAfter(listsOf(16)), 15);
    // Two rotations against one of the rest do not agree, so the 15 from the load before still
    // stands. This expectation depends on the order of the loads.
    EXPECT_EQ(lastRotationAfter(R"(rot="1 2" vscale="1" hscale="1" vnull="1" hnull="1")"), 15);
    // Two short is not filled up, and the rotation falls to 0.
    EXPECT_EQ(lastRotationAfter(listsOf(13)), 0);
}

TEST_F(SetupFiles, AMixNeedsSixOrFourteenNumbers)
{
    start();
    ASSERT_TRUE(DataSetup::loadSetup(data, setupOf("2.1", listsOf(1) + R"( mix_coefs="1 2 3 4 5 6")")));
    EXPECT_EQ(data.channel(0).MixSettings(), (Mix{1, 2, {3, 4, 5, 6}}));
    ASSERT_TRUE(DataSetup::loadSetup(data, setupOf("2.1", listsOf(1) + R"( mix_coefs="1 2 3 4 5")")));
    // Five numbers do not fail the load, but they reset the mix instead of leaving the six from
    // before.
    EXPECT_EQ(data.channel(0).MixSettings(), Mix{});
}

TEST_F(SetupFiles, ATechniquesDefaultSetupNeverChangesTheNulls)
{
    context.angleMode = AngleModes::ASME_Fine;
    start();
    ChannelCoils& coils = data.channel(0).coils();
    coils.setRotation(12.3f);
    coils.setNulls({7, 8});
    data.saveSetupToTechnique();
    // The nulls are written, so it is loading that must pass over them. The rotation of 12.3 is
    // split into 12 and 3 tenths.
    EXPECT_TRUE(
        data.Technique().DefaultSetup().contains(R"(rot="12" rot_tenths="3" vscale="0.001" hscale="0.001" vnull="8")"));

    data.resetSetupToDefaults(0);
    EXPECT_EQ(coils.getRotation(), 0);
    EXPECT_TRUE(data.loadSetupFromTechnique(data.Technique()));
    EXPECT_FLOAT_EQ(coils.getRotation(), 12.3f);
    EXPECT_EQ(coils.Null(), EcDataPoint{});
    // Saving went to the data set's own technique, so the fixture's has nothing to load.
    EXPECT_FALSE(data.loadSetupFromTechnique(technique));
}

TEST_F(SetupFiles, AnUnderlayKeepsItsTraceWhenItIsMoved)
{
    start();
    record({{250, 500}});
    EXPECT_FALSE(UnderlayFile::saveForUnderlay(data, false));
    EXPECT_FALSE(UnderlayFile::saveForUnderlay(data, true));

    record({{-125, 0}});
    // false saves the recorded trace; true saves the underlay on show, with the offset it was
    // moved by.
    ASSERT_TRUE(UnderlayFile::readUnderlayData(data, UnderlayFile::saveForUnderlay(data, false).value()));
    data.UnderlayOffsetY = 2;
    Base::Bytes file = UnderlayFile::saveForUnderlay(data, true).value();
    const QByteArray expected = QByteArray::fromHex("02000000 01000000 0000000000000000 0000000000000040"
                                                    "0000803e 0000003f 000000be 00000000");
    EXPECT_TRUE(std::ranges::equal(file, Base::bytesOf(expected)));

    // Each damaged copy must be refused and leave the trace read before, where 250 counts at 0.001
    // stand as 0.25.
    for (const int highByte : {0x7f, 0xff}) {
        file[3] = static_cast<std::byte>(highByte);
        EXPECT_FALSE(UnderlayFile::readUnderlayData(data, file));
    }
    EXPECT_THAT(std::vector(data.underlayData(0).begin(), data.underlayData(0).end()),
                testing::ElementsAre(0.25f, 0.5f, -0.125f, 0));
}

TEST_F(SetupFiles, OneThatBreaksPartWayLeavesTheOneBeforeStanding)
{
    start();
    data.channel(0).coils().setRotation(30);
    // The empty element follows a complete one, so the load fails after good values were read.
    // None of them may show: not the origin of -1.5, the rotation of 1 or the defects 8 and 20.
    const QByteArray broken = setupOf("2.1", listsOf(1)).replace("</DataSetup>", "<ChannelSettings/></DataSetup>");
    EXPECT_FALSE(DataSetup::loadSetup(data, broken));
    EXPECT_EQ(data.geometry().getOriginOffsetY(0), 0);
    EXPECT_TRUE(data.UnderlaySwitchedOn());
    EXPECT_FLOAT_EQ(data.channel(0).coils().getRotation(), 30);
    EXPECT_THAT(data.depthCurves().LenDefectRefs(), testing::IsEmpty());
}

// A calibration point refers to a reference defect by its index, so an old point kept beside new
// depths would belong to another defect.
TEST_F(SetupFiles, AChannelThatTheSetupGivesNoDepthPointsKeepsItsOwnOnlyOnTheSameReferenceDefects)
{
    // Two channels; the set-up has one, with defects 8 and 20 deep and 50 % of the wall.
    useArray(DriveMode::TightReflection, ArrayAssembly::OrvilTape);
    // The second case's element offers a percentage point at index 0 itself, but its uneven lists
    // keep that from being applied too.
    const struct {
        const char* what;
        std::vector<double> lengths, percents;
        std::string lists;
        int chan;
        bool kept;
    } cases[] = {
        {"other depths, a channel that it leaves out", {10, 20}, {40}, listsOf(14), 1, false},
        {"other depths, a channel whose lists do not agree", {10, 20}, {40}, R"(rot="1 2" vscale="1")", 0, false},
        {"the same depths", {8, 20}, {50}, listsOf(14), 1, true},
    };
    for (const auto& c : cases) {
        start();
        data.depthCurves().setLenDefectRefs(c.lengths);
        data.depthCurves().setPctDefectRefs(c.percents);
        for (const auto& channel : data.channels()) {
            channel->depth.len_depth_curve_settings.setCalPt(0, 1, 30);
            channel->depth.pct_depth_curve_settings.setCalPt(0, 1, 30);
        }
        ASSERT_TRUE(DataSetup::loadSetup(data, setupOf("2.1", c.lists))) << c.what;
        const ECChannel& channel = data.channel(c.chan);
        EXPECT_EQ(channel.depth.len_depth_curve_settings.hasCalPt(0), c.kept) << c.what;
        EXPECT_EQ(channel.depth.pct_depth_curve_settings.hasCalPt(0), c.kept) << c.what;
        EXPECT_EQ(data.depthCurves().LenDefectRefs(), std::vector({8.0, 20.0})) << c.what;
    }
}

TEST_F(SetupFiles, AnUnderlayCutShortLeavesTheOneBeforeStanding)
{
    start();
    record({{250, 500}, {-125, 0}});
    ASSERT_TRUE(UnderlayFile::readUnderlayData(data, UnderlayFile::saveForUnderlay(data, false).value()));
    const std::vector shown(data.underlayData(0).begin(), data.underlayData(0).end());
    data.UnderlayOffsetY = 2;
    Base::Bytes file = UnderlayFile::saveForUnderlay(data, true).value();
    // The file holds 2, so an offset applied before the cut is noticed would show against this 0.
    data.UnderlayOffsetY = 0;
    file.pop_back();
    EXPECT_FALSE(UnderlayFile::readUnderlayData(data, file));
    EXPECT_EQ(data.UnderlayOffsetY, 0);
    EXPECT_TRUE(std::ranges::equal(data.underlayData(0), shown));
}

TEST(BalanceFile, IsAppliedOnlyToTheConfigurationThatItWasTakenWith)
{
    TestUnit bench;
    SimulatedInstrument instrument(bench.unit);
    const auto configure = [&](BasicConfig basic) {
        instrument.setBasicConfigStuff(basic);
        for (int chan = 0; chan < basic.numChans; ++chan)
            instrument.setBasicChannelConfigStuff(chan, {100'000, 19, 0});
        ASSERT_TRUE(instrument.buildConfig() && instrument.sendConfig());
    };
    configure({});
    ASSERT_TRUE(instrument.performBalance());
    const BalanceRegisters found = instrument.balanceRegisters();
    const Base::Bytes file = BalanceInfo(instrument).writeTo();
    ASSERT_EQ(file.size(), 3552u + 16);

    // Configuring blanks the registers, so a match with `found` can come only from the file.
    // readFrom accepts a file from another configuration; assignToInstrument is what turns it
    // down.
    const auto restores = [&](BasicConfig basic, std::size_t length) {
        configure(basic);
        BalanceInfo stored;
        EXPECT_TRUE(stored.readFrom(std::span(file).first(length)));
        stored.assignToInstrument(instrument);
        return instrument.balanceRegisters() == found;
    };
    EXPECT_FALSE(restores({.numChans = 2}, file.size()));
    EXPECT_EQ(instrument.balanceRegisters(), BalanceRegisters{});
    EXPECT_TRUE(restores({.arrayType = Hardware::ArrayType::Flexible}, file.size()));
    // Without the last 16 bytes there is no configuration to compare, so the registers are applied
    // despite the different channel count.
    EXPECT_TRUE(restores({.numChans = 2}, 3552));
    EXPECT_FALSE(BalanceInfo().readFrom(std::span(file).first(100)));
}

} // namespace
