/*
 * Turns presses and releases of the instrument's keys into actions on the state, using the layout
 * applied last. One key at a time is tracked in `down`: a press acts at once or waits for the
 * release, and starts the hold timer, which hands over to the repeat timer. Repeats enlarge the
 * step amounts and run the arrows again, or trigger what holding a run/stop key or the clear key
 * means. Letting go stops both timers and resets the amounts.
 */
#include "CoreTarvik/State/Keys/KeyInput.h"

#include "CoreTarvik/Data/ECData.h"
#include "CoreTarvik/Model/DisplayOptions.h"
#include "CoreTarvik/State/AppState.h"

using namespace std::chrono_literals;

namespace {

constexpr auto holdDelay = 400ms;
constexpr auto repeatInterval = 20ms;
/// Longer than a frame's work. A repeat that comes later than this found the interface busy, and the key's release may
/// still be waiting behind it.
constexpr auto busyMargin = 100ms;
/// Lets the key be drawn released before the picture is taken.
constexpr auto screenshotDelay = 10ms;
/// A held key's first step crosses the data in this many repeats.
constexpr int repeatsAcrossData = 200;
constexpr int largestCursorStep = 1'000'000;

bool isRunStopKey(ButtonType key)
{
    return key == ButtonType::LeftHold || key == ButtonType::RightHold;
}

} // namespace

KeyInput::KeyInput(AppState& state, SoftKeys& softKeys, Platform::Clock& clock)
    : state(state), softKeys(softKeys), clock(clock), holdTimer(clock, holdDelay, Platform::Timer::Mode::SingleShot),
      repeatTimer(clock, repeatInterval)
{
    connect(&holdTimer, &Platform::Timer::timeout, this, &KeyInput::beginRepeating);
    connect(&repeatTimer, &Platform::Timer::timeout, this, &KeyInput::repeat);
}

void KeyInput::apply(const KeyLayout& layout)
{
    assign(ButtonType::Btn1, layout.btn1);
    assign(ButtonType::Btn2, layout.btn2);
    assign(ButtonType::Btn3, layout.btn3);
    navigation = layout.navigation;
    softKeys.setHelpText(navigation.help);
}

void KeyInput::assign(ButtonType key, const SoftKeyEntry& entry)
{
    // Clear waits for the release because holding its key means something else, and only the
    // release tells a tap from a hold.
    SoftKeys::Binding binding{.text = entry.text, .actsOnRelease = entry.action == &AppState::clearAction};
    if (entry.action) {
        // The actions are captured by value, so the handler does not depend on the layout entry
        // after this call.
        binding.handler = [this, action = entry.action, then = entry.then] {
            std::invoke(action, state);
            if (then)
                std::invoke(then, state);
        };
    }
    softKeys.assign(key, std::move(binding));
    softKeys.setFlags(key, entry.look.decided, entry.look.value);
}

void KeyInput::press(ButtonType key)
{
    // While one key is down, presses of others are ignored, and so are their releases, since
    // `release` compares with `down`.
    if (down)
        return;
    cancelHolding();
    if ((isSoftKey(key) || isRunStopKey(key)) && state.ShowingFilenameSetter())
        return;
    // Returns before `down` is set, so while video plays a run/stop key acts once as Select, with
    // no repeat, no screenshot and no tap on release.
    if (isRunStopKey(key) && state.playsVideo())
        return navigate(ButtonType::Select);

    down = key;
    if (isSoftKey(key)) {
        softKeys.setFlags(key, BtnState::Down, BtnState::Down);
        if (!softKeys.binding(key).actsOnRelease)
            runSoftKey(key);
    } else if (!isRunStopKey(key)) {
        navigate(key);
    }
    // The action that just ran may have led to the key being let go, in which case no hold may
    // start.
    if (down == key)
        holdTimer.start();
}

void KeyInput::release(ButtonType key)
{
    if (down != key)
        return;
    // Comes before the action, so that the key is already up and the amounts are back to 1 when
    // the handler runs.
    letGo();
    // Reads and clears the mark in one step, so `disarm` swallows one release and the next press
    // works normally.
    if (std::exchange(disarmed, false))
        return;
    if (isSoftKey(key) && softKeys.binding(key).actsOnRelease)
        runSoftKey(key);
    else if (isRunStopKey(key))
        state.runStopTapped(key);
}

void KeyInput::scannerPressed(ScannerButton button)
{
    if (down || state.ShowingFilenameSetter())
        return;
    if (button == ScannerButton::Start)
        state.scannerStartPressed();
    else
        state.scannerBalancePressed();
}

void KeyInput::cancelHolding()
{
    holdTimer.stop();
    repeatTimer.stop();
    held = false;
    cursorAmount = 1;
    otherAmount = 1;
}

void KeyInput::disarm()
{
    cancelHolding();
    // Without a key down there is no release to swallow, and a mark left set would cost the next
    // key its action.
    disarmed = down.has_value();
}

void KeyInput::letGo()
{
    const ButtonType key = *std::exchange(down, std::nullopt);
    cancelHolding();
    if (isSoftKey(key))
        softKeys.setFlags(key, BtnState::Down, {});
}

void KeyInput::runSoftKey(ButtonType key)
{
    // A copy, because the handler may well give its own key another meaning.
    if (const SoftKeys::Handler handler = softKeys.binding(key).handler)
        handler();
}

void KeyInput::navigate(ButtonType key)
{
    // An open filename setter or popup takes the arrows and Select away from the current layout.
    const bool rerouted = state.ShowingFilenameSetter() || softKeys.inPopupMode();
    if (const KeyAction action = (rerouted ? standaloneNavigation() : navigation).actionOf(key))
        std::invoke(action, state);
}

void KeyInput::beginRepeating()
{
    const int slices = state.Options().Zoomed() ? state.Data().cursor().LissSlices() : state.Data().AvailableSlices();
    // With 10,000 slices the amount starts at 50, and the first repeat raises it by a tenth to 55,
    // or by a twentieth to 52 when zoomed. Fewer than 200 slices would divide to 0, so the minimum
    // is 1.
    cursorAmount = std::max(1, slices / repeatsAcrossData);
    lastTick = clock.now();
    repeatTimer.start();
}

void KeyInput::repeat()
{
    // A key tapped while the interface was busy is only seen released once the interface is free again, so a repeat
    // counts only when it comes on time.
    const Platform::Uptime now = clock.now();
    // The limit is 120 ms. A late tick is dropped but still becomes the new reference, so the next
    // one is judged by its own delay.
    if (now - std::exchange(lastTick, now) > repeatInterval + busyMargin)
        return;

    held = true;
    const int growth = std::max(1, cursorAmount / (state.Options().Zoomed() ? 20 : 10));
    // The growth is proportional and would compound without end; the cap keeps the int from
    // overflowing.
    cursorAmount = std::min(cursorAmount + growth, largestCursorStep);
    ++otherAmount;

    // There is a key to read because `letGo`, which empties `down`, also stops this timer.
    const ButtonType key = *down;
    if (isRunStopKey(key)) {
        // Letting go first ends the repeats, so one hold takes one picture, and the real release
        // later no longer counts as a run/stop tap.
        letGo();
        clock.after(screenshotDelay, this, [this] { emit state.takeScreenshot(); });
    } else if (!isSoftKey(key)) {
        navigate(key);
    } else if (softKeys.binding(key).actsOnRelease) {
        // Also drops the pending release, so holding this key opens the persistence setter without
        // clearing.
        letGo();
        emit state.adjustLissPersistenceAction();
    }
}
