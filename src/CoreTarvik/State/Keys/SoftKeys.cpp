/*
 * Keeps what each soft key says, does and looks like, and emits `changed` when a text, a flag or
 * the drawn look differs from before. Each key holds its present binding and a stack of those that
 * borrowers covered: borrowing pushes, giving back pops, and a new assignment empties the stack.
 * Flags belong to the key rather than to the binding, so they outlast both.
 */
#include "CoreTarvik/State/Keys/SoftKeys.h"

#include <stdexcept>
#include <utility>

void SoftKeys::setHelpText(const QString& text)
{
    if (std::exchange(help, text) != text)
        emit changed();
}

void SoftKeys::addTempOverride(ButtonType key, const QString& text, Handler handler)
{
    if (!isSoftKey(key))
        return;
    at(key).beneath.push_back(binding(key));
    bind(key, {text, std::move(handler)});
}

void SoftKeys::popOverride(ButtonType key)
{
    if (!isSoftKey(key) || at(key).beneath.empty())
        return;
    Binding previous = std::move(at(key).beneath.back());
    at(key).beneath.pop_back();
    bind(key, std::move(previous));
}

void SoftKeys::TogglePopupMode(bool on)
{
    if (!on && !popupMode)
        throw std::logic_error("popup mode was turned off without having been turned on");
    popupMode = on;
}

void SoftKeys::assign(ButtonType key, Binding binding)
{
    const bool lent = !at(key).beneath.empty();
    at(key).beneath.clear();
    bind(key, std::move(binding));
    if (lent)
        emit loansEnded(key);
}

void SoftKeys::setText(ButtonType key, const QString& text)
{
    if (std::exchange(at(key).binding.text, text) != text)
        emit changed();
}

void SoftKeys::setFlags(ButtonType key, BtnStates mask, BtnStates value)
{
    const BtnStates wanted = (flags(key) & ~mask) | (value & mask);
    if (std::exchange(at(key).flags, wanted) != wanted)
        emit changed();
}

void SoftKeys::resetLocks()
{
    for (const ButtonType key : softKeyTypes)
        setFlags(key, lockBits, {});
}

void SoftKeys::cycleLock(ButtonType key, int stages)
{
    constexpr std::array<BtnStates, 3> looks{BtnState::Up, BtnState::Locked, lockBits};
    // Read before `resetLocks` clears it. The second lock is tested first, as `islocked` holds for
    // it too. With `stages` 1 a locked key goes from 1 to 0, with 2 from 1 to 2.
    const int stage = secondlocked(flags(key)) ? 2 : islocked(flags(key)) ? 1 : 0;
    resetLocks();
    setFlags(key, lockBits, looks.at(stage < stages ? stage + 1 : 0));
}

void SoftKeys::bind(ButtonType key, Binding binding)
{
    const auto before = std::pair(text(key), state(key));
    at(key).binding = std::move(binding);
    // A new handler alone emits nothing; gaining or losing one does when the key has flags set,
    // since `state` then differs.
    if (before != std::pair(text(key), state(key)))
        emit changed();
}
