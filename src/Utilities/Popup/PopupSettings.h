#pragma once

#include <QString>

#include <functional>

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

    /// There is a message, the default button is shown, and so is every button that has a handler.
    [[nodiscard]] bool IsValid() const;
};

} // namespace Utilities

using Utilities::PopupSettings;
