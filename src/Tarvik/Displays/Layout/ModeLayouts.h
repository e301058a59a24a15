#pragma once

#include "Tarvik/Displays/Layout/DisplayLayout.h"

class AppState;

/// The arrangement that the display mode, the running wizard or tool, and an open setter call for.
[[nodiscard]] DisplayLayout layoutFor(const AppState& state, bool withSetter);
