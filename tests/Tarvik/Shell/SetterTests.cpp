/*
 * Drives the application through simulated keys and touches to check two things about the editors
 * laid over its screens: a setting applied in one must survive when something else closes it, and
 * the help line and soft keys must match whatever is in front. Tables of cases hold small
 * functions that take a TestApp, so one test body serves many ways of opening, nesting and
 * closing. The first suite crosses setters with closing routes by index. The later ones note the
 * help text before a keypad opens and compare it after Enter, Cancel or a channel step.
 */
#include "Tarvik/Editors/Views/ChannelDetails.h"
#include "Tarvik/Shell/Overlays/StandaloneSetters.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"
#include "support/App/TestApp.h"

namespace {

using enum ButtonType;

/// A setter left open with something applied, and then closed from outside, by whatever can close it.
struct Setter {
    const char* application;
    const char* technique;
    // Must leave the setter open with its change applied, because the route under test is what
    // closes it.
    std::function<void(TestApp&)> openAndChange;
    /// The same setting, in a technique.
    std::function<QString(const TarvoTechnique&)> setting;
};

// A way of closing a setter from outside, without its own keys. Routes that act on the controller
// ignore the argument, since TestApp::controller() is static.
struct Route {
    const char* name;
    std::function<void(TestApp&)> close;
};

// The suite picks entries by index, so a fourth setter is run only once the first testing::Range
// below is widened to match.
const Setter setters[] = {
    {"Surface Cracks", "Aluminum 500 kHz with Alarm",
     [](TestApp& app) {
         app.press(LeftHold);
         app.wait(500ms);
         app.press(RightHold);
         app.openPanel(PanelFunction::Calibration);
         app.press("Manage Calibration");
         app.chooseRow("Adjust Depth Curves");
         app.press(Select);
         // Nothing confirms these two presses: the curve state is read straight after them and has
         // to differ from the one before the setter opened.
         app.press(Down, 2);
     },
     [](const TarvoTechnique& technique) {
         return QString::number(static_cast<int>(technique.GetChan(0)->CurveState(DepthUnit::MILS)));
     }},
    {"Surface Cracks", "Aluminum 500 kHz with Alarm",
     [](TestApp& app) {
         app.openPanel(PanelFunction::Calibration);
         // On the Calibration panel a one-second hold of Select opens the channel details, as the
         // suites below also rely on.
         app.hold(Select, 1s);
         tapRow(app.page(), "Alarm");
         app.press(Down);
     },
     [](const TarvoTechnique& technique) {
         const TarvoTechChannel& channel = *technique.GetChan(0);
         // State and type are joined so that a change in either counts: 0/1 and 1/1 are different
         // settings.
         return QString("%1/%2").arg(channel.AlarmState()).arg(channel.AlarmType());
     }},
    {"Surface Array", "Cracks and Corrosion",
     [](TestApp& app) {
         // Opened through the controller, so this case does not depend on where a menu places the
         // colorizer.
         TestApp::controller().ShowCscanColorizer();
         tapRow(app.page(), "Outer Threshold");
         tapRow(app.page(), "Custom");
         typeOnPad(app.page(), "4");
         tapKey(app.page(), "Enter");
     },
     [](const TarvoTechnique& technique) { return QString::number(technique.CscanShadeF1()); }},
};

const Route routes[] = {
    {"a panel tab", [](TestApp& app) { app.openPanel(PanelFunction::Tools); }},
    {"the start key", [](TestApp& app) { app.press(LeftHold); }},
    {"a dismissal from above", [](TestApp&) { emit TestApp::controller().mainPageCloseStandaloneSetter(); }},
    {"a channel step", [](TestApp&) { TestApp::controller().IncrementChannel(); }},
};

// The parameter is a pair of indices, setter first and route second: (2, 1) is the Cscan colorizer
// closed by the start key.
struct ClosedSetter : AppTest, testing::WithParamInterface<std::tuple<int, int>> {
    [[nodiscard]] const Setter& setter() const { return setters[std::get<0>(GetParam())]; }
    [[nodiscard]] const Route& route() const { return routes[std::get<1>(GetParam())]; }
};

} // namespace

