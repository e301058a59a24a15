#include "CoreTarvik/Store/System/DisplayRequests.h"

DisplayRequests::~DisplayRequests()
{
    if (!reasons.empty())
        power.keepDisplayOn(false);
}

void DisplayRequests::set(Reason reason, bool active)
{
    const bool wasFree = reasons.empty();
    if (active)
        reasons.insert(reason);
    else
        reasons.erase(reason);
    if (reasons.empty() != wasFree)
        power.keepDisplayOn(wasFree);
}
