#pragma once

#include "Tarvik/Widgets/Screen/Screen.h"

/// A few numbers side by side, each turned by its arrows or by Up and Down. Left and Right go from one to the next and
/// out at the ends; Select closes.
class DialPicker final : public Screen {
public:
    struct Dial {
        std::function<QString()> text;
        std::function<void(int steps)> turn;
    };

    DialPicker(const QString& title, std::vector<Dial> dials);

private:
    class Face;

    void turn(int steps);
    void moveBy(int direction);
    void onUp() override { turn(1); }
    void onDown() override { turn(-1); }
    void onLeft() override { moveBy(-1); }
    void onRight() override { moveBy(1); }
    void onSelect() override { Cleanup(); }

    const std::vector<Dial> dials;
    int current = 0;
};
