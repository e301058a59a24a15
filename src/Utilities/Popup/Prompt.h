#pragma once

#include "Utilities/Popup/PopupSettings.h"

#include <QCoroTask>

namespace Utilities {

/// Shows a popup, runs the chosen button's handler and answers with that button: 1 to 3, or 0 for no choice.
using PopupHandler = std::function<QCoro::Task<int>(PopupSettings)>;

/// The way in which code below the screen puts a question to the operator.
class Prompt {
public:
    void setPopupHandler(PopupHandler handler) { popupHandler = std::move(handler); }

    /// Without a handler the answer is 0, at once.
    QCoro::Task<int> ask(PopupSettings popup) const;

private:
    PopupHandler popupHandler;
};

} // namespace Utilities
