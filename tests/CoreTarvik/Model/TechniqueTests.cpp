/*
 * Checks the technique as it is edited in memory: what counts as modified, how copies behave,
 * which channels follow from the settings, and how the test modes tune them. Most tests start from
 * a default technique or from a Recipe of probe, mode, frequencies and array, call setters, and
 * then compare types, frequencies, drives or coils channel by channel. The channel list is rebuilt
 * by setters such as setMode, setProbe and setNumFreqs, so a channel pointer is fetched anew with
 * GetChan after each of them. Saved text serves as a complete comparison of two techniques.
 */
#include "Techniques.h"
#include "Utilities/Text/Aapp.h"
#include "support/Unit/TestUnit.h"

#include <random>

using testing::Each;
using testing::ElementsAre;
using Property = TechniqueProperty;
using enum ChanType;

namespace {

// Short names that match the configuration names: ABA gives the channels A, B, A and ABB gives A,
// B, B.
constexpr auto A = MultiDriveReflection, B = MultiDriveAbsolute;

// Turns a missing channel into -1, so that tables can state "no sister" as a plain number.
int numberOf(const TarvoTechChannel* channel)
{
    return channel ? channel->Chan() : -1;
}

} // namespace

TEST(Technique, IsModifiedOnlyWhileSomethingDiffersFromWhatWasSaved)
{
    Technique technique;
    EXPECT_FALSE(technique.Modified());

    technique.setGain(30);
    EXPECT_TRUE(technique.Modified());
    EXPECT_TRUE(technique.isModified(Property::Gain));
    EXPECT_FALSE(technique.isModified(Property::Rpm));
    // 10 is the gain of a new technique. Going back to it clears the modification, because values
    // are compared with the saved ones and no flag is kept that a setter could leave standing.
    technique.setGain(10);
    EXPECT_FALSE(technique.Modified());

    technique.GetChan(0)->setDrive(5);
    EXPECT_TRUE(technique.Modified());
    technique.markSaved();
    // None of these four edits counts: the drive differs by less than the tolerance, the name is
    // blank, liftoff references do not matter for this application, and the access mode is left
    // out. CheckIsModified(true) is stricter and does report a change.
    technique.GetChan(0)->setDrive(5.000005f);
    technique.setName("   ");
    technique.setLiftoffRefs({3});
    technique.setAccess(AccessMode::Locked);
    EXPECT_FALSE(technique.Modified());
    EXPECT_TRUE(technique.CheckIsModified(true));

    // The application is set on the live and on the cached side, so that it is not itself the
    // difference. What remains is the liftoff reference set above, which now counts.
    technique.setApplication("Conductivity");
    technique.setCachedApplication("Conductivity");
    EXPECT_TRUE(technique.Modified()) << "the references count in a conductivity technique";
}

TEST(Technique, AnnouncesAChangeOnceAndOnlyWhenItsChannelsAreInPlace)
{
    Technique technique({ProbeType::Bobbin, DriveMode::Absolute, 2});
    std::vector<int> seen;
    // Records the channel count at the moment of the signal. A signal sent before the channels are
    // rebuilt would record the old count.
    QObject::connect(&technique, &TarvoTechnique::propertyChanged, [&] { seen.push_back(technique.NumRawChans()); });

    technique.setMode(DriveMode::Differential);
    // Setting the same mode again must stay silent, hence a single entry. Its value is 4 because a
    // differential bobbin has two channels for each of its two frequencies.
    technique.setMode(DriveMode::Differential);
    EXPECT_THAT(seen, ElementsAre(4));
}

TEST(Technique, ACopyWithoutTwinsStillKnowsWhatIsUnsaved)
{
    Technique live, lastUsed;
    FilterSettings filters;
    filters.lp_active = true;
    lastUsed.GetChan(0)->assignFilterParams(filters);
    // Makes the saved values equal to the current ones, so that copying both, as done further
    // down, gives an unmodified technique.
    lastUsed.markSaved();

    // With false only the current values are copied. The target goes on comparing them with its
    // own saved values, where the low-pass is off, and therefore counts as modified. With true the
    // saved values come along and the difference is gone.
    live.assign(lastUsed, false);
    EXPECT_TRUE(live.GetChan(0)->Filters().lp_active);
    EXPECT_TRUE(live.Modified());
    live.assign(lastUsed, true);
    EXPECT_FALSE(live.Modified());
}

