// Worked examples of single settings.

#include "Tarvik/Editors/EditorTest.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"

namespace {

struct Settings : EditorTest {
    /// Types a wheel of 1000 counts per revolution and 20 of diameter into the encoder's resolution calculator.
    void calculateAWheel()
    {
        open(Type::EncoderResolution);
        press("Calculator");
        tapRow(page, "Counts Per Revolution:");
        enter("1000");
        tapRow(page, "Wheel Diameter:");
        enter("20");
    }
};

// A custom 45 is replaced by the 20 dB row, yet the pad offers 45 again because the custom number
// is remembered apart from the gain. Typing 99 is held at 53 and reaches the technique at once,
// before Enter, so Cancel has to put back the 20 that was set before the pad opened.
TEST_F(Settings, CancelLeavesTheEarlierGainAndNotTheCustomOne)
{
    openKeypad(Type::Gain);
    enter("45");
    EXPECT_EQ(technique.Gain(), 45);
    open(Type::Gain);
    EXPECT_EQ(highlightedLabel(page), "Custom (45 dB)");
    tapRow(page, "20 dB");

    openKeypad(Type::Gain);
    EXPECT_EQ(shown(), "45 dB");
    typeOnPad(page, "99");
    EXPECT_EQ(shown(), "53 dB");
    EXPECT_EQ(technique.Gain(), 53);
    tapKey(page, "Cancel");
    EXPECT_EQ(technique.Gain(), 20);
    EXPECT_EQ(highlightedLabel(page), "20 dB");
}

// The pad works in kHz and the channel in Hz: 12.5 must arrive as 12500, show again with its
// decimals, survive being accepted as it stands, and come through a save and a load.
TEST_F(Settings, AFrequencyKeepsItsHalfKilohertz)
{
    openKeypad(Type::Frequency);
    enter("12.5");
    openKeypad(Type::Frequency);
    EXPECT_EQ(shown(), "12.50 kHz");
    enter("");

    TarvoTechnique saved;
    ASSERT_TRUE(saved.loadTechnique(technique.saveTechnique()));
    EXPECT_EQ(saved.GetChan(0)->Freq(), 12500);
}

TEST_F(Settings, TheFunctionKeyGoesRoundTheFrequencyUnitsOrChangesTheSign)
{
    openKeypad(Type::Frequency);
    // The key carries the unit in use, and a tap moves on to the next one: kHz to MHz, MHz to Hz,
    // Hz to kHz. Only the text changes; the channel stays at 400 000 Hz throughout.
    for (const auto& [key, text] : {std::pair{"kHz", "0.40 MHz"}, {"MHz", "400000 Hz"}, {"Hz", "400.00 kHz"}}) {
        tapKey(page, key);
        EXPECT_EQ(shown(), text);
        EXPECT_EQ(channel().Freq(), 400'000);
    }
    open(Type::HOffset);
    typeOnPad(page, "2");
    tapKey(page, "⁺∕₋");
    // No Enter is tapped: the sign key alone must carry the typed 2 into the model as -2.
    EXPECT_EQ(data.geometry().getOriginOffsetX(0), -2);
}

TEST_F(Settings, AKeypadEnteredAsItShowsKeepsTheValueThatItRounds)
{
    // 0.1 dB of a scale, and 0.1 µm of a depth typed in mils, are what the pad shows and not what is stored.
    options.setScaleUnit(ScaleUnit::DB);
    options.setDepthUnit(DepthUnit::MILS);
    data.depthCurves().setDefectRefs({7.87, 19.69});
    controller.SetHorizontalVoltsPerDiv(0, 0.00043504f);
    controller.SetVerticalVoltsPerDiv(0, 0.00127184f);
    const auto settings = [this] {
        return std::vector<double>{controller.GetHorizontalVoltsPerDiv(0), controller.GetVerticalVoltsPerDiv(0),
                                   data.DefectRefs().front()};
    };
    const std::vector<double> before = settings();
    for (const Type type : {Type::HGain, Type::VGain}) {
        open(type);
        tapKey(page, "Enter");
    }
    open(Type::DefectRef);
    // The pad switches from mils to micrometres: 7.87 × 25.4 = 199.898, shown as 199.9. Storing
    // the shown figure would give 199.9 / 25.4 = 7.87008 mils in place of 7.87.
    tapKey(page, "mils");
    ASSERT_EQ(shown(), "199.9 μm");
    tapKey(page, "Enter");
    // Compared exactly, because a tolerance would hide the very rounding that is looked for.
    EXPECT_EQ(settings(), before);

    open(Type::DefectRef);
    // The pad still takes micrometres here, so 200 is stored as about 7.874 mils.
    enter("200");
    EXPECT_DOUBLE_EQ(data.DefectRefs().front(), 200 / 25.4) << "what is typed is kept";
}

TEST_F(Settings, RowsAndTypedNumbersReachTheModelInItsOwnUnits)
{
    options.setLengthUnit(LengthUnit::INCH);
    options.setLiftoffUnit(LiftoffUnit::MM);
    options.setConductivityUnit(ConductivityUnit::SIEMENS_PER_METER);
    technique.setCondAlarmMinMax({10, 50});
    technique.setSampleRate(3333);
    // Lengths are typed in inches and stored in centimetres: 50 per inch is 50 / 2.54 = 19.685 per
    // cm, and 24 in is 60.96 cm. A lift-off of 1 mm is stored as 39.370 mils. Other rows show
    // limits: a drive of 19 is held at 12, 999 samples at 50, and a spike length of 8 becomes 9.
    // Alarms pack two numbers into one: 21 is state 2 with type 1, and Off gives 1, state 0 with
    // the type kept.
    const struct {
        Type type;
        QString input; ///< A row's label, or digits.
        std::function<double()> stored;
        double expected;
    } examples[] = {
        {Type::Drive, "10 volts", [&] { return channel().Drive(); }, 10},
        {Type::Drive, "19", [&] { return channel().Drive(); }, 12},
        {Type::SampleRateCm, "50 per inch", [&] { return technique.SamplesPerCm(); }, 19.685},
        {Type::SampleRateCm, "999", [&] { return technique.SamplesPerCm(); }, 50},
        {Type::BufferCm, "24 in", [&] { return technique.BufferCm(); }, 60.96},
        {Type::MedianLengthCm, "4", [&] { return filters().median_cm; }, 10.16},
        {Type::SpikeLength, "8", [&] { return filters().spike_length; }, 9},
        {Type::Highpass1, "70 Hz", [&] { return filters().low_cut; }, 70},
        {Type::Lowpass, "130 Hz", [&] { return filters().high_cut; }, 130},
        {Type::Highpass1, "500", [&] { return filters().low_cut; }, 129},
        {Type::Alarms, "Vert-Outside", [&] { return channel().AlarmState() * 10 + channel().AlarmType(); }, 21},
        {Type::Alarms, "Off", [&] { return channel().AlarmState() * 10 + channel().AlarmType(); }, 1},
        {Type::CondAlarmMax, "58", [&] { return technique.CondAlarmMinMax().max; }, 99.998},
        {Type::LiftoffAlarmMax, "1", [&] { return technique.LiftoffAlarmMinMax().max; }, 39.370},
        {Type::CscanShadeF1, "1.5", [&] { return technique.CscanShadeF1(); }, 1.5},
        {Type::CscanShadeF2, "2", [&] { return technique.CscanShadeF2(); }, 1.4},
        {Type::HoleDiameter, "0.375", [&] { return data.HoleDiameterInches(); }, 0.375},
        {Type::CalAngle, "Vertical", [&] { return technique.CalAngle(); }, 90},
    };
    // The order matters, since all examples work on one technique. The highpass of 500 is held at
    // 129 because the row before it set the lowpass to 130, and the second shade threshold of 2 is
    // held at 1.4 because the first was just set to 1.5.
    for (const auto& [type, input, stored, expected] : examples) {
        if (input.toDouble() == 0) {
            choose(type, input);
        } else {
            openKeypad(type);
            enter(input);
        }
        EXPECT_NEAR(stored(), expected, 1e-3) << int(type) << ' ' << input.toStdString();
    }
}

TEST_F(Settings, TheArrowsApplyEachRowAndSelectOnlyCloses)
{
    choose(Type::Gain, "10 dB");
    // Up from 10 dB leaves 10, so the list does not wrap round. Down stores 20 at once, which
    // leaves select() nothing to apply.
    open(Type::Gain).arrowUpAsync();
    EXPECT_EQ(technique.Gain(), 10);
    editor->arrowDownAsync();
    EXPECT_EQ(technique.Gain(), 20);
    editor->select();
    EXPECT_TRUE(editor->hasEnded());
    EXPECT_EQ(technique.Gain(), 20);
}

// The array takes 19 volts as its custom drive. On the pencil probe, Down from the 12 volts row
// must leave 12 and not bring that remembered 19 back.
TEST_F(Settings, AnArraysCustomDriveIsNotGivenToAPencilProbe)
{
    useArray();
    openKeypad(Type::Drive);
    enter("19");
    open(Type::Drive);
    close();
    selectTechnique("Surface Cracks", "Aluminum 200 kHz");
    choose(Type::Drive, "12 volts");
    open(Type::Drive).arrowDownAsync();
    EXPECT_EQ(channel().Drive(), 12);
}

TEST_F(Settings, TheMotorLimitsTheSpeedAndDruvaSetsTheMode)
{
    useScanner();
    choose(Type::Motor, "GE MiniDrive");
    const QStringList modes = rowLabels(open(Type::Mode));
    // Keeps last() below from being called on an empty list.
    ASSERT_FALSE(modes.isEmpty());
    choose(Type::Mode, modes.last());
    choose(Type::NumFreqs, "Two  (1 Reflection, 2 Absolute)");
    EXPECT_EQ(technique.MultiDriveMode(), MultiDriveConfigMode::ABB);
    openKeypad(Type::Rpm);
    enter("3600");
    // The change of motor must correct what is already stored: the 3600 rpm entered before comes
    // down to 3000, and the mode chosen from the list gives way to Reflection.
    choose(Type::Motor, "Druva");
    EXPECT_EQ(technique.Rpm(), 3000);
    EXPECT_EQ(technique.Mode(), DriveMode::Reflection);

    choose(Type::Motor, "Pratt & Whitney");
    choose(Type::Rpm, "2400 rpm");
    // A row is limited like a typed number: tapping 2400 rpm with this motor stores 1500.
    EXPECT_EQ(technique.Rpm(), 1500);
    openKeypad(Type::Rpm);
    enter("150");
    // A speed of 150 is stored as 0 and not raised to some lowest speed.
    EXPECT_EQ(technique.Rpm(), 0);
}

TEST_F(Settings, BothCoilsOfAPairGetTheFrequencyAndTheFilters)
{
    useArray();
    technique.setArrayAssembly(ArrayAssembly::OrvilWeld);
    technique.setMode(DriveMode::ReflectionPlus);
    // Counted from 0, so this is the channel that the titles call 3, and its partner is index 3.
    chan = 2;
    data.init(technique, probe);
    // The assembly and the mode decide how many channels there are; with fewer than four,
    // channel(3) below would not exist.
    ASSERT_EQ(technique.NumRawChans(), 4);
    EXPECT_EQ(open(Type::Frequency).title(), "Ch. 3 & 4 Frequency");
    tapRow(page, "100 kHz");
    EXPECT_EQ(channel(3).Freq(), 100'000);

    EXPECT_EQ(open(Type::Filters).title(), "Ch. 3 & 4 Filters");
    tapRow(page, "Highpass-2");
    tapRow(page, "11 dp");
    // The Highpass-2 row ends up in the cc_ fields: "11 dp" switches cc_active on and sets cc_rate
    // to 11.
    EXPECT_TRUE(channel(3).Filters().cc_active);
    EXPECT_EQ(channel(3).Filters().cc_rate, 11);
}

TEST_F(Settings, AnAutomaticFilterKeepsItsCustomValueAndOffersTheHoleDiameter)
{
    useScanner();
    choose(Type::Highpass1, "Off");
    openKeypad(Type::Lowpass);
    enter("333");
    choose(Type::Lowpass, "Auto");
    // Auto is a marker stored in the cut-off itself, so it overwrites the 333. The pad can offer
    // 333 again only because the custom number is remembered elsewhere.
    EXPECT_EQ(filters().high_cut, FilterParams::Auto);

    openKeypad(Type::Lowpass);
    EXPECT_EQ(shown(), "333 Hz");
    typeOnPad(page, "2");
    press("Hole Diameter");
    // The 2 typed before the key was pressed must not stay behind as a cut-off: the filter is
    // automatic again while the diameter is asked for.
    EXPECT_EQ(filters().high_cut, FilterParams::Auto);
    enter("");
    EXPECT_TRUE(highlightedLabel(page).startsWith("Auto"));
    editor->arrowUpAsync();
    // Up from the Auto row switches the filter off, and with it the first soft key loses its
    // label.
    EXPECT_FALSE(filters().lp_active);
    EXPECT_EQ(softKeyTexts()[0], "");
}

// A low-pass at or under the high-pass leaves no band: its taps pass nothing and turn the signal over.
TEST_F(Settings, EveryRouteKeepsTheLowpassAboveTheHighpass)
{
    // What the channel runs: the cut-offs of its high-pass and its low-pass in Hz, 0 for one that does not run.
    const auto inUse = [this] {
        // Read from the filter chain that processes the data and not from the settings, so a limit
        // that is stored but not applied would show up.
        const std::optional<Dsp::HiLoFilter>& band = data.channel(chan).chain().plan().band;
        if (!band)
            return std::pair{0, 0};
        // A high cut at or above half the sample rate has nothing left to remove, so it counts as
        // no low-pass and is reported as 0.
        return std::pair{band->LowCut(), band->HighCut() < technique.InternalSampleRate() / 2 ? band->HighCut() : 0};
    };
    const auto inOrder = [&](bool lowpassRuns) {
        // Three things have to agree: the cut-offs in use are in order, each filter runs exactly
        // when it is expected to, and the settings do not report themselves out of order. The
        // high-pass is expected to run whenever its setting is on; for the low-pass the caller
        // says so.
        const auto [highPass, lowPass] = inUse();
        return (lowPass == 0 || highPass < lowPass) && (highPass > 0) == filters().hp_active &&
               (lowPass > 0) == lowpassRuns && !filters().passesOutOfOrder();
    };
    // Every row that the arrows reach is applied on the way.
    const auto arrowsDownThrough = [&](Type type) {
        open(type);
        bool allInOrder = true;
        // As many presses as there are rows are enough to reach the last row from wherever the
        // highlight starts.
        for (int row = 0; row < std::ssize(rowLabels(page)); ++row) {
            editor->arrowDownAsync();
            allInOrder = allInOrder && inOrder(filters().lp_active);
        }
        return allInOrder;
    };
    const auto typeIn = [this](Type type, const char* digits) {
        openKeypad(type);
        enter(digits);
    };
    const auto onPencil = [this] { selectTechnique("Surface Cracks", "Aluminum 200 kHz"); };
    const auto onScanner = [this] {
        useScanner();
        choose(Type::Lowpass, "Auto");
    };
    // The lowpass is left at `lowpassRow` with its custom row at 5 Hz, under a highpass of 10 Hz.
    const auto customLowpassUnderAHighpass = [&](const char* lowpassRow) {
        onPencil();
        typeIn(Type::Lowpass, "5");
        choose(Type::Lowpass, lowpassRow);
        choose(Type::Highpass1, "10 Hz");
        // The custom row remembers 5 Hz, which would lie under the highpass of 10. Reaching it
        // must store 11, one above the highpass.
        return arrowsDownThrough(Type::Lowpass) && filters().high_cut == 11;
    };
    // taken() leaves the fixture in the state that the loop below examines, so those checks have
    // to follow it directly. lowpassRuns says what is expected at that point, which can differ
    // from the lowpass setting itself.
    const struct Route {
        const char* name;
        std::function<bool()> taken; ///< False when a step on the way left the filters out of order.
        bool lowpassRuns;
    } routes[] = {
        {"a custom lowpass left under a new highpass, reached by the arrows",
         [&] { return customLowpassUnderAHighpass("Off"); }, true},
        {"a custom lowpass remembered under a new highpass, beside a preset",
         [&] { return customLowpassUnderAHighpass("40 Hz"); }, true},
        {"a custom highpass left above a new lowpass, reached by the arrows",
         [&] {
             onPencil();
             // With the lowpass off, 300 can be typed as the custom highpass. Once the lowpass is
             // 100, reaching that custom row again must store 99, one below it.
             choose(Type::Lowpass, "Off");
             typeIn(Type::Highpass1, "300");
             choose(Type::Highpass1, "Off");
             typeIn(Type::Lowpass, "100");
             return arrowsDownThrough(Type::Highpass1) && filters().low_cut == 99;
         },
         true},
        {"a highpass typed at the lowpass",
         [&] {
             onPencil();
             typeIn(Type::Highpass1, "100");
             // Typing exactly the lowpass counts as out of order too: 100 becomes 99.
             return filters().low_cut == 99;
         },
         true},
        {"a highpass typed over the automatic lowpass of a bolt hole",
         [&] {
             onScanner();
             typeIn(Type::Highpass1, "999");
             // No particular number is asked for here; the checks in the loop decide whether the
             // filters ended up in order.
             return true;
         },
         true},
        {"the automatic lowpass of a bolt hole under a set highpass",
         [&] {
             onScanner();
             // The highpass is typed while no lowpass is on. The arrows then go down the lowpass
             // rows, and the filters must be in order after each step.
             choose(Type::Lowpass, "Off");
             typeIn(Type::Highpass1, "999");
             return arrowsDownThrough(Type::Lowpass);
         },
         true},
        {"a smaller hole, which brings the automatic lowpass under the highpass",
         [&] {
             onScanner();
             typeIn(Type::Highpass1, "400");
             options.setLengthUnit(LengthUnit::INCH);
             typeIn(Type::HoleDiameter, "0.1");
             // The automatic cut-off follows the hole, so a diameter of 0.1 in brings it under the
             // highpass of 400. The setting stays on and stays Auto; the low-pass just does not
             // run, hence the false below.
             return filters().lp_active && filters().high_cut == FilterParams::Auto;
         },
         false},
        {"a technique file that holds them out of order",
         [&] {
             onPencil();
             // Written straight to the channel, past the limits that the editors apply, to get a
             // stored technique with a lowpass of 5 under a highpass of 10. Loading and selecting
             // it must keep the highpass and switch the lowpass off.
             FilterSettings reversed = filters();
             reversed.lp_active = reversed.hp_active = true;
             reversed.high_cut = 5;
             reversed.low_cut = 10;
             channel().assignFilterParams(reversed);
             TarvoTechnique stored;
             // A technique that fails to load makes the route fail, since the loop expects true.
             if (!stored.loadTechnique(technique.saveTechnique()))
                 return false;
             controller.SelectTechnique(stored);
             return filters().low_cut == 10 && !filters().lp_active;
         },
         false},
    };
    // The technique's filter summary and the readout's list of filters name the lowpass only where it runs.
    const auto summary = [this] {
        return FilterString(
            channel(), options, [this](bool lowPass) { return controller.HiLowPassAutoDescription(lowPass); },
            [this](bool lowPass) { return controller.HiLowPassAutoCutoff(lowPass); });
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        // Has to come first: it brings about the state that every check after it reads.
        EXPECT_TRUE(route.taken());
        EXPECT_TRUE(inOrder(route.lowpassRuns));
        EXPECT_EQ(summary().contains("Lowpass"), route.lowpassRuns) << summary().toStdString();
        // Split into whole names, so "LP" or "HP" has to be an entry of its own and is not found
        // inside a longer one.
        const QStringList readout = data.texts().ActiveFilters(chan, true).split(", ");
        EXPECT_EQ(readout.contains("LP"), route.lowpassRuns) << readout.join(", ").toStdString();
        EXPECT_EQ(readout.contains("HP") || readout.contains("HP1"), filters().hp_active);
    }
}

// The outer threshold keeps above the inner one, and a row offers only what it can store.
TEST_F(Settings, EveryThresholdRowStoresTheValueThatItNames)
{
    // Goes down the rows and, after each press, looks for the stored value, formatted as text, in
    // the highlighted label. The labels that do not match are joined into the result, so an empty
    // string means agreement and a failure names every wrong row.
    const auto eachRowReached = [&](Type type, float (TarvoTechnique::*stored)() const) {
        open(type);
        QStringList mismatches;
        for (int row = 0; row < std::ssize(rowLabels(page)); ++row) {
            editor->arrowDownAsync();
            const QString named = GridOffsetString((technique.*stored)());
            if (!highlightedLabel(page).contains(named))
                mismatches << highlightedLabel(page) + " stored " + named;
        }
        return mismatches.join(", ").toStdString();
    };
    openKeypad(Type::CscanShadeF1);
    enter("2");
    choose(Type::CscanShadeF1, "Low");
    choose(Type::CscanShadeF2, "High");
    // The custom outer threshold of 2 lies under the inner one now.
    EXPECT_EQ(eachRowReached(Type::CscanShadeF1, &TarvoTechnique::CscanShadeF1), "");
    // Strictly greater: equal thresholds would leave nothing between them.
    EXPECT_GT(technique.CscanShadeF1(), technique.CscanShadeF2());

    choose(Type::CscanShadeF2, "Low");
    openKeypad(Type::CscanShadeF1);
    enter("1.25");
    // The inner threshold's "High" of 2 lies over the outer one.
    EXPECT_EQ(eachRowReached(Type::CscanShadeF2, &TarvoTechnique::CscanShadeF2), "");
    EXPECT_GT(technique.CscanShadeF1(), technique.CscanShadeF2());
}

TEST_F(Settings, ANameCanOnlyMeanAFileOfItsOwn)
{
    // A name of two dots would mean the parent directory, so it comes back as "_.._". A slash, a
    // colon and a question mark each become an underscore, and a name of blanks only comes back
    // empty.
    for (const auto& [typed, stored] : {std::pair{" .. ", "_.._"}, {"a/b:c?", "a_b_c_"}, {"  ", ""}}) {
        editor = &show(new TechSettingsControl(Type::FileName, QString(typed)));
        // Sends the keyboard's signal directly, so the typed text reaches the editor just as the
        // constructor was given it.
        emit inFront<KeyBoard>(page).Enter();
        EXPECT_EQ(editor->enteredText(), stored);
    }
}

TEST_F(Settings, BackingOutOfACalibrationInputIsNoAnswer)
{
    open(Type::CalibrationInputVolts);
    typeOnPad(page, "2");
    // This spot is the page's back arrow. The 2 is already typed by then, but leaving this way
    // must count as cancelled, so that no caller takes it for an answer.
    tapAt(page, {24, 24});
    EXPECT_TRUE(editor->hasEnded() && editor->Cancelled());
    open(Type::CalibrationInputVolts);
    enter("2.5");
    EXPECT_EQ(editor->enteredNumber(), 2.5f);
}

TEST_F(Settings, TheCalculatorGivesTheResolutionOfAWheel)
{
    useArray();
    options.setLengthUnit(LengthUnit::MM);
    choose(Type::EncoderType, "Custom");
    // Read before the calculator opens, to prove at the end that the soft keys it put up are gone
    // again.
    const QStringList keys = softKeyTexts();
    calculateAWheel();
    editor->arrowLeft();
    press("Done");
    EXPECT_TRUE(editor->hasEnded());
    // A diameter of 20 mm gives a circumference of 2π = 6.2832 cm, and 1000 counts over that
    // length make 159.155 per cm.
    EXPECT_NEAR(probe.EncoderAssembly().Encoder1()->CountsPerCm(), 159.155, 1e-3);
    EXPECT_EQ(probe.EncoderAssembly().Encoder1()->CountsPerRev(), 1000);
    EXPECT_EQ(softKeyTexts(), keys);
}

TEST_F(Settings, ACalculationNotAcceptedLeavesTheWheelAndItsResolutionAsTheyWere)
{
    useArray();
    options.setLengthUnit(LengthUnit::MM);
    choose(Type::EncoderType, "Custom");
    // A reference into the probe, so the checks in the loop read the encoder as it is after each
    // calculation.
    const WheelEncoderInfo& wheel = *probe.EncoderAssembly().Encoder1();
    ASSERT_FALSE(wheel.CountsPerCmOverride()); // The wheel's figures are its resolution.
    const float resolution = wheel.CountsPerCm();
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"Cancel", [&] { press("Cancel"); }},
        {"the back arrow",
         [&] {
             tapAt(page, {24, 24});
         }},
        {"the panel closing it", [&] { editor->dismiss(); }},
    };
    // All the ways out work on the same wheel, so a value that one of them left behind would still
    // be there for the next.
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        calculateAWheel();
        end();
        EXPECT_TRUE(editor->hasEnded());
        EXPECT_EQ(wheel.CountsPerCm(), resolution);
        // calculateAWheel() has entered 1000 counts by now; 4096 is the figure that the custom
        // encoder had before.
        EXPECT_EQ(wheel.CountsPerRev(), 4096);
    }
}

