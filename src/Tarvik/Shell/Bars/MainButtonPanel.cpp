/*
 * Draws a row of panel buttons and turns a release on one of them into a change of panel in the
 * shared `AppState`. Painting and hit-testing both ask `areaOf` for a button's place, so what is
 * drawn and what can be touched agree. No layout is stored: the places are worked out anew from
 * what `AppState` offers, and a change of the state or of the technique just asks for a repaint.
 */
#include "Tarvik/Shell/Bars/MainButtonPanel.h"

#include "CoreTarvik/State/AppState.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QMouseEvent>

namespace {

struct PanelButton {
    PanelFunction panel;
    const char* icon;
    const char* label;
};

constexpr PanelButton buttons[] = {
    {PanelFunction::Technique, "view_list", TR_KEY("Technique")},
    {PanelFunction::ProbeInfo, "cable", TR_KEY("Probe")},
    {PanelFunction::Calibration, "straighten", TR_KEY("Calibration")},
    {PanelFunction::Filters, "tune", TR_KEY("Filters")},
    {PanelFunction::Underlays, "layers", TR_KEY("Underlays")},
    {PanelFunction::Alarms, "notifications", TR_KEY("Alarms")},
    {PanelFunction::Display, "dashboard", TR_KEY("Display")},
    {PanelFunction::Tools, "build", TR_KEY("Tools")},
};

constexpr int iconHeight = 34;
constexpr Theme::Type labelType{11};

} // namespace

MainButtonPanel::MainButtonPanel(AppState& state, QWidget* parent) : QWidget(parent), state(state)
{
    connect(&state, &AppState::changed, this, qOverload<>(&QWidget::update));
    connect(&state.Technique(), &TarvoTechnique::propertyChanged, this, qOverload<>(&QWidget::update));
}

// The place follows the order of the `PanelFunction` values, not that of the table: `before`
// counts the offered panels with a lower value. The early return also keeps `offered` above zero
// for a panel of the table, since that panel then counts itself.
QRect MainButtonPanel::areaOf(PanelFunction panel) const
{
    if (!state.offersPanel(panel))
        return {};
    int before = 0;
    int offered = 0;
    for (const PanelButton& button : buttons) {
        if (state.offersPanel(button.panel)) {
            ++offered;
            before += button.panel < panel;
        }
    }
    // Multiplying before dividing spreads the rounding: 800 pixels among 7 buttons give edges at
    // 0, 114, 228, 342 and 457, so widths of 114 or 115 with no gap and nothing left over at the
    // end.
    const auto edge = [&](int index) { return Theme::smallGap + (width() - 2 * Theme::smallGap) * index / offered; };
    return {edge(before), Theme::smallGap, edge(before + 1) - edge(before), height() - Theme::smallGap - 2};
}

void MainButtonPanel::buttonClicked(PanelFunction panel)
{
    // A second click on the open technique panel leads to its list, except in review, where it
    // sets the same panel again.
    if (panel == PanelFunction::Technique && state.ActivePanel() == panel && !state.ReviewMode())
        state.setTechniqueState(TechFunction::AppList);
    else
        state.setActivePanel(panel);
}

void MainButtonPanel::paintEvent(QPaintEvent*)
{
    const Theme::Colors& colors = Theme::colors();
    QPainter painter(this);
    for (const PanelButton& button : buttons) {
        const QRect area = areaOf(button.panel);
        if (area.isEmpty())
            continue;
        const bool active = button.panel == state.ActivePanel();
        if (active)
            Paint::plate(painter, area, colors.SelectedSettingBackgroundColor, colors.SelectedSettingFrameColor);
        Paint::icon(painter, QRect(area.left(), area.top() + 2, area.width(), iconHeight), button.icon,
                    active ? colors.SelectedSettingFrameColor : colors.SecondaryFontColor);
        Paint::text(painter, area.adjusted(2, iconHeight, -2, -3), Aapp::Translate(button.label), labelType,
                    active ? colors.SettingsFontColor : colors.SecondaryFontColor, Paint::centre);
    }
}

void MainButtonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The button under the point of release counts, wherever the press was. A panel that is not
    // offered has an empty area, which contains no point.
    for (const PanelButton& button : buttons) {
        if (areaOf(button.panel).contains(event->pos()))
            return buttonClicked(button.panel);
    }
}
