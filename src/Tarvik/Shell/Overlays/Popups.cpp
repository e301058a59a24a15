/*
 * Shows one popup at a time and answers its caller through a coroutine. The state reaches
 * ShowPopup() through a handler set for as long as this object lives; the coroutine then waits
 * until the popup is done and a short timer has run out. A refused popup answers 0 at once.
 */
#include "Tarvik/Shell/Overlays/Popups.h"

#include "Base/Log.h"
#include "CoreTarvik/State/AppState.h"
#include "Tarvik/Widgets/Screen/PopupControl.h"

#include <QCoroSignal>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"MainPage"};

/// The popup leaves the screen before whoever asked goes on, perhaps with something slow.
constexpr auto timeToVanish = 25ms;

} // namespace

Popups::Popups(AppState& state, QWidget* parent) : ScreenFrame(parent), state(state)
{
    state.setPopupHandler([this](PopupSettings settings) { return ShowPopup(std::move(settings)); });
}

Popups::~Popups()
{
    // The handler captures this object, so it must not outlive it.
    state.setPopupHandler({});
}

QCoro::Task<int> Popups::ShowPopup(PopupSettings settings)
{
    if (!accepts(settings))
        co_return 0;

    state.TogglePopupMode(true);
    // Copied first, because the settings move into the popup on the next line.
    const std::stop_token withdrawal = settings.Withdrawal;
    auto* const popup = new PopupControl(std::move(settings));
    hold(popup);

    int chosen = 0;
    Platform::Timer vanished(ScreenContext::current().clock, timeToVanish, Platform::Timer::Mode::SingleShot);
    // The handler refers to the coroutine's locals, which live on while it waits. The choice is
    // read before DoneWithPopup() clears the popup away.
    connect(popup, &Screen::Done, this, [&] {
        chosen = popup->SelectedButton();
        DoneWithPopup();
        vanished.start();
    });
    // The popup goes as Left takes it; after the operator's choice there is nothing left to withdraw.
    const std::stop_callback withdraw(withdrawal, [shown = QPointer(popup)] {
        if (shown && !shown->hasEnded())
            shown->Cleanup();
    });
    co_await qCoro(&vanished, &Platform::Timer::timeout);
    co_return chosen;
}

void Popups::DoneWithPopup()
{
    state.TogglePopupMode(false);
    clear();
}

bool Popups::accepts(const PopupSettings& settings) const
{
    // These two refusals leave no log line, unlike a nested or invalid popup.
    if (state.IsAcquiring() || settings.Withdrawal.stop_requested())
        return false;
    if (screen())
        Log.error("Nested popups not supported - {0}", settings.Message);
    else if (!settings.IsValid())
        Log.because(settings.Message).error("Do it right!");
    return !screen() && settings.IsValid();
}