TEST_F(Settings, ATypedResolutionIsWhatTheNextCustomEncoderStartsFrom)
{
    useArray();
    options.setLengthUnit(LengthUnit::CM);
    choose(Type::EncoderType, "Custom");
    open(Type::EncoderResolution);
    enter("321");
    // With nothing remembered the 0 is compared, so the test fails cleanly and does not read an
    // empty optional.
    EXPECT_NEAR(options.LastCustomEncoderResolution.value_or(0), 321, 1e-3);
}

TEST_F(Settings, ASoftKeyRelabelsTheRows)
{
    selectTechnique("Bolt Holes", "Layered Stack 200 kHz");
    for (const auto& [type, key] :
         {std::pair{Type::Curves, "Continuous / Best Fit"}, {Type::LayerChannelMode, "Regular / Accentuate"}}) {
        const QStringList before = rowLabels(open(type));
        press(key);
        // Both lists must have rows, or last() below would be called on an empty one.
        ASSERT_FALSE(before.isEmpty() || rowLabels(page).isEmpty());
        EXPECT_NE(rowLabels(page).last(), before.last());
        // The key toggles, so a second press has to bring back every row as it was.
        press(key);
        EXPECT_EQ(rowLabels(page), before);
    }
}

TEST_F(Settings, TheDistanceBetweenTwoMarksGivesTheResolution)
{
    useArray();
    probe.EncoderAssembly().setAssemblyType(EncoderAssemblyType::Custom);
    // A round starting figure: over the 10 cm between the marks the encoder gives about 1000
    // counts. Calling that distance 5 cm makes it 200 per cm, twice as many.
    probe.EncoderAssembly().AxialEncoder()->setCountsPerCmOverride(100);
    options.setLengthUnit(LengthUnit::CM);
    state.setActivePanel(PanelFunction::ProbeInfo);
    state.calibrateEncoderAction();
    runFor(500ms);
    press("Set Start");
    runFor(2s); // The simulated probe goes 10 cm.
    press("Set End");

    // Cancel comes first because it must find the 100 untouched; Enter then changes it for good.
    for (const auto& [key, countsPerCm] : {std::pair{"Cancel", 100}, {"Enter", 200}}) {
        open(Type::EncoderDistance);
        typeOnPad(page, "5");
        tapKey(page, key);
        EXPECT_NEAR(data.ProbeInfo().EncoderAssembly().Encoder1()->CountsPerCm(), countsPerCm, 1);
    }
}

TEST_F(Settings, ADistanceWithoutMarksLeavesTheResolutionAlone)
{
    useArray();
    choose(Type::EncoderType, "Custom");
    data.encoder().setEncoderResolution(250);
    // Without a start and an end mark there are no counts to divide by the typed 50, so Enter must
    // leave the 250 exactly as Cancel does.
    for (const char* key : {"Enter", "Cancel"}) {
        open(Type::EncoderDistance);
        typeOnPad(page, "50");
        tapKey(page, key);
        EXPECT_EQ(data.ProbeInfo().EncoderAssembly().Encoder1()->CountsPerCm(), 250);
    }
}

} // namespace
