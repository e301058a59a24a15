#include "CoreTarvik/Store/System/RadioService.h"

#include "Base/Log.h"
#include "Utilities/Text/Aapp.h"

#include <QPointer>

namespace {
constexpr Base::Logger Log{"RadioService"};
}

using Platform::RadioState;
using namespace std::chrono_literals;

RadioService::RadioService(Platform::Radio& radio, Platform::Clock& clock, Texts texts)
    : radio(radio), texts(texts), askAgain(clock, 5s, Platform::Timer::Mode::SingleShot)
{
    connect(&askAgain, &Platform::Timer::timeout, this, [this] {
        if (waitingSwitch)
            emit switchWaiting(*waitingSwitch);
        else if (state == RadioState::Error)
            readAgain();
    });
}

QString RadioService::status() const
{
    if (!state)
        return TR_KEY("Not initialized");
    switch (*state) {
    case RadioState::NotFound: return TR_KEY("Not found");
    case RadioState::Unknown: return TR_KEY("Status Unknown");
    case RadioState::On: return TR_KEY("Enabled");
    case RadioState::Off: return TR_KEY("Powered Off");
    case RadioState::Disabled: return TR_KEY("Disabled");
    case RadioState::Error: break;
    }
    return TR_KEY("Error");
}

bool RadioService::isUnusable() const
{
    return refused || (state != RadioState::On && state != RadioState::Off);
}

bool RadioService::isKnown() const
{
    return state && state != RadioState::Error && state != RadioState::Unknown && !waitingSwitch;
}

QCoro::Task<bool> RadioService::readRadio()
{
    const QPointer alive(this);
    const Platform::NewestAnswer::Ticket asked = reads.ask();
    const RadioState found = co_await radio.radioState();
    // A reading sent before the service went away, or came back, may be answered after one sent since.
    if (!alive || !reads.take(asked))
        co_return false;
    const bool wasInError = std::exchange(state, found) == RadioState::Error;
    refused = false;
    if (found == RadioState::Error) {
        // Once while it lasts: a service that stays away is read again every few seconds.
        if (!wasInError)
            Log.error(texts.errorInLog);
        // A waiting switch asks for the radio again by itself.
        if (!waitingSwitch)
            askAgain.start();
    }
    if (isKnown())
        wantedOn = isEnabled();
    emit changed();
    co_return true;
}

QCoro::Task<> RadioService::readAgain()
{
    const QPointer alive(this);
    const bool stands = co_await readRadio();
    if (alive && stands && state != RadioState::Error)
        emit answeredAgain();
}

QCoro::Task<bool> RadioService::change(bool enable)
{
    const QPointer alive(this);
    // The state last read is of no use once a switch has waited: the service may have carried it out meanwhile.
    const bool wasAnswered = state && state != RadioState::Error && !waitingSwitch;
    const RadioState before = co_await radio.radioState();
    if (!alive)
        co_return false;
    wantedOn = enable;
    if (before == RadioState::Error)
        co_return waitForService(enable);
    waitingSwitch.reset();
    askAgain.stop();
    if (before == RadioState::NotFound)
        co_return !wasAnswered;

    setInfo(enable ? Aapp::Translate("Enabling...") : Aapp::Translate(texts.switchingOff));
    if (!enable)
        prepareToSwitchOff();
    const bool needed = before != (enable ? RadioState::On : RadioState::Off);
    Platform::RadioSwitch outcome = Platform::RadioSwitch::Allowed;
    if (needed)
        outcome = co_await radio.switchRadio(enable);
    if (!alive)
        co_return false;

    switch (outcome) {
    case Platform::RadioSwitch::Allowed:
        setInfo(enable ? Aapp::Translate("Enabled") : Aapp::Translate("Powered Off"));
        break;
    case Platform::RadioSwitch::Refused:
        update(refused, true);
        setInfo(Aapp::Translate(texts.refused));
        break;
    case Platform::RadioSwitch::Unanswered: co_return waitForService(enable);
    }
    co_return (needed && outcome == Platform::RadioSwitch::Allowed) || !wasAnswered;
}

bool RadioService::waitForService(bool enable)
{
    waitingSwitch = enable;
    askAgain.start();
    return false;
}
