#pragma once

#include "Platform/Clock.h"
#include "Platform/Hardware.h"
#include "Platform/UnitFile.h"

#include <QSocketNotifier>

#include <map>
#include <memory>

struct gpiod_chip;
struct gpiod_line;

namespace Platform {

/// The lines that "unit.ini" names, on one GPIO chip. A pin without a line is never asserted.
/// A line that cannot be read keeps its last known level and is read again a little later; until its first reading
/// it has no level. So has a line that cannot be watched yet, which is asked for again.
class GpioPins final : public Pins {
public:
    GpioPins(const UnitFile& settings, Clock& clock);

    [[nodiscard]] bool isAvailable() const override { return !inputs.empty() || !unopened.empty(); }
    [[nodiscard]] bool isKnown(Pin pin) const override
    {
        return !unopened.contains(pin) && (!inputs.contains(pin) || inputs.at(pin).known);
    }
    [[nodiscard]] bool isAsserted(Pin pin) const override { return inputs.contains(pin) && inputs.at(pin).asserted; }

private:
    struct Input {
        gpiod_line* line = nullptr;
        unsigned offset = 0;
        bool known = false;
        bool asserted = false;
        bool unreadable = false;
        std::unique_ptr<QSocketNotifier> edges;
    };

    void open(Pin pin, unsigned offset);
    void takeEdge(Pin pin);
    void readLevel(Pin pin);
    void cannotRead(Input& input, const QString& what);
    void readAgain();

    std::unique_ptr<gpiod_chip, void (*)(gpiod_chip*)> chip;
    std::map<Pin, Input> inputs;
    /// The offsets of the lines that could not be requested.
    std::map<Pin, unsigned> unopened;
    Timer rereading;
};

} // namespace Platform
