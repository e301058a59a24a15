#include "Tarvik/Widgets/Look/Theme.h"

#include <QApplication>
#include <QWidget>

namespace Theme {
namespace {

consteval QColor rgb(unsigned code)
{
    return {int(code >> 16), int(code >> 8 & 0xFF), int(code & 0xFF)};
}

constexpr Colors dark{
    .PageBackgroundColor = rgb(0x0E1116),
    .SettingsBackgroundColor = rgb(0x1A2029),
    .EditSettingsItemFrameColor = rgb(0x2C3542),
    .SettingsFontColor = rgb(0xEEF2F7),
    .SecondaryFontColor = rgb(0x9AA7B8),
    .SelectedSettingFrameColor = rgb(0x4DB2FF),
    .SelectedSettingBackgroundColor = rgb(0x14324D),
    .EntryBackgroundColor = rgb(0x000000),
    .ButtonDownTextColor = rgb(0x06121D),
    .FaultBorderColor = rgb(0xFFB020),
    .FaultBackgroundColor = rgb(0x2B2108),
    .FaultTextColor = rgb(0xFFFFFF),
    .GoodColor = rgb(0x5BD67D),
    .BadColor = rgb(0xFF6B6B),
};

constexpr Colors light{
    .PageBackgroundColor = rgb(0xFFFFFF),
    .SettingsBackgroundColor = rgb(0xF1F3F6),
    .EditSettingsItemFrameColor = rgb(0x8A94A3),
    .SettingsFontColor = rgb(0x000000),
    .SecondaryFontColor = rgb(0x3D4654),
    .SelectedSettingFrameColor = rgb(0x0050B3),
    .SelectedSettingBackgroundColor = rgb(0xD6E8FF),
    .EntryBackgroundColor = rgb(0xFFFFFF),
    .ButtonDownTextColor = rgb(0xFFFFFF),
    .FaultBorderColor = rgb(0xA15C00),
    .FaultBackgroundColor = rgb(0xFFF4D6),
    .FaultTextColor = rgb(0x000000),
    .GoodColor = rgb(0x0B7A2F),
    .BadColor = rgb(0xC01818),
};

constinit const Colors* selected = &dark;

} // namespace

const Colors& colors()
{
    return *selected;
}

void select(Kind kind)
{
    const Colors* const wanted = kind == Kind::Light ? &light : &dark;
    if (std::exchange(selected, wanted) == wanted)
        return;
    for (QWidget* widget : QApplication::allWidgets())
        widget->update();
}

QFont Type::font() const
{
    QFont font(QStringList{"Inter", "DejaVu Sans", "Noto Sans CJK SC"});
    font.setPixelSize(size);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

} // namespace Theme
