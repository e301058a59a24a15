/*
 * Keeps the triggers in a ring sorted by slice number and works out the offset triggers from
 * neighbouring pairs on request, so a new percentage also moves those of past revolutions. Both
 * lookups are binary searches. Slices must therefore be added and expired in rising order.
 */
#include "CoreTarvik/Data/Info/RevolutionMarks.h"

#include "Base/Rounding.h"

namespace {

/// The number of leading indices below `count` for which `holds` is true; it must be false for all later ones.
int countLeading(int count, const auto& holds)
{
    int low = 0;
    while (low < count) {
        const int middle = low + (count - low) / 2;
        if (holds(middle))
            low = middle + 1;
        else
            count = middle;
    }
    return low;
}

} // namespace

void RevolutionMarks::resize(int slices)
{
    triggers = std::vector<Slice>(slices);
    clear();
}

void RevolutionMarks::clear()
{
    added = 0;
    held = 0;
    lastExpired = -1;
}

void RevolutionMarks::expire(Slice slice)
{
    if (held == 0 || trigger(0) != slice)
        return;
    // Kept so that `triggerUpTo` can still place slices whose revolution began before the buffer's
    // oldest slice.
    lastExpired = slice;
    --held;
}

bool RevolutionMarks::add(Slice slice)
{
    triggers[added++ % triggers.size()] = slice;
    return ++held > 1;
}

RevolutionMarks::Slice RevolutionMarks::at(int index) const
{
    const Slice end = trigger(index + 1);
    // With triggers at 100 and 300 and 25 percent, this is 300 - 50 = 250.
    return end - Base::roundTo((end - trigger(index)) * percent / 100.0);
}

int RevolutionMarks::countUpTo(Slice slice) const
{
    return countLeading(count(), [&](int index) { return at(index) <= slice; });
}

RevolutionMarks::Slice RevolutionMarks::triggerUpTo(Slice slice) const
{
    const int passed = countLeading(held, [&](int index) { return trigger(index) <= slice; });
    return passed > 0 ? trigger(passed - 1) : lastExpired;
}

RevolutionMarks::Slice RevolutionMarks::trigger(int index) const
{
    return triggers[(added - held + index) % triggers.size()];
}
