#pragma once

#include <QString>

#include <functional>
#include <stop_token>

namespace Utilities {

/// A message with up to three buttons, one for each soft key. A button without a text is not shown.
struct PopupSettings {
    QString Message = "Hola!";
    QString Btn1Text;
    std::function<void()> Btn1Handler;
    QString Btn2Text;
    std::function<void()> Btn2Handler;
    QString Btn3Text;
    std::function<void()> Btn3Handler;
    int Default = 0; ///< The button that is highlighted at first, from 0.
    /// A stop request takes the popup away unanswered, as Left does: it answers 0 and runs no handler. For a question
    /// that something outside the operator's hands can make pointless, such as a drive that goes.
    std::stop_token Withdrawal;

    /// There is a message, the default button is shown, and so is every button that has a handler.
    [[nodiscard]] bool IsValid() const;
};

} // namespace Utilities

using Utilities::PopupSettings;
