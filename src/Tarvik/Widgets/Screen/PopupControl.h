#pragma once

#include "Tarvik/Widgets/Screen/ListScreen.h"
#include "Utilities/Popup/PopupSettings.h"

/// A message with up to three buttons, which are also the three soft keys. Left closes it without a choice.
class PopupControl : public ListScreen {
    Q_OBJECT

public:
    /// The settings must be valid.
    explicit PopupControl(PopupSettings settings, QWidget* parent = nullptr);

    [[nodiscard]] const PopupSettings& Settings() const { return settings; }
    /// From 1 to 3; 0 while none has been chosen.
    [[nodiscard]] int SelectedButton() const { return selected; }

private:
    void choose(int button, const std::function<void()>& handler);

    PopupSettings settings;
    int selected = 0;
};