TEST(Technique, ACopyHasItsOwnChannelsAndKeepsItsLayerSource)
{
    Technique original({ProbeType::RotatingScanner, DriveMode::Reflection, 2}), copy;
    original.setMixActive(true);
    // There are two raw channels and one mix, numbered 0 to 2, so 5 names no channel. The copy is
    // expected to report 1, the last raw channel.
    original.setLayerChannelSource(5);

    copy.assign(original, true);
    EXPECT_EQ(copy.saveTechnique(), original.saveTechnique());
    EXPECT_EQ(copy.LayerChannelSource(), 1);
    // The mix must point to a channel of the copy. A pointer into the original would dangle once
    // the original is gone.
    EXPECT_EQ(copy.GetChan(2)->ParentSec(), copy.GetChan(1));
    // A number past the last channel gives null.
    EXPECT_EQ(copy.GetChan(3), nullptr);
}

TEST(Technique, DerivedChannelsGoWhenTheyStopBeingPossible)
{
    Technique array({ProbeType::SurfaceArray, DriveMode::Reflection});
    array.setEncoderSampling(true);
    array.setMergeActive(true);
    // Encoder sampling and merging were switched on for the array, and the change of probe has to
    // switch both off without a further call.
    array.setProbe(ProbeType::RotatingScanner);
    EXPECT_FALSE(array.EncoderSampling());
    EXPECT_FALSE(array.MergeActive());

    Technique scanner({ProbeType::RotatingScanner, DriveMode::Reflection, 2});
    scanner.setMixActive(true);
    scanner.setLayerChannelSource(1);
    // A mix needs two frequencies, so it goes with the second one. Channel 1 goes as well, and the
    // layer source that named it falls back to 0.
    scanner.setNumFreqs(1, MultiDriveConfigMode::Normal);
    EXPECT_EQ(scanner.NumMixChans(), 0);
    EXPECT_EQ(scanner.LayerChannelSource(), 0);
}

TEST(Technique, AWeldTechniqueHasItsMixesAgainAfterReflectionPlus)
{
    Technique technique({ProbeType::SurfaceArray, DriveMode::Reflection, 2, {}, ArrayAssembly::OrvilWeld});
    technique.setMixActive(true);
    ASSERT_EQ(technique.NumMixChans(), 2);

    // ReflectionPlus suppresses the mixes without forgetting that they were asked for. While it
    // lasts, both MixActive() and the saved text say False; going back to Reflection brings the
    // mixes up again with no new call to setMixActive.
    technique.setMode(DriveMode::ReflectionPlus);
    EXPECT_FALSE(technique.MixActive());
    EXPECT_EQ(technique.NumMixChans(), 0);
    EXPECT_TRUE(technique.saveTechnique().contains(R"(mix_active="False")"));

    technique.setMode(DriveMode::Reflection);
    EXPECT_TRUE(technique.MixActive());
    EXPECT_EQ(technique.NumMixChans(), 2);
    // types() covers the mixes too: four raw channels, an axial and a transversal one for each
    // frequency, followed by one mix of each kind.
    EXPECT_THAT(technique.types(),
                ElementsAre(ArrayAxial, ArrayTransversal, ArrayAxial, ArrayTransversal, ArrayAxial, ArrayTransversal));
}

TEST(Technique, SortsItsReferencesAndDropsNearTwins)
{
    Technique technique;
    // 0.1005 is only 0.0005 away from 0.1 and is dropped as its twin. The rest is sorted upwards.
    technique.setLiftoffRefs({0.5, 0.1, 0.1005, 0.3});
    technique.SortLiftoffRefs();
    EXPECT_THAT(technique.LiftoffRefs(), ElementsAre(0.1, 0.3, 0.5));

    const Material copper("Copper", 1.724), titanium("Titanium", 48.6);
    // Conductivities are sorted downwards. The unnamed twins lie on different sides of their
    // materials, 1.7245 above copper and 48.5995 below titanium, so keeping simply the first or
    // the last of a pair would lose a name.
    technique.setConductivityRefs({copper, {"", 1.7245}, titanium, {"", 48.5995}});
    technique.SortConductivityRefs();
    EXPECT_THAT(technique.ConductivityRefs(), ElementsAre(titanium, copper));
}

