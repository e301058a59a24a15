/*
 * Shows a settings menu and, if asked for, a bar painted with the palette that the technique's
 * settings produce. Keys are passed on to the menu, while the bar reads the technique at each
 * paint and asks the view whether a palette builder is open. zoneOf() serves both the painting of
 * the active zone and the reading of taps, so the marked zone and the tapped zone agree. A change
 * of the technique rebuilds the controller's colour maps and repaints the view.
 */
#include "Tarvik/Editors/Views/CscanConfigView.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/Widgets/Look/Paint.h"

#include <QBoxLayout>
#include <QMouseEvent>

using Zone = CustomPalette::Zone;

namespace {

constexpr double fullScale = 5;
constexpr int panelWidth = 84;
constexpr int barWidth = 48;

} // namespace

class CscanConfigView::Spectrum final : public QWidget {
public:
    explicit Spectrum(const CscanConfigView& view) : view(view) { setFixedWidth(panelWidth); }

private:
    [[nodiscard]] QRect bar() const
    {
        return {width() - barWidth - Theme::gap, Theme::gap, barWidth, height() - 2 * Theme::gap};
    }
    // Runs linearly from +5 at the top pixel to -5 at the bottom one. One is taken off the height
    // because the last pixel lies at height - 1: in a bar 101 pixels high, the pixel 50 below the
    // top gives 0.
    [[nodiscard]] double divisionsAt(int y) const
    {
        return fullScale * (1 - 2.0 * (y - bar().top()) / (bar().height() - 1));
    }

    /// The bracket beside the bar comes in to it at each threshold.
    [[nodiscard]] double bracketAt(double divisions) const
    {
        const double outer = technique.CscanShadeF1();
        const double inner = technique.CscanShadeF2();
        const double away = std::min(std::abs(outer - std::abs(divisions)), std::abs(inner - std::abs(divisions)));
        // The greatest distance from a threshold that a point on the bar can have: at zero, at
        // full scale or midway between the two. With thresholds 3 and 1 it is max(2, 4, 2) / 2 =
        // 2.
        const double reach = std::max({2 * inner, 2 * (fullScale - outer), outer - inner}) / 2;
        // At a threshold the power is 1 and the bracket stands 5 pixels from the bar; at the full
        // reach it is 0 and the bracket stands 17 away. The tenth power keeps it far out until
        // close to a threshold: at half the reach it is about 0.001.
        return bar().left() - 5 - 12 * (1 - std::pow((reach - away) / reach, 10));
    }

    [[nodiscard]] QColor bracketColor(double divisions, std::optional<Zone> active) const
    {
        const Theme::Colors& colors = Theme::colors();
        const bool negative = divisions < 0;
        if (!active)
            return negative && technique.CscanColorMode() == ColorMode::PositiveOnly ? Qt::transparent
                                                                                     : colors.SettingsFontColor;
        // Tested before the sign, so that the active zone keeps its highlight on the negative half
        // too.
        if (zoneOf(divisions, technique) == active)
            return colors.FaultBorderColor;
        return negative && technique.CscanColorMode() != ColorMode::Normal ? Qt::darkRed
                                                                           : colors.EditSettingsItemFrameColor;
    }

    void paintEvent(QPaintEvent*) override
    {
        CscanPalette palette;
        palette.CreateFor(technique);
        const std::optional<Zone> active =
            view.paletteBuilder() ? view.paletteBuilder()->ActivePaletteZone() : std::nullopt;
        // With positive-only colours, the whole lower half is painted in the colour of zero.
        const double floor = technique.CscanColorMode() == ColorMode::PositiveOnly ? 0 : -fullScale;

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int y = bar().top(); y <= bar().bottom(); ++y) {
            const double divisions = divisionsAt(y);
            // The division by 10 turns the bar's range of +5 to -5 into +0.5 to -0.5 for the
            // palette.
            const Rgb color = palette.GetColor(float(std::max(divisions, floor) / 10),
                                               technique.CscanSmoothMode() == SmoothMode::Continuous);
            painter.fillRect(bar().left(), y, barWidth, 1, QColor(color.argb()));
            painter.setPen(QPen(bracketColor(divisions, active), 2));
            // Each piece ends where the next row's piece starts, which joins them into one curve.
            painter.drawLine(QPointF(bracketAt(divisions), y), QPointF(bracketAt(divisionsAt(y + 1)), y + 1));
            if (y == bar().top() || y == bar().center().y() || y == bar().bottom())
                painter.drawLine(QPointF(bracketAt(divisions), y), QPointF(bar().left() - 1, y));
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        TechSettingsControl* const builder = view.paletteBuilder();
        // The tap is read with the same zoneOf() as the highlight. Menu items count down from
        // PosOuterEnd, which is item 0, so the builder's menu must keep the order of the
        // enumeration. A tap on the zone already open does nothing.
        const Zone zone = zoneOf(divisionsAt(event->pos().y()), technique);
        if (builder && builder->ActivePaletteZone() != zone)
            builder->openMenuItem(static_cast<int>(Zone::PosOuterEnd) - static_cast<int>(zone));
    }

    const CscanConfigView& view;
    const TarvoTechnique& technique = ECController::me().Technique();
};

CscanConfigView::CscanConfigView(const SettingScreen::Describer& rows, bool withSpectrum)
    : menu(new SettingScreen(rows))
{
    auto* const side = new QHBoxLayout;
    side->setSpacing(0);
    side->addWidget(menu, 1);
    if (withSpectrum)
        side->addWidget(new Spectrum(*this));
    // The menu's own size hint is ignored, so it takes the room that the layout leaves it.
    menu->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    body().setContentsMargins({});
    body().addLayout(side);

    ECController& controller = ECController::me();
    connect(menu, &Screen::Done, this, &Screen::Cleanup);
    connect(menu, &SettingScreen::changed, this, qOverload<>(&QWidget::update));
    connect(&controller.Technique(), &TarvoTechnique::propertyChanged, this, [this, &controller] {
        controller.InitColorMaps();
        update();
    });
}

Zone CscanConfigView::zoneOf(double divisions, const TarvoTechnique& technique)
{
    const double outer = technique.CscanShadeF1();
    const double inner = technique.CscanShadeF2();
    // The limits are the two thresholds and points halfway before, between and beyond them. With
    // thresholds 3 and 1 they are 0.5, 1, 2, 3 and 4: 2.5 exceeds three of them and gives Mid + 3,
    // and -2.5 gives Mid - 3. A value exactly on a limit stays in the zone nearer the middle. The
    // enumeration must have five consecutive zones on either side of Mid.
    const std::array limits{inner / 2, inner, (outer + inner) / 2, outer, (fullScale + outer) / 2};
    const int fromMiddle =
        int(std::ranges::count_if(limits, [&](double limit) { return std::abs(divisions) > limit; }));
    return static_cast<Zone>(static_cast<int>(Zone::Mid) + (divisions < 0 ? -fromMiddle : fromMiddle));
}

TechSettingsControl* CscanConfigView::paletteBuilder() const
{
    // Follows the chain of nested editors down from the menu. A child that is not a
    // TechSettingsControl casts to null and ends the search with null.
    auto* editor = qobject_cast<TechSettingsControl*>(menu->SpecificContent());
    while (editor && editor->type() != TechSettingsControlType::PaletteBuilder)
        editor = qobject_cast<TechSettingsControl*>(editor->SpecificContent());
    return editor;
}
