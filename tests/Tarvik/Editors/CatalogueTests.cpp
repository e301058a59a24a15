// Every setting type, for every kind of probe.

#include "Tarvik/Editors/Catalogue/Editing.h"
#include "Tarvik/Editors/EditorTest.h"

namespace {

// One parameter set: the probe that the tests expect, the application and name under which its
// technique is selected, and the look of the page. Size and theme have defaults, so a row of the
// table gives them only where it departs from the dark, full-size panel.
struct Bench {
    const char* name;
    ProbeType probe;
    const char* application;
    const char* technique;
    QSize size = TestScreens::panelSize;
    Theme::Kind theme = Theme::Kind::Dark;
};

const Bench benches[] = {
    {"Pencil", ProbeType::Pencil, "Sub-Surface", "Two Frequencies 15 + 60 kHz"},
    {"Bobbin", ProbeType::Bobbin, "Surface Cracks", "Differential 1 MHz", {288, 380}, Theme::Kind::Light},
    {"Scanner", ProbeType::RotatingScanner, "Bolt Holes", "Aluminum 500 kHz", {240, 380}},
    {"Array", ProbeType::SurfaceArray, "Surface Array", "Cracks and Corrosion", {480, 560}, Theme::Kind::Light},
    {"Conductivity", ProbeType::Conductivity, "Conductivity and Coating Thickness", "Alloy Sorting 60 kHz"},
};

struct Catalogue : EditorTest, testing::WithParamInterface<Bench> {
    TarvoTechnique original;

    Catalogue()
    {
        selectTechnique(GetParam().application, GetParam().technique);
        // The bench selects a technique of another application first and then turns it into a
        // tubing one, so probe and application match the bench only after these two calls.
        if (GetParam().probe == ProbeType::Bobbin) {
            technique.setApplication("Tubing");
            technique.setProbe(ProbeType::Bobbin);
        }
        choose(Type::SpikeOn, "On");
        if (GetParam().probe == ProbeType::SurfaceArray)
            choose(Type::EncoderType, "Custom");
        // Taken after the choices above, so every type in forEachType() starts with the spike
        // filter on and, for the array, with the encoder type set to Custom.
        original.assign(technique, true);
        // Set only now, so the editors opened above for the set-up still have the default panel
        // size.
        size = GetParam().size;
        Theme::select(GetParam().theme);
    }
    ~Catalogue() override { Theme::select(Theme::Kind::Dark); }

    [[nodiscard]] bool has(Type type)
    {
        // The range relies on the order of the enumerators: a type inserted between MedianCm and
        // FilterSharpness is taken for a filter setting and is tried only where the channel allows
        // filters and alarms.
        if (isOneOf(type, Type::Alarms, Type::Curves) || (type >= Type::MedianCm && type <= Type::FilterSharpness))
            return channel().FilterAndAlarmsAllowed();
        switch (type) {
        case Type::Application: return technique.Probe() != ProbeType::Bobbin; // No tubing technique is installed.
        case Type::CalibrationManager: return !technique.IsConductivity();
        case Type::MixActive: return technique.MixAllowed();
        case Type::LayerChannelMode: return technique.LayerChannelAllowed();
        case Type::EncoderPolarity:
        case Type::EncoderResolution:
        case Type::EncoderCountsPerRev:
        case Type::EncoderCircumference: return probe.EncoderAssembly().Encoder1();
        case Type::ConductivityRef:
        case Type::LiftoffRef: return technique.IsConductivity();
        case Type::Custom:
        case Type::DepthCurvesManager: return false;
        default: return true;
        }
    }

    /// Each starts from the same technique, and must leave the soft keys as they were.
    void forEachType(const std::function<void(Type, const Form&)>& check)
    {
        // Types are made from plain numbers, so this relies on the enumerators running from 0 to
        // settingTypeCount - 1.
        for (int number = 0; number < settingTypeCount; ++number) {
            const auto type = static_cast<Type>(number);
            // The reset comes before has(), which asks the technique what applies. Only the
            // technique is assigned back here: what a check changes in the options or the data
            // stays for the types after it.
            technique.assign(original, true);
            if (!has(type))
                continue;
            if (isOneOf(type, Type::IsoDrive, Type::IsoGain)) // Most ISO tests prescribe these.
                technique.setIsoTest(IsoFunction::GainAccuracy);
            // Built before the check runs, so it describes the untouched setting and a check can
            // compare a later form with it.
            const Form form = formOf(type);
            SCOPED_TRACE(Utilities::format("type {0}, {1}", number, form.title).toStdString());
            const QStringList keys = softKeyTexts();
            check(type, form);
            close();
            EXPECT_EQ(softKeyTexts(), keys);
        }
    }

    [[nodiscard]] Form formOf(Type type) const { return Editing(type, subjectOf(type)).form(); }