TEST(Technique, DisablingTheDefaultModeLeavesNoDefaultAndOrderDoesNotCount)
{
    Technique technique;
    technique.setDefaultAcqDisplayMode(AcqDisplayMode::SWEEP);
    // A disabled mode cannot remain the default, so this also clears the default set just before.
    technique.AddDisabledDispMode(AcqDisplayMode::SWEEP);
    technique.AddDisabledDispMode(AcqDisplayMode::LISS_ONLY);
    EXPECT_FALSE(technique.DefaultAcqDisplayMode());

    technique.markSaved();
    technique.RemoveDisabledDispMode(AcqDisplayMode::SWEEP);
    EXPECT_TRUE(technique.Modified());
    // The mode may return at another place in the list. The same set of modes has to count as
    // unchanged.
    technique.AddDisabledDispMode(AcqDisplayMode::SWEEP);
    EXPECT_FALSE(technique.Modified());
}

TEST(Channels, FollowFromProbeModeAndFrequencies)
{
    using P = ProbeType;
    using D = DriveMode;
    using M = MultiDriveConfigMode;
    // A recipe and what its raw channels must look like, one list entry for each channel. Channels
    // are grouped by frequency: two frequencies with two channels each give 400, 400, 200, 200
    // kHz. Sisters are the channels of one group, so they name each other as 1, 0, 3, 2, and -1
    // means none. A_B differs: it has two channels at the same 400 kHz that are not sisters.
    struct Case {
        Recipe recipe;
        std::vector<ChanType> types;
        std::vector<int> kHz, coils, sisters;
    };
    // clang-format off
    const Case cases[] = {
        {{P::Pencil, D::Differential, 2}, {Diff, Diff}, {400, 200}, {1, 1}, {-1, -1}},
        {{P::Bobbin, D::Differential, 2}, {BobbinDiff, BobbinAbs, BobbinDiff, BobbinAbs}, {400, 400, 200, 200}, {1, 1, 1, 1}, {1, 0, 3, 2}},
        {{P::SurfaceArray, D::Reflection}, {ArrayAxial, ArrayTransversal}, {400, 400}, {30, 14}, {1, 0}},
        {{P::SurfaceArray, D::Reflection, 1, {}, ArrayAssembly::Orvil64}, {ArrayAxial, ArrayTransversal}, {400, 400}, {62, 30}, {1, 0}},
        {{P::SurfaceArray, D::Reflection, 1, {}, ArrayAssembly::OrvilTape}, {ArrayAxial, ArrayTransversal}, {400, 400}, {30, 15}, {1, 0}},
        {{P::SurfaceArray, D::Absolute, 1, {}, ArrayAssembly::OrvilKell}, {Diff}, {400}, {31}, {-1}},
        {{P::SurfaceArray, D::Differential, 2, {}, ArrayAssembly::OrvilWeld}, {ArrayAxial, ArrayTransversal, KellAxial, KellTrans}, {400, 400, 200, 200}, {30, 14, 2, 2}, {1, 0, 3, 2}},
        {multiDrive, {A, B, A, B}, {400, 400, 200, 200}, {1, 1, 1, 1}, {1, 0, 3, 2}},
        {{P::RotatingScanner, D::ReflectionPlusAbsolute, 2, M::ABA}, {A, B, A}, {400, 400, 200}, {1, 1, 1}, {1, 0, -1}},
        {{P::RotatingScanner, D::ReflectionPlusAbsolute, 2, M::ABB}, {A, B, B}, {400, 400, 200}, {1, 1, 1}, {1, 0, -1}},
        {{P::RotatingScanner, D::ReflectionPlusAbsolute, 2, M::A_B}, {A, B}, {400, 400}, {1, 1}, {-1, -1}},
    };
    // clang-format on
    for (const Case& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        const Technique technique(expected.recipe);
        EXPECT_EQ(technique.types(), expected.types);
        EXPECT_EQ(technique.each([](auto& channel) { return channel.Freq() / 1000; }), expected.kHz);
        EXPECT_EQ(technique.each(&TarvoTechChannel::NumCoils), expected.coils);
        EXPECT_EQ(technique.each([](auto& channel) { return numberOf(channel.Sister()); }), expected.sisters);
    }
}

