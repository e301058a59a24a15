#pragma once

#include "Tarvik/Shell/Overlays/ScreenFrame.h"
#include "Utilities/Popup/PopupSettings.h"

class AppState;

/// Shows the instrument's popups, one at a time.
class Popups : public ScreenFrame {
    Q_OBJECT

public:
    Popups(AppState& state, QWidget* parent);
    ~Popups() override;

    /// The chosen button, from 1 to 3. It is 0 for no choice, for a popup withdrawn before it is answered, and for one
    /// that is refused: during acquisition, over another popup, already withdrawn, or with invalid settings.
    QCoro::Task<int> ShowPopup(PopupSettings settings);

private:
    [[nodiscard]] bool accepts(const PopupSettings& settings) const;
    void DoneWithPopup();

    AppState& state;
};
