#pragma once

#include "Tarvik/Widgets/Screen/ScreenContext.h"

class ECController;

/// The screen context of a whole instrument. It keeps the theme and the texts in step with the display options.
class InstrumentScreens final : public ScreenContext {
public:
    explicit InstrumentScreens(ECController& controller);
};
