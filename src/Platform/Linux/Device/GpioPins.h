#pragma once

#include "Platform/Hardware.h"
#include "Platform/UnitFile.h"

#include <QSocketNotifier>

#include <map>
#include <memory>

struct gpiod_chip;
struct gpiod_line;

namespace Platform {

/// The lines that "unit.ini" names, on one GPIO chip. A pin without a line is never asserted.
class GpioPins final : public Pins {
public:
    explicit GpioPins(const UnitFile& settings);

    [[nodiscard]] bool isAvailable() const override { return !inputs.empty(); }
    [[nodiscard]] bool isAsserted(Pin pin) const override { return inputs.contains(pin) && inputs.at(pin).asserted; }

private:
    struct Input {
        gpiod_line* line = nullptr;
        bool asserted = false;
        std::unique_ptr<QSocketNotifier> edges;
    };

    void open(Pin pin, unsigned offset);
    void takeEdge(Pin pin);

    std::unique_ptr<gpiod_chip, void (*)(gpiod_chip*)> chip;
    std::map<Pin, Input> inputs;
};

} // namespace Platform
