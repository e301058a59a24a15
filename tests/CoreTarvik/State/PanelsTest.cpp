/*
 * Checks which panels the arrows reach, which keys and help text each function offers, and how
 * setters and lists take over the keys. Panels are opened directly through state or by arrow,
 * functions by pressing the label on a soft key, and the outcome is read from the active panel,
 * the three key texts and the help text. The last tests cover the stored default calibration and
 * the writing of units.
 */
#include "support/Instrument/TestInstrument.h"

namespace {

// The enumerators are brought into the fixture's scope, so inside these tests Technique means the
// panel and not the type.
struct Panels : testing::Test, TestInstrument {
    using enum PanelFunction;

    void use(const QString& application, ProbeType type)
    {
        technique.setApplication(application);
        technique.setProbe(type);
        // Selecting comes last, so that the controller is handed the technique with both settings
        // made.
        controller.SelectTechnique(technique);
    }
};

TEST_F(Panels, TheArrowsVisitOnlyThePanelsThatSuitTheTechnique)
{
    // Each tour lists the panels in the order in which Right reaches them, starting from Technique
    // and coming round to it again. The array adds ProbeInfo and lacks Underlays; conductivity has
    // neither Filters nor Underlays.
    const struct {
        const char* application;
        ProbeType probe;
        std::vector<PanelFunction> tour;
    } cases[] = {
        {"Surface Cracks", ProbeType::Pencil, {Calibration, Filters, Underlays, Alarms, Display, Tools, Technique}},
        {"Surface Array",
         ProbeType::SurfaceArray,
         {ProbeInfo, Calibration, Filters, Alarms, Display, Tools, Technique}},
        {"Conductivity and Coating Thickness",
         ProbeType::Conductivity,
         {Calibration, Alarms, Display, Tools, Technique}},
    };
    for (const auto& [application, type, tour] : cases) {
        SCOPED_TRACE(application);
        use(application, type);
        state.setTechniqueState(TechFunction::TechView);
        for (const PanelFunction panel : tour) {
            press(ButtonType::Right);
            EXPECT_EQ(state.ActivePanel(), panel);
        }
        // The way back starts on the last panel of the tour. Each panel is checked before Left is
        // pressed, so the two directions have to mirror each other.
        for (auto panel = tour.rbegin(); panel != tour.rend(); ++panel) {
            EXPECT_EQ(state.ActivePanel(), *panel);
            press(ButtonType::Left);
        }
    }
}

TEST_F(Panels, EachFunctionOfAPencilTechniqueHasItsKeys)
{
    // The rows share one unit and depend on their order. Measurements stays open after its row, so
    // the next path starts with Done to leave it, and the last path does the same for the swept
    // frequency.
    const struct {
        PanelFunction panel;
        QStringList path;
        QStringList keys;
        QString help;
    } rows[] = {
        {Calibration, {}, {"Adjust Rotation", "Adjust Scale", "Manage Calibration"}, ""},
        {Technique, {}, {"List...", "Save", "Edit"}, ""},
        {Calibration,
         {"Adjust Rotation"},
         {"Auto Rotate", "Adjust Cursor", "Done"},
         "Manipulate X/Y display or press ⇆ ⇅ to rotate signal.\nClick Done to unlock."},
        {Technique,
         {"List..."},
         {"Application...", "Copy", "Delete"},
         "Touch screen or press ⇅ to navigate list.\nTouch screen or press ▣ to select."},
        {Filters, {}, {"", "Adjust Cursor", "Adjust Filter"}, ""},
        {Underlays, {"Underlay Enabled"}, {"Save Underlay", "Adjust Cursor", "Underlay Disabled"}, ""},
        {Alarms,
         {"Off"},
         {"Adjust Size", "Adjust Position", "On-Inside"},
         "Press ▣ to toggle between rectangular, vertical-only and polar alarm."},
        {Display,
         {"Adjust Position"},
         {"", "Adjust Cursor", "Adjust Position"},
         "Drag cursor or press ⇆ ⇅ to adjust balance point.\nClick again to unlock."},
        {Tools, {}, {"Save File", "Measurements", "Tools..."}, ""},
        {Tools,
         {"Measurements"},
         {"Adjust Size", "Adjust Position", "Done"},
         "⇆ to adjust axial cursor, ⇅ to adjust lissajous buffer size.\nClick Done to unlock."},
        {Tools,
         {"Done", "Tools...", "Swept Frequency"},
         {"Adjust Range", "Auto Scale On", "Done"},
         "Click ▶▮ to start/stop swept frequency plot.\n⇆ to adjust cursor location. Click Done to return."},
        {Tools,
         {"Done", "Tools...", "Noise Test"},
         {"Adjust Range", "", "Done"},
         "Click ▶▮ to start/stop frequency and increment.\nClick Done to return."},
    };
    for (const auto& [panel, path, keys, help] : rows) {
        SCOPED_TRACE(keys.join('|').toStdString());
        state.setActivePanel(panel);
        // Each label must be on a key at the moment it is pressed, so a path also checks the steps
        // in between.
        for (const QString& label : path)
            press(label);
        EXPECT_EQ(softKeyTexts(), keys);
        EXPECT_EQ(state.HelpText(), help);
    }
}

TEST_F(Panels, AnOpenSetterTakesTheArrowsAndWhileAcquiringTheSoftKeysToo)
{
    const SignalCount lefts(state, &AppState::standaloneLeftAction);
    state.setActivePanel(Filters);
    state.setShowingStandaloneSetter(true);
    press(ButtonType::Left);
    EXPECT_EQ(lefts(), 1);
    // While idle, the setter takes the arrows but leaves the soft keys of the panel in place.
    EXPECT_EQ(state.Keys().text(ButtonType::Btn3), "Adjust Filter");

    controller.StartAcquisition();
    // Starting a run keeps the panel beneath the setter, although the soft keys go blank and the
    // help text is now the setter's.
    EXPECT_EQ(state.ActivePanel(), Filters);
    EXPECT_EQ(softKeyTexts(), QStringList({"", "", ""}));
    EXPECT_EQ(state.HelpText(), "Touch screen or press ⇅ to navigate menu, ▣ to select.\nPress < to go back.");
}

TEST_F(Panels, EditingATechniqueLocksTheKeyAndKeepsTheArrowsInTheList)
{
    const SignalCount edits(state, &AppState::techViewToggleEditAction);
    const SignalCount rights(state, &AppState::techViewRightAction);
    state.setTechniqueState(TechFunction::TechView);
    press("Edit");
    // Right goes to the technique view as an action. Without the edit it would have moved on to
    // another panel.
    press(ButtonType::Right);
    EXPECT_EQ(edits(), 1);
    EXPECT_EQ(rights(), 1);
    EXPECT_EQ(state.ActivePanel(), Technique);
}

TEST_F(Panels, ManageCalibrationOffersToLoadADefaultSetupOnceOneIsStored)
{
    QStringList offered;
    QObject::connect(&state, &AppState::mainPageAskQuestion,
                     [&](const QString&, const QStringList& answers) { offered = answers; });
    state.setActivePanel(Calibration);
    // A rotation of 40 marks the setup that is about to be stored, so that it can be recognised
    // when it is loaded.
    controller.SetRotation(0, 40);

    press("Manage Calibration");
    ASSERT_EQ(offered.size(), 4);
    // Answers are numbered from zero, so this is the last of the four. It stores the present setup
    // as the technique's default.
    state.questionDone(3);
    press("Manage Calibration");
    // The same place in the list now loads instead of stores. Reading it with value() yields an
    // empty text if the list is too short, so the check fails without an invalid access.
    ASSERT_EQ(offered.value(3), "Load Default Setup from Technique");
    // Puts the rotation back to 0, so that the 40 found at the end can only have come from the
    // stored setup.
    state.questionDone(2);
    EXPECT_EQ(controller.GetRotation(0), 0);

    press("Manage Calibration");
    state.questionDone(3);
    EXPECT_EQ(controller.GetRotation(0), 40);
}

TEST_F(Panels, ThicknessesAndTimesAreWrittenInTheChosenUnits)
{
    EXPECT_EQ(state.liftoff_string(10), "10.00 mils");
    options.setLiftoffUnit(LiftoffUnit::MM);
    // One mil is 0.0254 mm, so 10 mils are 0.254 mm, or 254.0 μm as below.
    EXPECT_EQ(state.liftoff_string(10), "0.254 mm");
    options.setDepthUnit(DepthUnit::UM);
    EXPECT_EQ(state.depth_string(10), "254.0 μm");
    options.setDepthUnit(DepthUnit::PCT);
    EXPECT_EQ(state.depth_string(40), "40 %");
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(AppState::SecondsToString(3725), "01:02:05");
}

} // namespace
