// How the C-scan is coloured and viewed, and which display modes a technique offers.

#include "Tarvik/Editors/Catalogue/Editing.h"
#include "Tarvik/Editors/Views/CscanConfigView.h"
#include "Tarvik/Editors/Views/DispModeViewer.h"

using Zone = CustomPalette::Zone;

namespace {

// The least distance between the two thresholds, and also the lowest value of the inner one. With
// the inner threshold at 2 the outer one goes down to 2.1; with the outer at 3 the inner one goes
// up to 2.9.
constexpr double thresholdGap = 0.1;
constexpr double fullScale = 5;
/// An editor no wider than this has no room for the palette builder.
constexpr int narrowEditor = 300;

/// These open inside the shading view, and leave it its soft keys.
Form shading(const char* title, Choices choices)
{
    return titled(title, std::move(choices)).leavingSoftKeys();
}

// Serves both thresholds. The caller derives least and most from the other threshold when the form
// is described, which keeps the two in order. There are three label words, so presets may hold at
// most three values.
Form threshold(const Editing& e, const char* title, float (TarvoTechnique::*get)() const,
               void (TarvoTechnique::*set)(float), std::vector<double> presets, double least, double most)
{
    // A preset beyond the other threshold is not offered, since it would be stored as something else.
    std::vector<double> offered;
    QStringList labels;
    const char* const words[] = {TR_KEY("Low"), TR_KEY("Medium"), TR_KEY("High")};
    // The word is picked by the place in presets, not in offered, so that a value keeps its name
    // when a lower one is dropped. With the inner threshold at 2.8, least is 2.9: 2.5 is skipped,
    // and 3 and 4 still read Medium and High.
    for (std::size_t index = 0; index < presets.size(); ++index) {
        if (presets[index] < least || presets[index] > most)
            continue;
        offered.push_back(presets[index]);
        labels << Utilities::format("{0} ({1})", Aapp::Translate(words[index]), GridOffsetString(presets[index]));
    }
    // The setter clamps as well, so a value from outside the bounds cannot cross the other
    // threshold. A 1.5 given to the outer threshold while the inner one is 2 is stored as 2.1.
    return shading(
        title,
        e.withCustom({.get = [e, get] { return (e.technique.*get)(); },
                      .set = [=](double value) { (e.technique.*set)(float(std::min(std::max(value, least), most))); },
                      .values = offered,
                      .label = GridOffsetString,
                      .keypad = always(Keypad::decimal(least, most, 0.25, 2, Aapp::Translate("divisions"))),
                      .presetLabels = labels}));
}

// The subject must hold a zone, else std::get throws, and there must be an editor when the key is
// pressed.
Screen::SoftKey lightnessKey(const Editing& e, const char* label, int step)
{
    return {Aapp::Translate(label), [e, step] {
                const Zone zone = std::get<Zone>(e.subject);
                // The colour is read at the press rather than when the key is made, so repeated
                // presses add up. The clamp stops them at the darkest and the lightest step.
                PaletteColor color = e.technique.CscanCustomPalette()[zone];
                color.setLightness(std::clamp(color.Lightness() + step, PaletteColor::darkest, PaletteColor::lightest));
                e.technique.setCscanZoneColor(zone, color);
                e.editor->refresh();
            }};
}

} // namespace

template <>
Form describe<Type::CscanConfig>(const Editing& e)
{
    // A closure rather than a finished form, so that the view can ask for the rows again and get
    // the values of that moment.
    const SettingScreen::Describer rows = [e] {
        const std::vector<MenuItem> items{
            e.item(TR_KEY("Palette"), Type::CscanGrayScale, GrayScaleString(e.technique.CscanGrayScale())),
            e.item(TR_KEY("Display Mode"), Type::CscanColorMode),
            e.item(TR_KEY("Blending"), Type::CscanSmoothMode),
            e.item(TR_KEY("Outer Threshold"), Type::CscanShadeF1, GridOffsetString(e.technique.CscanShadeF1())),
            e.item(TR_KEY("Inner Threshold"), Type::CscanShadeF2, GridOffsetString(e.technique.CscanShadeF2())),
            e.item(TR_KEY("View Mode"), Type::CscanDispMode, CscanDispModeString(e.technique.CscanDispMode())),
            e.item(TR_KEY("Show Hidden"), Type::CscanShowHidden),
        };
        return titled(TR_KEY("C-scan Shading"), rememberingRow(e, items))
            .withRows(e.options.standalone ? 40 : 0)
            .leavingSoftKeys();
    };
    return titled(TR_KEY("C-scan Shading"),
                  HostedView{[e, rows] { return new CscanConfigView(rows, !e.options.standalone); }});
}

template <>
Form describe<Type::CscanColorMode>(const Editing& e)
{
    return shading(TR_KEY("Display Mode"),
                   oneOf(e.technique.CscanColorMode(), e.setter(&TarvoTechnique::setCscanColorMode),
                         {ColorMode::Normal, ColorMode::Absolute, ColorMode::PositiveOnly}, ColorModeString));
}