TEST_P(ClosedSetter, HandsWhatItAppliedToTheDataSetAsItsOwnCloseDoes)
{
    chooseTechnique(setter().application, setter().technique);
    // The setting is read from the technique in use before and after the change, and from the data
    // set's technique only after the close, which is where the applied value has to arrive.
    const QString before = setter().setting(technique());
    setter().openAndChange(*this);
    const QString shown = setter().setting(technique());
    // Without this the last comparison could pass on a setter that never changed anything, because
    // the old value would match itself.
    ASSERT_NE(shown, before) << "the setter applied nothing";

    route().close(*this);
    EXPECT_FALSE(visible<StandaloneSetters>(page())) << "still open";
    EXPECT_EQ(setter().setting(data().Technique()), shown) << "what a recording would store";
}

// The end of a Range is excluded, so 3 setters by 4 routes give 12 cases. Both ends have to follow
// the lengths of the two tables, as a larger index would read past an array.
INSTANTIATE_TEST_SUITE_P(, ClosedSetter, testing::Combine(testing::Range(0, 3), testing::Range(0, 4)),
                         [](const auto& info) {
                             // Indices are used for the name because gtest accepts only letters,
                             // digits and underscores there, and the route names contain spaces.
                             // Setter 2 with route 1 becomes Setter2ClosedBy1.
                             return "Setter" + std::to_string(std::get<0>(info.param)) + "ClosedBy" +
                                    std::to_string(std::get<1>(info.param));
                         });

namespace {

struct DetailsStep {
    const char* application;
    const char* technique;
    // The soft key that steps through the channels, so that both directions are covered by the
    // same test body.
    const char* key;
};

struct SteppedDetails : AppTest, testing::WithParamInterface<DetailsStep> {};

} // namespace

TEST_P(SteppedDetails, ShowTheNextConfigurableChannelWithTheirOwnKeysAndHelp)
{
    chooseTechnique(GetParam().application, GetParam().technique);
    openPanel(PanelFunction::Calibration);
    // A weld array opens on its merge channel, whose settings are those of the coils behind it.
    while (!state().DetailsChannel())
        controller().IncrementChannel();
    hold(ButtonType::Select, 1s);
    // Taken once the details are open, as the text that each later step has to keep.
    const QString help = state().HelpText();
    const QStringList keys{"Next Channel", "Prev Channel", "Done"};
    ASSERT_EQ(softKeyTexts(), keys);

    // A set, so that a channel met again after wrapping round is counted once.
    std::set<int> shown;
    // One step for each channel, configurable or not, is enough to come round to the start. With 4
    // channels of which 3 can be configured, four steps would show 3 different ones and repeat
    // one.
    for (int step = 0; step < data().NumChans(); ++step) {
        const int before = state().HeadChan();
        press(GetParam().key);
        ASSERT_TRUE(visible<ChannelDetails>(page())) << "closed at step " << step;
        EXPECT_NE(state().HeadChan(), before);
        EXPECT_TRUE(state().DetailsChannel()) << "a channel that cannot be configured";
        EXPECT_EQ(softKeyTexts(), keys);
        EXPECT_EQ(state().HelpText(), help);
        // The details are looked up afresh at each step, so the title compared is the one now in
        // front and not one from before the press.
        EXPECT_TRUE(inFront<ChannelDetails>(page()).title().startsWith(ChanString(state().HeadChan())));
        shown.insert(state().HeadChan());
    }
    // Together with the DetailsChannel check in the loop this shows that no configurable channel
    // was skipped. std::ssize gives a signed count to compare.
    EXPECT_EQ(std::ssize(shown), technique().NumRawAndMixChans());

    press("Done");
    EXPECT_FALSE(visible<ChannelDetails>(page()));
    EXPECT_NE(softKeyTexts(), keys);
    EXPECT_NE(state().HelpText(), help);
}

// Cases are named by their index, since the technique names hold spaces and a plus sign that gtest
// would refuse.
INSTANTIATE_TEST_SUITE_P(, SteppedDetails,
                         testing::Values(DetailsStep{"Sub-Surface", "Two Frequencies 15 + 60 kHz", "Next Channel"},
                                         DetailsStep{"Sub-Surface", "Two Frequencies 15 + 60 kHz", "Prev Channel"},
                                         DetailsStep{"Surface Array", "Weld Array", "Next Channel"},
                                         DetailsStep{"Surface Array", "Weld Array", "Prev Channel"}),
                         [](const auto& info) { return std::to_string(info.index); });