    // A keypad is either the whole editor, for a NumberEntry, or sits behind a custom row. That
    // row is looked for in the last place only, so a custom row anywhere else would make the
    // keypad tests skip the type.
    [[nodiscard]] static bool hasKeypad(const Form& form)
    {
        const auto* choices = std::get_if<Choices>(&form.shape);
        return choices ? !choices->rows.empty() && choices->rows.back().custom
                       : std::holds_alternative<NumberEntry>(form.shape);
    }
};

TEST_P(Catalogue, EveryTypeOpensWithATitleAndSomethingToChoose)
{
    ASSERT_EQ(technique.Probe(), GetParam().probe);
    forEachType([&](Type type, const Form& form) {
        open(type);
        keepPicture(page, Utilities::format("{0}-{1:000}", QString(GetParam().name), int(type)));
        EXPECT_NE(editor->title(), "");
        // An editor that is all keypad has no rows, and a list of rows may have no specific
        // content, so either one will do.
        EXPECT_TRUE(editor->SpecificContent() || !rowLabels(page).isEmpty());
        EXPECT_FALSE(rowLabels(page).contains(""));
        if (hasKeypad(form) && !pad()) {
            tapRow(page, "Custom");
            keepPicture(page, Utilities::format("{0}-{1:000}k", QString(GetParam().name), int(type)));
        }
    });
}

TEST_P(Catalogue, EachRowIsAppliedByATapAndHighlightedOnReopening)
{
    forEachType([&](Type type, const Form& form) {
        const auto* choices = std::get_if<Choices>(&form.shape);
        // A form of another shape gives an empty list here, so its type passes with nothing
        // tapped.
        for (const Choice& row : choices ? choices->rows : std::vector<Choice>()) {
            if (row.custom)
                continue;
            // The technique is not reset between rows, so each row is applied on top of the one
            // before it.
            choose(type, row.label);
            EXPECT_TRUE(editor->hasEnded() || editor->SpecificContent());
            open(type);
            EXPECT_EQ(highlightedLabel(page), row.label);
        }
    });
}

TEST_P(Catalogue, EachMenuRowOpensAnEditorAndComesBackHighlighted)
{
    forEachType([&](Type type, const Form& form) {
        const auto* menu = std::get_if<Menu>(&form.shape);
        for (const MenuItem& item : menu ? menu->items : std::vector<MenuItem>()) {
            if (item.label == "Depth Curves")
                continue;
            // The comma opens the menu before the keys are read, so these are the keys of the open
            // menu, to which leaving the nested editor must return.
            const QStringList keys = (open(type), softKeyTexts());
            tapRow(page, item.label);
            auto* const nested = qobject_cast<TechSettingsControl*>(editor->SpecificContent());
            ASSERT_TRUE(nested);
            // A nested keypad is left by its Cancel key and a nested list by the left arrow; both
            // must land on the menu again with the same row highlighted.
            pad() ? tapKey(page, "Cancel") : editor->arrowLeft();
            EXPECT_EQ(highlightedLabel(page), item.label);
            EXPECT_EQ(softKeyTexts(), keys);
        }
    });
}

TEST_P(Catalogue, CancellingAKeypadRestoresTheValueAndTheHighlight)
{
    forEachType([&](Type type, const Form& form) {
        if (!hasKeypad(form))
            return;
        // The saved bytes cover whatever a technique file holds, so a side effect on some other
        // setting is caught as well as a change of this one.
        const QByteArray before = technique.saveTechnique();
        const QString highlighted = (open(type), highlightedLabel(page));
        openKeypad(type);
        const QStringList keys = softKeyTexts();
        typeOnPad(page, "37");
        runFrame();
        EXPECT_EQ(softKeyTexts(), keys);
        tapKey(page, "Cancel");
        // A plain number entry has no rows behind its pad, so Cancel ends the editor. Where there
        // are rows, Cancel goes back to them and the editor stays open.
        if (std::holds_alternative<NumberEntry>(form.shape))
            EXPECT_TRUE(editor->hasEnded() && editor->Cancelled());
        else
            EXPECT_EQ(highlightedLabel(page), highlighted);
        EXPECT_EQ(formOf(type).summary(), form.summary());
        EXPECT_TRUE(technique.saveTechnique() == before);
    });
}

TEST_P(Catalogue, AnEnteredNumberIsThereOnReopening)
{
    // The defect reference editor works on this list, so it is given an entry to change.
    data.depthCurves().setDefectRefs({20});
    forEachType([&](Type type, const Form& form) {
        // These hand their number on, or need marks on a scan.
        if (!hasKeypad(form) ||
            isOneOf(type, Type::CalibrationInputVolts, Type::CalibrationInputAngle, Type::EncoderDistance))
            return;
        openKeypad(type);
        const double offered = inFront<KeyPad>(page).CurrentValue();
        // One step up, or down where the pad already stands at its maximum, gives a number that
        // differs from the offered one and needs no knowledge of the type's range.
        tapKey(page, offered < inFront<KeyPad>(page).setup().MaxValue ? "keyboard_arrow_up" : "keyboard_arrow_down");
        const double typed = inFront<KeyPad>(page).CurrentValue();
        // One unit of the last decimal place: a MaxPrecision of 2 gives 0.01, and so a tolerance
        // of 0.005 below. For large numbers the relative part takes over: 400000 allows 4.
        const double lastDigit = std::pow(10, -inFront<KeyPad>(page).setup().MaxPrecision);
        tapKey(page, "Enter");
        EXPECT_NE(typed, offered);
        EXPECT_TRUE(editor->hasEnded() && !editor->Cancelled());
        open(type);
        // The step may land on the value of a preset. Then that row is highlighted in place of the
        // custom one, and its label has to contain the number.
        if (!pad() && !highlightedLabel(page).startsWith("Custom")) {
            EXPECT_TRUE(highlightedLabel(page).contains(QString::number(typed))) << "a preset";
            return;
        }
        openKeypad(type);
        EXPECT_NEAR(inFront<KeyPad>(page).CurrentValue(), typed, std::max(lastDigit / 2, typed * 1e-5));
    });
}

// The bench's name becomes the last part of the test's name, so it must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(, Catalogue, testing::ValuesIn(benches), [](const auto& info) { return info.param.name; });

} // namespace
