// The views that an editor hosts, and the channel details.

#include "CoreTarvik/Data/Files/DataSetup.h"
#include "Tarvik/Editors/EditorTest.h"
#include "Tarvik/Editors/Views/ChannelDetails.h"
#include "Tarvik/Editors/Views/MaterialChooser.h"
#include "Tarvik/Widgets/Screen/Chooser.h"

namespace {

using Views = EditorTest;
using Zone = CustomPalette::Zone;

TEST_F(Views, TheKeysReachAKeypadThreeEditorsDeep)
{
    // The texts are noted before the editor opens, so that the last check can tell whether the
    // soft keys are given back once it has ended.
    const QStringList keys = softKeyTexts();
    open(Type::Filters).arrowDownAsync();
    editor->select();
    editor->arrowDownAsync();
    editor->arrowRight();
    for (int row = 0; row < 3; ++row)
        editor->arrowDownAsync();
    editor->select();
    ASSERT_TRUE(pad());
    // The value is read before a key reaches the pad. The result is then measured from it, so the
    // test does not depend on what spike length the technique starts with.
    const double offered = pad()->CurrentValue();
    for (int column = 0; column < 4; ++column)
        editor->arrowRight();
    editor->arrowDownAsync();
    tapKey(page, "keyboard_arrow_up");
    EXPECT_TRUE(editor->onKeypadArrowKey());
    enter("");
    EXPECT_EQ(filters().spike_length, offered + 2);
    // The keypad has closed by now. Two steps to the left leave the nested editors, and the second
    // one must end the outer editor too.
    editor->arrowLeft();
    editor->arrowLeft();
    EXPECT_TRUE(editor->hasEnded());
    EXPECT_EQ(softKeyTexts(), keys);

    open(Type::Filters);
    EXPECT_EQ(highlightedLabel(page), "SNR");
}

// Goes through two custom editors in one C-scan configuration: first the outer threshold, which is
// cancelled, then the palette, where a colour is changed and checked in the technique.
TEST_F(Views, ATapOnTheColourBarGoesToThatZone)
{
    useArray();
    open(Type::CscanConfig);
    tapRow(page, "Outer Threshold");
    tapRow(page, "Custom");
    tapKey(page, "keyboard_arrow_up");
    EXPECT_TRUE(editor->onKeypadArrowKey());
    keepPicture(page, "view-threshold");
    tapKey(page, "Cancel");
    editor->arrowLeft();

    tapRow(page, "Palette");
    tapRow(page, "Custom");
    keepPicture(page, "view-builder");
    // The height of the tap picks the zone: 12 is near the top and gives the positive outer end,
    // 280 the middle, 548 the negative outer end. The order matters, as the last zone tapped stays
    // open and is the one that is lightened and recoloured below.
    for (const auto& [y, zone] : {std::pair{280, Zone::Mid}, {12, Zone::PosOuterEnd}, {548, Zone::NegOuterEnd}}) {
        tapAt(page, {450, y});
        EXPECT_EQ(inFront<TechSettingsControl>(page).title(),
                  technique.CscanCustomPalette()[zone].ZoneName(true, technique));
    }
    // Taken before "Lighten", because the colour picked later must keep that step. From a
    // lightness of 2, say, the zone ends at 3 under the new colour's name.
    const int lightness = technique.CscanCustomPalette()[Zone::NegOuterEnd].Lightness();
    press("Lighten");
    keepPicture(page, "view-picker");
    // Guards the index 3 used in the next line.
    ASSERT_GT(rowLabels(page).size(), 3);
    const QString picked = rowLabels(page)[3];
    tapRow(page, picked);
    EXPECT_EQ(technique.CscanCustomPalette()[Zone::NegOuterEnd].Name(), picked);
    EXPECT_EQ(technique.CscanCustomPalette()[Zone::NegOuterEnd].Lightness(), lightness + 1);
    EXPECT_TRUE(technique.isModified(TechniqueProperty::CscanCustomPalette));
}

// With an editor of 288 by 380, choosing "Custom" stores the gray mode and ends the editor at
// once, where the wide one in the test above goes on to the builder.
TEST_F(Views, ANarrowEditorHasNoPaletteBuilder)
{
    size = {288, 380};
    choose(Type::CscanGrayScale, "Custom");
    EXPECT_EQ(technique.CscanGrayScale(), GrayMode::Custom);
    EXPECT_TRUE(editor->hasEnded());
}

TEST_F(Views, SetUpManagementStartsAtItsLastRowWhichLeadsToTheDepthCurves)
{
    record(200ms);
    // Selects without moving the highlight first, so the soft keys checked next belong to the row
    // that the list starts on.
    open(Type::CalibrationManager).select();
    EXPECT_EQ(softKeyTexts(), (QStringList{"Load Setup", "Save Review Setup", "Done"}));
    editor->arrowDownAsync();
    editor->select();
    EXPECT_TRUE(editor->hasEnded());
    EXPECT_EQ(state.CalibrationState(), CalibrationFunction::ConfiguringDepthCurves);
}

// Two rounds from the same list: one goes back and forth between keypad and materials and is
// cancelled, the other picks a material. The copy in "before" shows that the first leaves no
// trace.
TEST_F(Views, ACouponIsAddedFromTheMaterialListOrNotAtAll)
{
    useConductivity();
    const std::vector<Material> before = technique.ConductivityRefs();
    open(Type::ConductivityRefs);
    press("Add");
    press("List");
    EXPECT_TRUE(editor->onKeypadArrowKey());
    keepPicture(page, "view-materials");
    press("Keypad");
    // The key's label is not the unit that a tap on it selects: after tapping "%IACS" the option
    // stands at siemens per metre.
    tapKey(page, "%IACS");
    EXPECT_EQ(options.ConductivityUnit(), ConductivityUnit::SIEMENS_PER_METER);
    press("Materials");
    press("Cancel");
    EXPECT_EQ(technique.ConductivityRefs(), before);

    press("Add");
    press("List");
    editor->arrowRight();
    const QString name = highlightedLabel(page);
    tapRow(page, name);
    clock.advance(500ms);
    EXPECT_EQ(std::ranges::count(technique.ConductivityRefs(), name, &Material::name), 1);
    EXPECT_EQ(softKeyTexts(), (QStringList{"Delete", "Add", ""}));
    // One press more than there can be coupons. With 3 at the start and 1 added there are 4, and 5
    // presses are made, so the last one falls on an empty list and must do no harm.
    for (std::size_t left = before.size() + 2; left > 0; --left)
        press("Delete");
    EXPECT_TRUE(technique.ConductivityRefs().empty());
}

TEST_F(Views, OtherCouponsOrShimsDropTheConductivityCalibrationAndAListLeftAsItWasKeepsIt)
{
    useConductivity();
    // Two decimals can differ slightly from the stored value. A coupon of 3.126 is typed again as
    // "3.13", and that must still count as unchanged.
    const QString titanium = QString::number(technique.ConductivityRefs().front().pct_iacs(), 'f', 2);
    // Each row names an edit for the trace, the list it is made in, the steps, and whether the
    // calibration must outlive them.
    const struct {
        const char* edit;
        Type list;
        std::function<void()> change;
        bool kept;
    } edits[] = {
        {"none", Type::ConductivityRefs, [] {}, true},
        {"a coupon's value typed again", Type::ConductivityRefs,
         [&] {
             tapRow(page, rowLabels(page).front());
             enter(titanium);
         },
         true},
        {"a coupon added and cancelled", Type::ConductivityRefs,
         [&] {
             press("Add");
             press("Cancel");
         },
         true},
        {"a coupon given another value", Type::ConductivityRefs,
         [&] {
             tapRow(page, rowLabels(page).front());
             enter("50");
         },
         false},
        {"a coupon deleted", Type::ConductivityRefs, [&] { press("Delete"); }, false},
        {"a shim given another thickness", Type::LiftoffRefs,
         [&] {
             tapRow(page, rowLabels(page).front());
             enter("7");
         },
         false},
    };
    // Copies, not references, so that each round can put back the lists that the round before has
    // changed.
    const std::vector<Material> coupons = technique.ConductivityRefs();
    const std::vector<double> shims = technique.LiftoffRefs();
    // One row of points for each shim and one more: two shims make three rows, each with three
    // points.
    const ConductivityPoints taken{
        .cond_freq = channel().Freq(),
        .cond_drive = channel().Drive(),
        .cond_gain = technique.Gain(),
        .cond_cal_pts =
            std::vector(shims.size() + 1, std::vector<EcDataPoint>{{900, -900}, {400, -2000}, {300, -2500}})};
    for (const auto& [edit, list, change, kept] : edits) {
        SCOPED_TRACE(edit);
        technique.setConductivityRefs(coupons);
        technique.setLiftoffRefs(shims);
        data.conductivity().setPoints(taken, {});
        // Stored only after the points are set, so that the technique's own set-up holds a
        // calibration that the edit may have to remove.
        technique.setDefaultSetup(QString::fromUtf8(DataSetup::saveSetup(data)));
        open(list);
        change();
        close();
        EXPECT_EQ(data.conductivity().points().cond_cal_pts.empty(), !kept);
        EXPECT_TRUE(DataSetup::isSound(technique.DefaultSetup().toUtf8()));
        EXPECT_TRUE(technique.DefaultSetup().contains("ChannelSettings")) << "the rest of it stays";
        // Loads the stored set-up over the live one. If the edit had cleared the live points
        // alone, the old calibration would come back here.
        controller.LoadSetupFromTechnique();
        EXPECT_EQ(data.conductivity().points().cond_cal_pts.empty(), !kept) << "the set-up stored with the technique";
    }
}

TEST_F(Views, SortingTheMaterialsKeepsTheHighlight)
{
    auto& chooser = show(new MaterialChooser(std::nullopt, true));
    // Moves the highlight to index 10 before the sort. The row is compared by its label
    // afterwards, since its index may change with the order.
    chooser.arrowRight();
    EXPECT_EQ(chooser.list().current(), 10);
    const QString name = highlightedLabel(page);
    const QStringList byName = rowLabels(page);
    tapAt(page, {440, 70});
    EXPECT_NE(rowLabels(page), byName);
    EXPECT_EQ(highlightedLabel(page), name);
}

// The points are keyed by the index of their depth, so an edit that shifts the depths must move
// the keys along with them, and a depth that is replaced must lose its point.
TEST_F(Views, CalibrationPointsStayWithTheirDepths)
{
    options.setDepthUnit(DepthUnit::MILS);
    data.depthCurves().setDefectRefs({10, 20, 30});
    // A reference to the live map: the expectations below read it after each edit without fetching
    // it again.
    auto& points = data.channels()[0]->depth.active().cal_pts;
    points = {{0, {1, 10}}, {1, {2, 20}}, {2, {3, 30}}};
    // The tuple holds copies, which stay valid while the map's own entries are moved and erased.
    const auto [at10, at20, at30] = std::tuple(points.at(0), points.at(1), points.at(2));
    using Points = std::remove_reference_t<decltype(points)>;

    open(Type::DefectRefs);
    press("Add");
    enter("15");
    // The depths are now 10, 15, 20, 30. The points of 20 and 30 move up to the keys 2 and 3, and
    // key 1 has none, as nothing was measured on 15.
    EXPECT_EQ(points, (Points{{0, at10}, {2, at20}, {3, at30}}));
    press("Delete");
    tapRow(page, "10");
    enter("40");
    // With 15 deleted and 10 turned into 40, the sorted depths are 20, 30, 40. Key 2 stays empty
    // because 40 is new.
    EXPECT_EQ(points, (Points{{0, at20}, {1, at30}})) << "what was measured on 10 says nothing of 40";
    tapRow(page, "30");
    enter("30");
    EXPECT_EQ(points, (Points{{0, at20}, {1, at30}})) << "a depth typed again is the same depth";
    tapRow(page, "20");
    enter("30");
    // Turning 20 into 30 would list 30 twice. The two become one, and the point kept is the one
    // measured on 30, now at key 0.
    EXPECT_EQ(data.DefectRefs(), (std::vector{30.0, 40.0}));
    EXPECT_EQ(points, (Points{{0, at30}}));

    // A reference that is added but has no value entered must be gone when the list closes.
    press("Add");
    close();
    EXPECT_EQ(data.DefectRefs(), (std::vector{30.0, 40.0}));
}

TEST_F(Views, AReferenceHalfTypedIsNotKeptWhileItsKeypadIsOpenNorWhenItsScreenIsTakenAway)
{
    useConductivity();
    options.setDepthUnit(DepthUnit::MILS);
    data.depthCurves().setDefectRefs({10, 20, 30});
    // Puts the three lists into one text, so that a change in a list other than the one being
    // edited shows up as well.
    const auto lists = [this] {
        QStringList texts;
        for (const Material& coupon : technique.ConductivityRefs())
            texts << coupon.name + " " + QString::number(coupon.tenkilo_resistivity);
        for (const auto* points : {&technique.LiftoffRefs(), &data.DefectRefs()}) {
            for (const double point : *points)
                texts << QString::number(point);
        }
        return texts.join(", ").toStdString();
    };
    const auto before = lists();
    for (const Type type : {Type::ConductivityRefs, Type::LiftoffRefs, Type::DefectRefs}) {
        SCOPED_TRACE(static_cast<int>(type));
        open(type);
        ASSERT_FALSE(rowLabels(page).isEmpty());
        tapRow(page, rowLabels(page).front());
        // Types without entering, unlike enter() below, so the keypad is still open for the check
        // that follows.
        typeOnPad(page, "6");
        EXPECT_EQ(lists(), before) << "what a suspension or a quit would store now";
        // As a panel tab, the start key or the end of a wizard takes the list away.
        close();
        EXPECT_EQ(lists(), before);
    }

    open(Type::ConductivityRefs);
    ASSERT_FALSE(rowLabels(page).isEmpty());
    tapRow(page, rowLabels(page).front());
    enter("6");
    ASSERT_FALSE(rowLabels(page).isEmpty());
    EXPECT_EQ(rowLabels(page).front(), "6.00 %IACS") << "what is entered is kept";
}

TEST_F(Views, ADisplayModeIsMadeTheDefaultAndSwitchedOff)
{
    const QString help = state.HelpText();
    open(Type::AcqDispModes);
    ASSERT_NE(softKeyTexts()[0], "");
    // Turns pages until one whose first soft key reads "Disable", that is, one whose mode is on.
    // The bound of nine keeps the loop from running on if there is none.
    for (int pages = 0; pages < 9 && softKeyTexts()[0] != "Disable"; ++pages)
        editor->arrowRight();
    press("Set as Default");
    const auto mode = technique.DefaultAcqDisplayMode();
    ASSERT_TRUE(mode);
    EXPECT_EQ(softKeyTexts()[1], "Default \u2714\uFE0F");
    keepPicture(page, "view-mode-on");
    // Switching the mode off must also take away its role as the default, and with it the soft key
    // that grants that role.
    editor->select();
    keepPicture(page, "view-mode-off");
    EXPECT_EQ(technique.DisabledDispModes(), std::vector{*mode});
    EXPECT_FALSE(technique.DefaultAcqDisplayMode());
    EXPECT_EQ(softKeyTexts(), (QStringList{"Enable", "", "Done"}));
    press("Done");
    EXPECT_TRUE(editor->hasEnded());
    EXPECT_EQ(state.HelpText(), help);
}

struct Details : EditorTest {
    ChannelDetails& openDetails()
    {
        // The view is given a function that makes a chooser rather than a finished one, so each
        // call yields a new object.
        return show(new ChannelDetails([] { return new Chooser("Measurement Type", {"Peak"}); }), {480, 574});
    }
};

TEST_F(Details, TheKeysMoveThroughBothColumnsAndOpenEditors)
{
    useScanner();
    ChannelDetails& details = openDetails();
    keepPicture(page, "view-details");
    details.arrowUpAsync();
    details.select();
    tapRow(page, "200 kHz");
    EXPECT_EQ(channel().Freq(), 200'000);
    details.arrowRight();
    details.arrowRight();
    details.select();
    enter("45");
    EXPECT_NEAR(controller.GetRotation(0), 45, 0.01);
    EXPECT_EQ(softKeyTexts(), (QStringList{"Next Channel", "Prev Channel", "Done"}));
    press("Done");
    EXPECT_TRUE(details.hasEnded());
}

TEST_F(Details, SteppingPassesOverAMergeChannel)
{
    selectTechnique("Surface Array", "Weld Array");
    technique.setMergeActive(true);
    controller.TestTechnique(false);
    // Proves that a merge channel exists. Without one the counts below would match even if
    // stepping passed over nothing.
    ASSERT_GT(data.NumChans(), technique.NumRawAndMixChans());
    ChannelDetails& details = openDetails();
    Theme::select(Theme::Kind::Light);
    keepPicture(page, "view-details-light");
    Theme::select(Theme::Kind::Dark);
    for (const char* key : {"Next Channel", "Prev Channel"}) {
        std::set<QString> titles;
        // Takes as many steps as there are channels, one or more than there are stops, so the
        // stepping has to wrap round. With 4 raw and mix channels and 1 merge channel, 5 presses
        // must show 4 different titles.
        for (int step = 0; step < data.NumChans(); ++step) {
            press(key);
            EXPECT_TRUE(state.DetailsChannel());
            titles.insert(details.title());
        }
        EXPECT_EQ(std::ssize(titles), technique.NumRawAndMixChans());
    }
    details.dismiss();
}

} // namespace
