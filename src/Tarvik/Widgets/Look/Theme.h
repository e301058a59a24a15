#pragma once

#include <QColor>
#include <QFont>

/// The colours, sizes and fonts of everything around the data displays, which keep a palette of their own.
/// Widgets ask for colours as they paint, so a change of theme shows at once.
namespace Theme {

struct Colors {
    QColor PageBackgroundColor;
    QColor SettingsBackgroundColor;
    QColor EditSettingsItemFrameColor;
    QColor SettingsFontColor;
    QColor SecondaryFontColor;
    QColor SelectedSettingFrameColor;
    QColor SelectedSettingBackgroundColor;
    QColor EntryBackgroundColor; ///< Behind a value that is being typed.
    QColor ButtonDownTextColor;
    QColor FaultBorderColor;
    QColor FaultBackgroundColor;
    QColor FaultTextColor;
    QColor GoodColor; ///< Connected, passed.
    QColor BadColor;  ///< Failed, locked on.

    QColor ButtonUpColor = SettingsBackgroundColor;
    QColor ButtonTextColor = SettingsFontColor;
    QColor ButtonDownColor = SelectedSettingFrameColor;
};

enum class Kind { Dark, Light };

[[nodiscard]] const Colors& colors();
/// Repaints whatever is open.
void select(Kind kind);

constexpr int cornerRadius = 6;
constexpr int smallGap = 4;
constexpr int gap = 8;
constexpr int textInset = 16; ///< From a row's edge to its text.
constexpr int touchHeight = 44;
constexpr int titleHeight = 48;
constexpr int MenuItemHeight = 52;
constexpr int SelectedMenuItemHeight = 60;
constexpr int choiceHeight = 65;
constexpr int selectedChoiceHeight = 75;

/// A size in pixels and a weight of Inter.
struct Type {
    int size;
    QFont::Weight weight = QFont::Normal;

    [[nodiscard]] QFont font() const;
    [[nodiscard]] constexpr Type bold() const { return {size, QFont::DemiBold}; }
    [[nodiscard]] constexpr Type sized(int pixels) const { return {pixels, weight}; }
};

constexpr Type entryType{28, QFont::Bold};
constexpr Type keyType{22, QFont::DemiBold};
constexpr Type titleType{20, QFont::DemiBold};
constexpr Type rowType{18};
constexpr Type valueType = rowType.bold();
constexpr Type softKeyType{16, QFont::DemiBold};
constexpr Type noteType{15};
constexpr Type helpType{13};
constexpr Type plotType{12};

} // namespace Theme