TEST(Channels, AMixCombinesLikeChannelsOfTheTwoFrequencies)
{
    Technique technique(multiDrive);
    technique.setMixActive(true);
    // Switches to the configuration and returns the two parents of each mix, one pair after the
    // other. The technique keeps the configuration afterwards.
    const auto sources = [&](MultiDriveConfigMode config) {
        technique.setNumFreqs(2, config);
        std::vector<int> chans;
        for (const auto& mix : technique.MixChans())
            chans.insert(chans.end(), {numberOf(mix->ParentPri()), numberOf(mix->ParentSec())});
        return chans;
    };
    // The raw channels are A, B at 400 kHz and A, B at 200 kHz, so A mixes with A (0, 2) and B
    // with B (1, 3). ABA leaves only the pair of A's and ABB only the pair of B's, which there are
    // channels 1 and 2.
    EXPECT_THAT(sources(MultiDriveConfigMode::Normal), ElementsAre(0, 2, 1, 3));
    EXPECT_THAT(sources(MultiDriveConfigMode::ABA), ElementsAre(0, 2));
    EXPECT_THAT(sources(MultiDriveConfigMode::ABB), ElementsAre(1, 2));
    // This check and the next one look at the state left by ABB, where channel 3 is the mix after
    // three raw channels. They have to come before the switch to A_B, which has no mixes.
    EXPECT_EQ(technique.GetChan(3)->Freq2(), 200'000);
    EXPECT_EQ(technique.NumFreqsAndMultiModeCombined(), -4);
    EXPECT_THAT(sources(MultiDriveConfigMode::A_B), ElementsAre());
}

TEST(Channels, ComeBackWithTheirSettingsByAnyRoute)
{
    using enum MultiDriveConfigMode;
    using Route = std::vector<std::pair<int, MultiDriveConfigMode>>;
    // The routes drop channels in different orders before all four are wanted back. ABB drops A at
    // 200 kHz, so that B at 200 kHz moves from place 3 to place 2. Settings remembered by place
    // would then return to the wrong channel.
    for (const Route& route : {Route{{1, Normal}}, Route{{2, ABA}, {2, ABB}}, Route{{2, ABB}, {1, Normal}, {2, ABA}},
                               Route{{2, ABA}, {1, Normal}, {2, ABB}}}) {
        Technique technique(multiDrive);
        // A different drive for each channel, so that swapped settings show up.
        for (int chan = 0; chan < 4; ++chan)
            technique.GetChan(chan)->setDrive(static_cast<float>(chan + 1));
        for (const auto& [freqs, config] : route)
            technique.setNumFreqs(freqs, config);
        technique.setNumFreqs(2, Normal);

        EXPECT_THAT(technique.types(), ElementsAre(A, B, A, B));
        EXPECT_THAT(technique.each(&TarvoTechChannel::Drive), ElementsAre(1, 2, 3, 4));
    }
}

TEST(Channels, AMotorThatReplacesTheDriveModeRetypesThem)
{
    Technique technique({ProbeType::RotatingScanner, DriveMode::Reflection});
    // This motor does not keep the Reflection mode: setMotor changes the mode, and the channels
    // have to follow as if setMode had been called.
    technique.setMotor(MotorType::OlympusMiniMite);
    EXPECT_EQ(technique.Mode(), DriveMode::DifferentialDriverPickup);
    EXPECT_THAT(technique.types(), ElementsAre(Diff));
}

TEST(Channels, FitTheLayoutAndSurviveAFileAfterAnySequenceOfEdits)
{
    // The fixed seed makes each run of a build repeat the same edits, so the number printed with a
    // failure leads back to the same state.
    std::mt19937 random(1);
    const auto pick = [&](int count) { return static_cast<int>(random() % count); };
    Technique technique;
    for (int edit = 0; edit < 600; ++edit) {
        switch (pick(7)) {
        case 0: technique.setProbe(ProbeType(pick(5))); break;
        case 1: technique.setMode(DriveMode(pick(7))); break;
        case 2: technique.setArrayAssembly(ArrayAssembly(pick(7))); break;
        case 3: technique.setMotor(MotorType(pick(11))); break;
        case 4: technique.setMixActive(pick(2) == 1); break;
        // An extra chance for the mode in which the multi-drive configurations of setNumFreqs lead
        // to different channels; case 1 reaches it only now and then.
        case 5: technique.setMode(DriveMode::ReflectionPlusAbsolute); break;
        default:
            // The frequencies are left alone in ReflectionPlus. Such a round edits nothing but
            // still goes through the checks below.
            if (technique.Mode() != DriveMode::ReflectionPlus)
                technique.setNumFreqs(1 + pick(2), MultiDriveConfigMode(pick(4)));
        }
        // Compared after each edit and with ASSERT, because later edits build on this state and
        // would only repeat the first failure.
        const ChannelLayout layout = technique.layout();
        ASSERT_EQ(technique.NumRawChans(), layout.rawCount()) << edit;
        for (int chan = 0; chan < layout.rawCount(); ++chan)
            ASSERT_EQ(technique.GetChan(chan)->Type(), layout.typeOf(chan)) << edit;

        // A new technique for each round, so that the loaded state comes from the saved text
        // alone. Saving it again must give the same text.
        Technique loaded;
        ASSERT_TRUE(loaded.loadTechnique(technique.saveTechnique())) << edit;
        ASSERT_EQ(loaded.saveTechnique(), technique.saveTechnique()) << edit;
    }
}

TEST(Channels, AConductivityChannelHasNoAlarmAndFixesTheGain)
{
    Technique technique;
    // Set while the technique is still an ordinary one, so that the 0 below shows the alarm being
    // taken away and not just missing.
    technique.GetChan(0)->setAlarmState(1);
    technique.setApplication("Conductivity");
    technique.setProbe(ProbeType::Conductivity);
    technique.GetChan(0)->setFreq(60'000);
    EXPECT_EQ(technique.GetChan(0)->AlarmState(), 0);
    // No gain was set here: the 22 follows from the conductivity setup.
    EXPECT_EQ(technique.Gain(), 22);
}

TEST(TestModes, TheSweepSpreadsThirtyTwoRoundFrequenciesOverItsBand)
{
    Technique technique({ProbeType::Pencil, DriveMode::Differential});
    technique.initSweptFreqMode();
    const std::vector<int> freqs = technique.freqs();
    ASSERT_EQ(freqs.size(), 32u);
    // 32 channels leave 31 gaps in 50 to 800 kHz, about 24.19 kHz each. Rounded to whole kHz this
    // gives 74 and 98 after the first, and 776 before the last. Both ends are met exactly.
    EXPECT_THAT((std::array{freqs[0], freqs[1], freqs[2], freqs[30], freqs[31]}),
                ElementsAre(50'000, 74'000, 98'000, 776'000, 800'000));
    EXPECT_THAT(technique.types(), Each(Diff));

    // Moving the upper limit spreads the existing channels again without another call to
    // initSweptFreqMode.
    technique.setSweptMax(2'000'000);
    EXPECT_EQ(technique.freqs().back(), 2'000'000);
    EXPECT_TRUE(Technique().loadTechnique(technique.saveTechnique()));
}

TEST(TestModes, TheNoiseTestStepsThroughItsBand)
{
    Technique array({ProbeType::SurfaceArray, DriveMode::Reflection, 2});
    array.initNoiseTestMode();
    EXPECT_THAT(array.freqs(), ElementsAre(50'000, 50'000));
    EXPECT_EQ(array.NoiseProgress(), 0);
    int steps = 0;
    // The step returns false once the end of the band is reached. From 50 to 800 kHz in steps of
    // 10 kHz that makes 75 successful steps.
    while (array.incrementNoiseFrequency())
        ++steps;
    EXPECT_EQ(steps, 75);
    EXPECT_THAT(array.freqs(), Each(800'000));
    // The band now has no width. Progress must then be 100 and not the result of a division by
    // zero.
    array.setSweptMin(800'000);
    EXPECT_EQ(array.NoiseProgress(), 100);

    Technique pencil({.freqs = 2});
    pencil.setApplication("Noise Testing");
    pencil.setSweptMax(70'000);
    std::vector<std::vector<int>> pairs;
    // Records after each step, so the starting pair of 50 and 60 kHz is not in the list.
    while (pencil.incrementNoiseFrequencySpecial())
        pairs.push_back(pencil.freqs());
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ(pairs, (decltype(pairs){{50'000, 70'000}, {60'000, 70'000}, {70'000, 70'000}}));
}

TEST(TestModes, TheNoiseTestTunesEachFrequencysChannelsWithinItsBand)
{
    using Tuned = std::vector<std::vector<int>>; // kHz, by channel, at each step
    // A band in kHz, the technique to tune, and the frequencies expected at each step including
    // the start.
    struct Band {
        int min, max, step; // kHz
        Recipe technique;
        Tuned tuned;
    };
    // A last step that would pass the upper limit is cut short, as from 70 to 75, and a band
    // without width gives one step. With two frequencies the pair climbs together and not all
    // combinations occur: 50 with 75 is left out. Channels that share a frequency move together,
    // so multiDrive starts at 50, 50, 60, 60. The array is not paired and has both channels at the
    // same frequency.
    const Band bands[] = {
        {50, 70, 10, {}, {{50}, {60}, {70}}},
        {50, 75, 10, {}, {{50}, {60}, {70}, {75}}},
        {60, 60, 10, {}, {{60}}},
        {50, 70, 10, {.freqs = 2}, {{50, 60}, {50, 70}, {60, 70}, {70, 70}}},
        {50, 75, 10, {.freqs = 2}, {{50, 60}, {50, 70}, {60, 70}, {70, 75}, {75, 75}}},
        {60, 60, 10, {.freqs = 2}, {{60, 60}}},
        {50, 60, 10, multiDrive, {{50, 50, 60, 60}, {60, 60, 60, 60}}},
        {50, 60, 10, {multiDrive.probe, multiDrive.mode, 2, MultiDriveConfigMode::ABB}, {{50, 50, 60}, {60, 60, 60}}},
        {50, 60, 10, {ProbeType::SurfaceArray, DriveMode::Reflection, 2}, {{50, 50}, {60, 60}}},
    };
    for (const Band& band : bands) {
        Technique technique(band.technique);
        technique.setApplication("Noise Testing");
        technique.setSweptMin(band.min * 1000);
        technique.setSweptMax(band.max * 1000);
        technique.setNoiseInc(band.step * 1000);
        // Decides which of the two step methods fits this technique; the loop must use the same
        // one throughout.
        const bool pairs = technique.NoiseTestPairsFrequencies();
        Tuned tuned;
        // The body runs before the first step, so the starting frequencies are recorded too, even
        // if no step follows.
        do {
            std::vector<int> kHz;
            for (int chan = 0; chan < technique.NumRawChans(); ++chan)
                kHz.push_back(technique.GetChan(chan)->Freq() / 1000);
            tuned.push_back(kHz);
        } while (pairs ? technique.incrementNoiseFrequencySpecial() : technique.incrementNoiseFrequency());
        EXPECT_EQ(tuned, band.tuned) << band.min << " to " << band.max << " kHz on " << band.technique.freqs
                                     << " frequencies, " << int(band.technique.probe);
    }
}

TEST(TestModes, NameTheirApplicationInTheOperatorsLanguage)
{
    const TestUnit unit;
    Aapp::SetLanguage(Aapp::Language::GERMAN);
    Technique technique;
    // Calls one of the init methods on the same technique each time, so each has to replace the
    // application left by the one before. The name is looked up in the language only when shown.
    const auto shownAfter = [&](void (TarvoTechnique::*init)()) {
        (technique.*init)();
        return Aapp::Translate(technique.Application());
    };
    EXPECT_EQ(shownAfter(&TarvoTechnique::initNoiseTestMode), "Rauschtest");
    EXPECT_EQ(shownAfter(&TarvoTechnique::initSweptFreqMode), "Frequenz-Sweep");
    EXPECT_EQ(shownAfter(&TarvoTechnique::initIsoTestMode), "ISO-Tests");
}

TEST(TestModes, AnIsoTestPrescribesItsConditions)
{
    Technique technique(multiDrive);
    technique.setIsoTest(IsoFunction::GainAccuracy);
    // The gain accuracy test leaves the gain to the operator, so the 40 goes through to Gain() and
    // an override is needed.
    technique.setIsoGain(40);
    EXPECT_EQ(technique.Gain(), 40);
    EXPECT_TRUE(technique.IsoOverrideNeeded());

    // The next test must not inherit the 40: it brings its own gain of 10, changes the mode, and
    // leaves a single channel with drive 0 out of the four of multiDrive.
    technique.setIsoTest(IsoFunction::CommonModeRejection);
    EXPECT_EQ(technique.Gain(), 10);
    EXPECT_EQ(technique.Mode(), DriveMode::Differential);
    EXPECT_THAT(technique.each(&TarvoTechChannel::Drive), ElementsAre(0));
    EXPECT_FALSE(technique.IsoOverrideNeeded());
}
