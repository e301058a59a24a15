/*
 * Pages through example pictures of acquisition or review display modes and changes, in the
 * technique, which are enabled and which is the default. The constructor lists the modes once,
 * wrapping each in closures that read and write the technique, so the rest of the class need not
 * know which kind it handles. Picture paints the current entry and turns taps into page() or
 * toggleActivation(), the same methods that the keys use. Each change ends in refresh(), which
 * renews the soft keys and repaints.
 */
#include "Tarvik/Editors/Views/DispModeViewer.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Model/SettingTexts.h"
#include "CoreTarvik/State/Keys/KeyGlyphs.h"
#include "Tarvik/Widgets/Look/Paint.h"
#include "Utilities/Text/EnumNames.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

constexpr int arrowWidth = 48;
constexpr int captionHeight = 28;

// Pairs one kind of mode with the technique's methods for it, so that listModes() is written once
// for both enumerations.
template <class Kind>
struct ModeRules {
    bool (*isRequired)(Kind, AppMode);
    const std::vector<Kind>& (TarvoTechnique::*disabled)() const;
    void (TarvoTechnique::*disable)(Kind);
    void (TarvoTechnique::*enable)(Kind);
    std::optional<Kind> (TarvoTechnique::*initial)() const;
    void (TarvoTechnique::*setInitial)(std::optional<Kind>);
};

// The closures made in listModes() refer to these tables after it has returned, so the tables have
// to live as long as the program, as constants at namespace scope do.
constexpr ModeRules<AcqDisplayMode> acquiring{
    &DisplayModes::IsRequiredAcquireDisplayMode, &TarvoTechnique::DisabledDispModes,
    &TarvoTechnique::AddDisabledDispMode,        &TarvoTechnique::RemoveDisabledDispMode,
    &TarvoTechnique::DefaultAcqDisplayMode,      &TarvoTechnique::setDefaultAcqDisplayMode};
constexpr ModeRules<ReviewDisplayMode> reviewing{
    &DisplayModes::IsRequiredReviewDisplayMode, &TarvoTechnique::DisabledReviewDispModes,
    &TarvoTechnique::AddDisabledReviewDispMode, &TarvoTechnique::RemoveDisabledReviewDispMode,
    &TarvoTechnique::DefaultReviewDisplayMode,  &TarvoTechnique::setDefaultReviewDisplayMode};

} // namespace

