#include "Utilities/Popup/Prompt.h"

#include "Base/Log.h"

namespace Utilities {
namespace {
constexpr Base::Logger Log{"Prompt"};
}

QCoro::Task<int> Prompt::ask(PopupSettings popup) const
{
    const PopupHandler show = popupHandler;
    if (!show) {
        Log.error("You need to set the popup handler");
        co_return 0;
    }
    co_return co_await show(popup);
}

} // namespace Utilities