template <>
Form describe<Type::CscanGrayScale>(const Editing& e)
{
    Choices choices =
        oneOf(e.technique.CscanGrayScale(), e.setter(&TarvoTechnique::setCscanGrayScale),
              {GrayMode::Color, GrayMode::GrayScale, GrayMode::GrayInverse, GrayMode::Custom}, GrayScaleString);
    // Custom must stay last in the list, since the builder is hung on the back row. The editor is
    // null when the form is described for its summary, so it is tested first. At a width of 300
    // Custom can be chosen but does not open the builder; at 301 it does.
    if (e.editor && e.editor->width() > narrowEditor)
        choices.rows.back().opens = [e] { return e.open(Type::PaletteBuilder); };
    return shading(TR_KEY("Palette"), std::move(choices)).withRows(50);
}

template <>
Form describe<Type::CscanSmoothMode>(const Editing& e)
{
    return shading(TR_KEY("Blending"),
                   oneOf(e.technique.CscanSmoothMode(), e.setter(&TarvoTechnique::setCscanSmoothMode),
                         {SmoothMode::Continuous, SmoothMode::Graduated, SmoothMode::Minimal}, SmoothModeString));
}

template <>
Form describe<Type::CscanShadeF1>(const Editing& e)
{
    return threshold(e, TR_KEY("Outer Threshold"), &TarvoTechnique::CscanShadeF1, &TarvoTechnique::setCscanShadeF1,
                     {2.5, 3, 4}, e.technique.CscanShadeF2() + thresholdGap, fullScale);
}

template <>
Form describe<Type::CscanShadeF2>(const Editing& e)
{
    return threshold(e, TR_KEY("Inner Threshold"), &TarvoTechnique::CscanShadeF2, &TarvoTechnique::setCscanShadeF2,
                     {0.5, 1, 2}, thresholdGap, e.technique.CscanShadeF1() - thresholdGap);
}

template <>
Form describe<Type::CscanDispMode>(const Editing& e)
{
    using enum CscanDisplayMode;
    // Compares before storing: once the new mode is set the two would be equal and the old view
    // would stay. A change of mode resets the CscanView part of the display options and leaves the
    // rest; choosing the current mode again keeps the view.
    const auto set = [e](CscanDisplayMode mode) {
        if (mode != e.technique.CscanDispMode())
            static_cast<CscanView&>(e.display) = {};
        e.technique.setCscanDispMode(mode);
    };
    return shading(TR_KEY("View Mode"),
                   oneOf(e.technique.CscanDispMode(), set, {Normal, TopDown, HideScanlines}, CscanDispModeString));
}

template <>
Form describe<Type::CscanShowHidden>(const Editing& e)
{
    return shading(TR_KEY("Show Hidden"),
                   oneOf(e.technique.CscanShowHidden(), e.setter(&TarvoTechnique::setCscanShowHidden), {true, false},
                         BoolToOnOff));
}

template <>
Form describe<Type::PaletteBuilder>(const Editing& e)
{
    Menu menu;
    for (const PaletteColor& color : e.technique.CscanCustomPalette().ZoneColors()) {
        // The zone is copied into the opener because color ends with the loop. It becomes the
        // subject that the ColorPicker form reads.
        const Opener picker = [zone = color.Zone()] { return new TechSettingsControl(Type::ColorPicker, zone); };
        // Inserting at the front turns the order round: zones listed as 1, 2, 3 appear as 3, 2, 1.
        menu.items.insert(menu.items.begin(),
                          {color.ZoneName(false, e.technique), color.Name(), picker, {}, QColor(color.Color().argb())});
    }
    return Form{Aapp::Translate("Palette:") + ' ' + Aapp::Translate("Custom"), std::move(menu)}.withRows(34);
}

template <>
Form describe<Type::ColorPicker>(const Editing& e)
{
    const Zone zone = std::get<Zone>(e.subject);
    const PaletteColor& current = e.technique.CscanCustomPalette()[zone];
    // Row 0 stays current if no offered colour matches the stored one; if several match, the last
    // wins.
    Choices choices{.current = 0};
    // The colours are offered at the current lightness, so the list has to be built anew after
    // Darken or Lighten, which is why those keys refresh the editor.
    for (const PaletteColor& color : PaletteColor::CustomChoices(current.Lightness())) {
        if (color.Matches(current))
            choices.current = int(choices.rows.size());
        choices.rows.push_back({color.Name(),
                                [e, zone, color] { e.technique.setCscanZoneColor(zone, color); },
                                {},
                                QColor(color.Color().argb())});
    }
    return Form{current.ZoneName(true, e.technique), std::move(choices)}
        .withRows(26)
        .withSoftKey(ButtonType::Btn1, lightnessKey(e, TR_KEY("Darken"), -1))
        .withSoftKey(ButtonType::Btn2, lightnessKey(e, TR_KEY("Lighten"), 1));
}

template <>
Form describe<Type::AcqDispModes>(const Editing&)
{
    // The flag is what separates this list from the review displays, which pass true to the same
    // view.
    return titled(TR_KEY("Acquisition Displays"), HostedView{[] { return new DispModeViewer(false); }});
}

template <>
Form describe<Type::ReviewDispModes>(const Editing&)
{
    return titled(TR_KEY("Review Displays"), HostedView{[] { return new DispModeViewer(true); }});
}
