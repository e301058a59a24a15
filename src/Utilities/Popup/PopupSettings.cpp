#include "Utilities/Popup/PopupSettings.h"

#include <array>

namespace Utilities {

bool PopupSettings::IsValid() const
{
    const std::array shown{!Btn1Text.isEmpty(), !Btn2Text.isEmpty(), !Btn3Text.isEmpty()};
    const bool defaultIsShown = Default >= 0 && Default < std::ssize(shown) && shown[Default];
    const bool handlersAreReachable =
        (shown[0] || !Btn1Handler) && (shown[1] || !Btn2Handler) && (shown[2] || !Btn3Handler);
    return defaultIsShown && !Message.isEmpty() && handlersAreReachable;
}

} // namespace Utilities
