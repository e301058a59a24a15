#pragma once

#include "Platform/Clock.h"
#include "Platform/Hardware.h"

namespace Platform {

/// A display whose backlight dims, and later goes dark, while nobody touches the screen or a key. A touch or a key that
/// lights a dark screen only lights it: nobody saw what it would have touched.
class IdleDimmer final : public QObject, public Display {
public:
    /// The power button wakes it too, so that what it brings up can be seen and answered.
    IdleDimmer(Display& panel, Clock& clock, const Pins& pins);

    /// Both count from the last input; 0 or less is never.
    void setTimeouts(std::chrono::seconds toDim, std::chrono::seconds toDark);

    bool setBrightness(double level) override;
    [[nodiscard]] bool setOrientation(int degrees) override { return panel.setOrientation(degrees); }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override;
    /// True when the event is part of a press that woke the screen from dark.
    bool swallows(QEvent& event);
    /// True when it was dark.
    bool wakeFromDark();
    void wake();
    void shade(double share);
    bool apply();

    Display& panel;
    std::optional<double> brightness; ///< None until it has been set.
    double shading = 1;
    /// The panel shows `brightness` shaded as it should. A write that failed is tried again at the next wake.
    bool applied = false;
    bool showsNothing = false; ///< As the panel was last set.
    // What is left of the presses that woke it: the pointer's, by touch or by its mouse, and the key's.
    bool touchDown = false;
    bool mouseDown = false;
    std::optional<int> keyDown;
    std::chrono::seconds dimAfter{};
    std::chrono::seconds darkAfter{};
    Timer dim;
    Timer dark;
};

} // namespace Platform
