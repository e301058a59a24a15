#pragma once

#include "Tarvik/Tools/ToolsScreens.h"
#include "Tarvik/Widgets/Screen/Row.h"

class AppState;

/// A row of the tools panel. Without a kind it is a heading.
struct ToolsRow {
    Row row;
    std::optional<ToolsSettingsControlType> kind;
};

/// The tools and preferences that apply to the live technique's probe, each with its present value.
[[nodiscard]] std::vector<ToolsRow> toolsRowsFor(const AppState& state);
