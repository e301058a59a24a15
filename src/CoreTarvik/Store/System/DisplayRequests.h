#pragma once

#include "Platform/Hardware.h"

#include <set>

/// Keeps the display on for as long as there is any reason to.
class DisplayRequests {
public:
    enum class Reason { ServingFiles, Casting };

    explicit DisplayRequests(Platform::Power& power) : power(power) {}
    ~DisplayRequests();
    Q_DISABLE_COPY_MOVE(DisplayRequests)

    void set(Reason reason, bool active);

private:
    Platform::Power& power;
    std::set<Reason> reasons;
};