namespace {

using DetailsKeypad = AppTest;

} // namespace

TEST_F(DetailsKeypad, TheHelpLineNamesTheKeysOfAKeypadOrAnEditorWhileItIsOpenAndThePanelsOnceItHasGone)
{
    chooseTechnique("Sub-Surface", "Two Frequencies 15 + 60 kHz");
    openPanel(PanelFunction::Calibration);
    hold(ButtonType::Select, 1s);
    ASSERT_TRUE(visible<ChannelDetails>(page()));
    const QString help = state().HelpText();
    // The argument goes with the soft keys: true gives the text for details that show their keys,
    // false the one for an editor that blanks them, as checked further down.
    ASSERT_EQ(help, AppState::standaloneSetterText(true));

    // Each way takes the keypad off but must leave the details open. The lambdas use the fixture
    // by reference, which is fine as they run only inside this test.
    const struct {
        const char* way;
        std::function<void()> taken;
    } ways[] = {
        {"a value entered", [&] { enter("45"); }},
        {"the keypad cancelled", [&] { tapKey(window(), "Cancel"); }},
        {"the next channel", [&] { press("Next Channel"); }},
    };
    // The rounds share one details screen, so each has to end with it in front for the next to
    // find the Rotation row. The last round leaves the following channel showing.
    for (const auto& [way, taken] : ways) {
        SCOPED_TRACE(way);
        tapRow(page(), "Rotation");
        ASSERT_TRUE(visible<KeyPad>(page()));
        EXPECT_EQ(state().HelpText(), AppState::keypadHelpText());
        taken();
        EXPECT_FALSE(visible<KeyPad>(page()));
        ASSERT_TRUE(visible<ChannelDetails>(page()));
        EXPECT_EQ(state().HelpText(), help);
    }

    // An editor that blanks the panel's keys goes back by Left, and its keypad by its own keys.
    press(ButtonType::Left);
    // Two rows down from where Left leaves the highlight is Gain. The title check below stops the
    // test if the order of the rows changes.
    press(ButtonType::Down, 2);
    press(ButtonType::Select);
    ASSERT_EQ(inFront<Screen>(page()).title(), "Gain");
    // Blanked keys are still three entries, each empty, and not an empty list.
    ASSERT_EQ(softKeyTexts(), (QStringList{"", "", ""}));
    EXPECT_EQ(state().HelpText(), AppState::standaloneSetterText(false));
    press(ButtonType::Down, 5); // to the custom row, the last
    press(ButtonType::Select);
    ASSERT_TRUE(visible<KeyPad>(page()));
    EXPECT_EQ(state().HelpText(), AppState::keypadHelpText());
    // Cancel goes back one level only, to the Gain editor, so the text expected is that of the
    // blanked keys and not yet that of the details.
    tapKey(window(), "Cancel");
    EXPECT_EQ(state().HelpText(), AppState::standaloneSetterText(false));
    press(ButtonType::Left);
    ASSERT_TRUE(visible<ChannelDetails>(page()));
    EXPECT_EQ(softKeyTexts(), (QStringList{"Next Channel", "Prev Channel", "Done"}));
    EXPECT_EQ(state().HelpText(), help);
}

