#pragma once

#include "Platform/Clock.h"
#include "Platform/Hardware.h"

namespace Platform {

/// A display whose backlight dims, and later goes dark, while nobody touches the screen or a key.
class IdleDimmer final : public QObject, public Display {
public:
    IdleDimmer(Display& panel, Clock& clock);

    /// Both count from the last input; 0 or less is never.
    void setTimeouts(std::chrono::seconds toDim, std::chrono::seconds toDark);

    bool setBrightness(double level) override;
    [[nodiscard]] bool setOrientation(int degrees) override { return panel.setOrientation(degrees); }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    void wake();
    void shade(double share);
    bool apply();

    Display& panel;
    std::optional<double> brightness; ///< None until it has been set.
    double shading = 1;
    /// The panel shows `brightness` shaded as it should. A write that failed is tried again at the next wake.
    bool applied = false;
    std::chrono::seconds dimAfter{};
    std::chrono::seconds darkAfter{};
    Timer dim;
    Timer dark;
};

} // namespace Platform
