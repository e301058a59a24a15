#include "Tarvik/Widgets/Screen/ScreenContext.h"

namespace {

constinit ScreenContext* existing = nullptr;

} // namespace

ScreenContext::ScreenContext(Platform::Clock& clock, SoftKeys& softKeys, std::function<int()> heldKeyRepeats)
    : clock(clock), softKeys(softKeys), heldKeyRepeats(std::move(heldKeyRepeats))
{
    existing = this;
}

ScreenContext::~ScreenContext()
{
    existing = nullptr;
}

ScreenContext& ScreenContext::current()
{
    Q_ASSERT(existing);
    return *existing;
}
