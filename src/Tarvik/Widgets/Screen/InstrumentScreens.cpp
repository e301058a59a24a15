#include "Tarvik/Widgets/Screen/InstrumentScreens.h"

#include "CoreTarvik/Control/ECController.h"
#include "Platform/Unit.h"
#include "Tarvik/Widgets/Look/Theme.h"

InstrumentScreens::InstrumentScreens(ECController& controller)
    : ScreenContext(controller.Unit().clock(), controller.State().Keys(),
                    [&state = controller.State()] { return state.other_scroll_amt(); })
{
    const DisplayOptions& options = controller.Options();
    const auto selectTheme = [&options] {
        Theme::select(options.ColorPalette() == ColorPalette::HighContrast ? Theme::Kind::Light : Theme::Kind::Dark);
    };
    selectTheme();
    connect(&options, &DisplayOptions::changed, this, selectTheme);
    connect(&controller, &ECController::mainPageInitializeColorPalettes, this, selectTheme);
    connect(&options, &DisplayOptions::languageChanged, this, &ScreenContext::textsChanged);
    connect(&options, &DisplayOptions::unitsChanged, this, &ScreenContext::textsChanged);
}
