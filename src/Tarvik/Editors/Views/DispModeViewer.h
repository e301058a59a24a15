#pragma once

#include "Tarvik/Widgets/Screen/Screen.h"

#include <filesystem>

/// Pages through pictures of the display modes that suit the technique, to switch them on and off and to pick the
/// default.
class DispModeViewer : public Screen {
    Q_OBJECT

public:
    explicit DispModeViewer(bool forReview);

    void refresh() override;

private:
    /// An acquisition or a review mode, as the technique has it.
    struct Mode {
        std::filesystem::path picture;
        bool required;
        std::function<bool()> isOff;
        std::function<void(bool)> setOff;
        std::function<bool()> isDefault;
        std::function<void(bool)> setDefault;
    };
    class Picture;

    template <class Kind>
    void listModes(const std::vector<Kind>& valid, const auto& rules);
    void page(int step);
    void toggleActivation();
    void toggleDefault();

    void onUp() override { page(-1); }
    void onLeft() override { page(-1); }
    void onDown() override { page(1); }
    void onRight() override { page(1); }
    void onSelect() override { toggleActivation(); }
    void onEnd() override;

    const bool ForReview;
    const QString prior_help_text;
    std::vector<Mode> ordered_modes;
    int current = 0;
};