TEST_F(DetailsKeypad, UnderAKeypadOfAStandaloneSetterOrOfTheTechniqueViewTheHelpLineNamesItsKeysAndThenWhatItDidBefore)
{
    // title tells whether the editor is still in front, row is what opens it again, and value is
    // an entry made on its keypad.
    const struct {
        const char* editor;
        std::function<void()> open;
        const char* row;
        const char* title;
        const char* value;
    } editors[] = {
        {"the filters' own setter",
         [&] {
             openPanel(PanelFunction::Filters);
             press("Adjust Filter");
             tapRow(page(), "Lowpass");
         },
         "Lowpass", "Lowpass Filter Cutoff", "150"},
        {"an editor of the technique view",
         [&] {
             openPanel(PanelFunction::Technique);
             press(ButtonType::Select);
             tapRow(window(), "Gain");
         },
         "Gain", "Gain", "45"},
    };
    for (const auto& [editor, open, row, title, value] : editors) {
        SCOPED_TRACE(editor);
        open();
        ASSERT_EQ(inFront<Screen>(page()).title(), title);
        const QString help = state().HelpText();
        // If the line already named the keypad's keys, the comparisons in the loop would prove
        // nothing.
        ASSERT_NE(help, AppState::keypadHelpText());
        for (const bool entered : {true, false}) {
            SCOPED_TRACE(entered ? "Enter" : "Cancel");
            tapRow(page(), "Custom");
            ASSERT_TRUE(visible<KeyPad>(page()));
            EXPECT_EQ(state().HelpText(), AppState::keypadHelpText());
            entered ? enter(value) : tapKey(window(), "Cancel");
            EXPECT_FALSE(visible<KeyPad>(page()));
            EXPECT_EQ(state().HelpText(), help);
            // Enter can close the editor along with its keypad. Its row is then touched to bring
            // it back, so that the Cancel round starts from the same place.
            if (inFront<Screen>(page()).title() != title)
                tapRow(page(), row);
        }
        // Leaves the editor, so that the next one is not opened on top of it.
        press(ButtonType::Left);
    }
}

namespace {

/// An editor that opens a keypad of its own in a nested editor, in one of the screens that host editors.
struct NestingEditor {
    // Also the name of the test case, so it must be unique and made of letters and digits.
    const char* name;
    const char* application;
    const char* technique;
    /// From the technique's settings to the editor, in its host.
    std::function<void(TestApp&)> open;
    /// What opens the keypad of an editor nested in it.
    std::function<void(TestApp&)> nest;
};

using Step = std::function<void(TestApp&)>;

/// The setter of a panel's soft key.
Step setterOf(PanelFunction panel, const char* key)
{
    // Captures by value because the step runs long after this call has returned. Only the pointer
    // to the key's text is copied, so pass a string literal or something that lives as long.
    return [=](TestApp& app) {
        app.openPanel(panel);
        app.press(key);
    };
}

/// A row of the technique view, which a touch begins to edit.
Step techniqueRow(const char* label)
{
    // Relies on the technique view being in front, as it is when the test has just chosen a
    // technique.
    return [=](TestApp& app) { tapRow(app.window(), label); };
}

Step detailsRow(const char* label)
{
    return [=](TestApp& app) {
        app.openPanel(PanelFunction::Calibration);
        app.hold(ButtonType::Select, 1s);
        // The details have a list to each column.
        for (RowList* const column : inFront<ChannelDetails>(app.page()).findChildren<RowList*>()) {
            // The first column that has the label wins, and returning here keeps the failure below
            // for a label found in none.
            if (findRow(*column, label) != RowList::none)
                return tapRow(*column, label);
        }
        // FAIL returns from the lambda only, not from the test, which runs on to its own
        // assertions. It also needs a function that returns void.
        FAIL() << label << " is in neither column";
    };
}

/// The calculator of the encoder's resolution, in the probe information.
void encoderCalculator(TestApp& app)
{
    app.editCustomEncoderResolution();
    app.press("Calculator");
}

Step row(const char* label)
{
    return [=](TestApp& app) { app.chooseRow(label); };
}

// Chains a row onto any step: then(setterOf(PanelFunction::Filters, "Adjust Filter"), "Lowpass")
// opens the panel, presses the soft key and then chooses Lowpass. The first step is copied into
// the new one.
Step then(Step first, const char* label)
{
    return [=](TestApp& app) {
        first(app);
        app.chooseRow(label);
    };
}

// Has to stay above nestingEditors, which copies it during static initialization: objects of one
// source file are initialized in the order they are written.
const Step holeDiameter = [](TestApp& app) { app.press("Hole Diameter"); };
constexpr auto boltHole = "Bolt Holes";
constexpr auto aluminum = "Aluminum 500 kHz";
constexpr auto conductivity = "Conductivity and Coating Thickness";
constexpr auto sorting = "Alloy Sorting 60 kHz";

// The same kind of editor is listed under several hosts, Lowpass for one under the filter setter,
// the technique view and the channel details, because each host has to restore its own help line.
const NestingEditor nestingEditors[] = {
    {"AdjustFilter", boltHole, aluminum, setterOf(PanelFunction::Filters, "Adjust Filter"), holeDiameter},
    {"AdjustFilterLowpass", boltHole, aluminum, then(setterOf(PanelFunction::Filters, "Adjust Filter"), "Lowpass"),
     holeDiameter},
    {"ConductivityAlarms", conductivity, sorting, setterOf(PanelFunction::Alarms, "Conductivity Alarms"),
     row("Min Allowable Conductivity:")},
    {"LiftoffAlarms", conductivity, sorting, setterOf(PanelFunction::Alarms, "Liftoff Alarms"),
     row("Max Allowable Liftoff:")},
    {"TechniqueFilters", boltHole, aluminum, techniqueRow("Filters"), holeDiameter},
    {"TechniqueLowpass", boltHole, aluminum, then(techniqueRow("Filters"), "Lowpass"), holeDiameter},
    {"TechniqueConductivityAlarm", conductivity, sorting, techniqueRow("Conductivity Alarm"),
     row("Max Allowable Conductivity:")},
    {"TechniqueLiftoffAlarm", conductivity, sorting, techniqueRow("Liftoff Alarm"), row("Min Allowable Liftoff:")},
    {"DetailsLowpass", boltHole, aluminum, detailsRow("Lowpass"), holeDiameter},
    {"DetailsHighpass", boltHole, aluminum, detailsRow("Highpass"), holeDiameter},
    {"ProbeCountsPerRevolution", "Surface Array", "Cracks and Corrosion", encoderCalculator,
     row("Counts Per Revolution:")},
    {"ProbeWheelDiameter", "Surface Array", "Cracks and Corrosion", encoderCalculator, row("Wheel Diameter:")},
};

// Found by gtest through the namespace of its argument, so it belongs beside the struct. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const NestingEditor& editor, std::ostream* out)
{
    *out << editor.name;
}

struct NestedKeypad : AppTest, testing::WithParamInterface<NestingEditor> {};

} // namespace

