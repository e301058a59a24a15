#pragma once

#include "Tarvik/Tools/Common/ToolsScreen.h"

struct CastingDisplay;

/// Starts and stops casting the screen to the receivers in range. Casting goes on after the screen has closed.
class MiraControl final : public ToolsScreen {
public:
    MiraControl();

    void refresh() override;

private:
    [[nodiscard]] Row rowFor(const std::shared_ptr<CastingDisplay>& receiver);
};