class DispModeViewer::Picture final : public QWidget {
public:
    explicit Picture(DispModeViewer& viewer) : viewer(viewer) {}

private:
    void paintEvent(QPaintEvent*) override
    {
        const int count = int(viewer.ordered_modes.size());
        if (count == 0)
            return;
        const Mode& mode = viewer.ordered_modes[viewer.current];
        const Theme::Colors& colors = Theme::colors();
        // The picture is read from its file at each paint; the entries hold just the path.
        const QImage image(Utilities::toText(mode.picture));
        // Leaves a strip on either side for the arrows and one below for the caption.
        const QRect room = rect().adjusted(arrowWidth, 0, -arrowWidth, -captionHeight);
        // The largest size that fits without distortion, then centred. An 800 by 600 picture in a
        // room of 500 by 300 becomes 400 by 300, with 50 pixels free on each side.
        QRect frame(QPoint(), image.size().scaled(room.size(), Qt::KeepAspectRatio));
        frame.moveCenter(room.center());

        QPainter painter(this);
        // A disabled mode is drawn at a quarter of its strength. The opacity is set back right
        // after the picture, so that the frame, icons and caption stay clear.
        painter.setOpacity(mode.isOff() ? 0.25 : 1);
        painter.drawImage(frame, image.scaled(frame.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.setOpacity(1);
        Paint::plate(painter, frame.adjusted(-1, -1, 1, 1), Qt::transparent, colors.EditSettingsItemFrameColor);
        if (mode.isOff())
            Paint::icon(painter, frame, "visibility_off", colors.SettingsFontColor, 72);
        // An arrow appears just where there is a page to go to. A tap on the strip without one is
        // harmless, since page() clamps.
        if (viewer.current > 0)
            Paint::icon(painter, QRect(0, 0, arrowWidth, room.height()), "chevron_left", colors.SettingsFontColor, 40);
        if (viewer.current < count - 1)
            Paint::icon(painter, QRect(room.right(), 0, arrowWidth, room.height()), "chevron_right",
                        colors.SettingsFontColor, 40);
        Paint::readout(painter, QRect(0, room.bottom(), width(), captionHeight),
                       Utilities::format("{0} / {1}", viewer.current + 1, count), Theme::noteType,
                       colors.SecondaryFontColor, Paint::centre);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (const int x = event->pos().x(); x < arrowWidth || x > width() - arrowWidth)
            viewer.page(x < arrowWidth ? -1 : 1);
        else
            viewer.toggleActivation();
    }

    DispModeViewer& viewer;
};

// The help line is saved in the initializer list because refresh(), called from the body,
// overwrites it; onEnd() puts it back.
DispModeViewer::DispModeViewer(bool forReview)
    : ForReview(forReview), prior_help_text(ECController::me().State().HelpText())
{
    const TarvoTechnique& technique = ECController::me().Technique();
    if (ForReview)
        listModes(DisplayModes::GetValidReviewDispModes(technique), reviewing);
    else
        listModes(DisplayModes::GetValidAcqDispModes(technique), acquiring);
    body().addWidget(new Picture(*this), 1);
    refresh();
}

template <class Kind>
void DispModeViewer::listModes(const std::vector<Kind>& valid, const auto& rules)
{
    TarvoTechnique& technique = ECController::me().Technique();
    const Utilities::OptionalPath folder = Utilities::findFolder(
        ECController::me().Files().DispModeExamplesFolder(ForReview), CoreStringers::DispModeDirString(technique));
    for (const Kind mode : valid) {
        const Utilities::OptionalPath picture = FileHandler::GetFile(folder, Utilities::enumName(mode) + ".jpg");
        // A mode without an example picture is left out, so it cannot be switched here, and the
        // caption counts pictures: six valid modes with five pictures read "1 / 5".
        if (!picture)
            continue;
        // Whether a mode is required is settled once, at listing, while the closures ask the
        // technique anew at each call. `mode` is captured by copy because the loop variable is
        // gone by then; the rules and the technique are captured by reference and must outlive the
        // viewer.
        ordered_modes.push_back(
            {*picture, rules.isRequired(mode, DisplayModes::DetermineAppMode(technique)),
             [&, mode] { return std::ranges::count((technique.*rules.disabled)(), mode) > 0; },
             [&, mode](bool off) { (technique.*(off ? rules.disable : rules.enable))(mode); },
             [&, mode] { return (technique.*rules.initial)() == mode; },
             [&, mode](bool on) { (technique.*rules.setInitial)(on ? std::optional(mode) : std::nullopt); }});
    }
}

void DispModeViewer::refresh()
{
    setTitle(ForReview ? Aapp::Translate("Review Displays") : Aapp::Translate("Acquisition Displays"));
    ECController::me().State().setHelpText(Aapp::Translate(
        "Touch screen or press {0} to navigate display modes.\nTouch screen or press {1} to enable/disable.",
        KeyGlyphs::leftRight, KeyGlyphs::selectKey));
    // Both keys stay empty when there are no modes. A required mode gets a label without an
    // action, and the default can be chosen just for a mode that is on and has others beside it.
    SoftKey activation;
    SoftKey asDefault;
    if (!ordered_modes.empty()) {
        const Mode& mode = ordered_modes[current];
        activation = mode.required ? SoftKey{Aapp::Translate("Required")}
                                   : SoftKey{mode.isOff() ? Aapp::Translate("Enable") : Aapp::Translate("Disable"),
                                             [this] { toggleActivation(); }};
        if (!mode.isOff() && ordered_modes.size() > 1)
            asDefault = {mode.isDefault() ? Aapp::Translate("Default") + " ✔️" : Aapp::Translate("Set as Default"),
                         [this] { toggleDefault(); }};
    }
    setSoftKeys(activation, asDefault, {Aapp::Translate("Done"), [this] { Cleanup(); }});
    update();
}

void DispModeViewer::page(int step)
{
    // The order of min and max matters for an empty list: min gives -1 and max lifts it to 0,
    // whereas std::clamp requires its upper bound not to lie below the lower.
    current = std::max(std::min(current + step, int(ordered_modes.size()) - 1), 0);
    refresh();
}

void DispModeViewer::toggleActivation()
{
    // The check belongs here as well as in the soft key, since the Select key and a tap on the
    // picture come straight to this method.
    if (!ordered_modes.empty() && !ordered_modes[current].required)
        ordered_modes[current].setOff(!ordered_modes[current].isOff());
    refresh();
}

void DispModeViewer::toggleDefault()
{
    // Needs a non-empty list, which holds because refresh() offers this key just when there is
    // more than one mode. Taking the default away stores no mode at all, and setting it replaces
    // the former one, as the technique holds a single value.
    ordered_modes[current].setDefault(!ordered_modes[current].isDefault());
    refresh();
}

void DispModeViewer::onEnd()
{
    ECController::me().State().setHelpText(prior_help_text);
}