TEST_P(NestedKeypad, NamesItsKeysOnTheHelpLineAndGivesBackTheLineOfTheEditorThatOpenedIt)
{
    chooseTechnique(GetParam().application, GetParam().technique);
    GetParam().open(*this);
    const QString title = inFront<Screen>(page()).title();
    const QString help = state().HelpText();
    ASSERT_NE(help, AppState::keypadHelpText());
    for (const bool entered : {true, false}) {
        SCOPED_TRACE(entered ? "Enter" : "Cancel");
        GetParam().nest(*this);
        ASSERT_TRUE(visible<KeyPad>(page()));
        EXPECT_EQ(state().HelpText(), AppState::keypadHelpText());
        entered ? enter("") : tapKey(window(), "Cancel");
        EXPECT_FALSE(visible<KeyPad>(page()));
        // Both Enter and Cancel must come back to this editor, since the second round nests again
        // without opening it anew.
        ASSERT_EQ(inFront<Screen>(page()).title(), title) << "the editor that opened the keypad";
        EXPECT_EQ(state().HelpText(), help);
    }
}

INSTANTIATE_TEST_SUITE_P(, NestedKeypad, testing::ValuesIn(nestingEditors),
                         [](const auto& info) { return std::string(info.param.name); });

// The setter opens its keypad as it is made, before it is placed beside the displays.
TEST_F(DetailsKeypad, ASetterThatOpensOnAKeypadNamesItsKeysOnTheHelpLineUntilItCloses)
{
    chooseTechnique("Surface Array", "Cracks and Corrosion");
    // Noted before the setter exists, because its keypad is up from the start and there is no text
    // of the setter's own to compare with.
    const QString help = state().HelpText();
    emit controller().mainPageShowEncoderDistanceSetter();
    ASSERT_TRUE(visible<KeyPad>(page()));
    EXPECT_EQ(state().HelpText(), AppState::keypadHelpText());
    tapKey(window(), "Cancel");
    // Here Cancel closes the whole setter and not just the keypad, as there is no editor beneath
    // it to return to.
    EXPECT_FALSE(visible<StandaloneSetters>(page()));
    EXPECT_EQ(state().HelpText(), help);
}
