/*
 * Turns mouse, touch and wheel events into finger, pinch and tap calls on a handler. Mouse buttons
 * are treated as fingers, the right one as two, so both kinds of input share the same press, move
 * and release steps. Moves are only stored at first and are passed on in batches once enough time
 * has gone by. Beside the fingers runs a tap candidate, which a second press or too long a move
 * cancels; if it survives until the release, it becomes a tap or a double tap.
 */
#include "Tarvik/Displays/Views/Pointers.h"

#include <QLineF>
#include <QMouseEvent>

using namespace std::chrono_literals;

namespace {

constexpr auto moveInterval = 10ms;
constexpr auto doubleTapTime = 400ms;
constexpr double tapSlop = 8;        // pixels
constexpr double doubleTapSlop = 32; // pixels

// Touch points are numbered from 0.
constexpr int mouseFinger = -1;
constexpr int companionFinger = -2;
/// Below and to the left, so that a drag up or to the right spreads the two.
constexpr QPointF companionOffset(-120, 120);

} // namespace

bool Pointers::handle(QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: handleMouse(static_cast<QMouseEvent&>(event)); break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: handleTouch(static_cast<QTouchEvent&>(event)); break;
    case QEvent::TouchCancel:
        // Dropping the candidate first keeps the releases below from reporting a tap.
        tapCandidate.reset();
        while (!fingers.isEmpty())
            release(fingers.last().id, true);
        // The count also includes presses that the handler refused, which are not in the list, so
        // it needs its own reset.
        touching = 0;
        break;
    case QEvent::Wheel: turnWheel(static_cast<QWheelEvent&>(event).angleDelta().y() / 120.0); break;
    default: return false;
    }
    event.accept();
    return true;
}

// The handler gets no call for the fingers dropped here. The last tap is kept, because every new
// mouse press or touch sequence comes through here and a double tap has to outlast that.
void Pointers::clear()
{
    fingers.clear();
    wheelNotches = 0;
    touching = 0;
    lastMove.reset();
}

Finger* Pointers::otherThan(const Finger& finger)
{
    return count() == 2 ? &fingers[fingers[0].id == finger.id ? 1 : 0] : nullptr;
}

void Pointers::reanchor()
{
    for (Finger& finger : fingers)
        finger.anchor = finger.at;
}

void Pointers::handleMouse(const QMouseEvent& event)
{
    const QPointF at = event.position();
    if (event.type() == QEvent::MouseMove) {
        move(mouseFinger, at);
        // If the companion moves along, the pair keeps its distance; otherwise it stays where it
        // was pressed and the drag changes the spread. After a left press there is no companion,
        // and its move finds no finger.
        if (handler.rightDragPans())
            move(companionFinger, at + companionOffset);
        return throttleMoves();
    }

    // Only the first button that goes down and the last that comes up count.
    if (event.buttons() & ~Qt::MouseButtons(event.button()))
        return;
    if (event.type() == QEvent::MouseButtonRelease) {
        release(mouseFinger, false);
        release(companionFinger, false);
        return;
    }
    clear();
    press(mouseFinger, at);
    // The second press also cancels the tap candidate, so a right click never counts as a tap.
    if (event.button() == Qt::RightButton)
        press(companionFinger, at + companionOffset);
}

void Pointers::handleTouch(const QTouchEvent& event)
{
    if (event.type() == QEvent::TouchBegin)
        clear();
    for (const QEventPoint& point : event.points()) {
        if (point.state() == QEventPoint::Pressed)
            press(point.id(), point.position());
        else if (point.state() == QEventPoint::Updated)
            move(point.id(), point.position());
    }
    // All positions of the event are stored before this one step, so the handler does not see one
    // finger moved and the other still at its old place.
    throttleMoves();
    for (const QEventPoint& point : event.points()) {
        if (point.state() == QEventPoint::Released)
            release(point.id(), false);
    }
}

void Pointers::turnWheel(double notches)
{
    if (notches == 0)
        return;
    // Turning back starts anew, so that notches past the end of a scale are not owed on the way back.
    if ((notches > 0) != (wheelNotches > 0))
        wheelNotches = 0;
    wheelNotches += notches;
    // Until the handler accepts a ratio the notches add up: after two refused notches, the third
    // offers the cube of the single step.
    if (handler.wheelPinched(std::pow(wheelRatio, wheelNotches)))
        wheelNotches = 0;
    handler.movesHandled();
}

void Pointers::press(int id, QPointF at)
{
    // Refused presses count too, so a second finger rules out a tap even if the handler does not
    // want it.
    tapCandidate = ++touching == 1 ? std::optional(at) : std::nullopt;
    fingers.append({id, at, at});
    // The finger is already in the list while the handler decides, so its count includes the new
    // one.
    if (!handler.fingerDown(fingers.last()))
        fingers.removeIf([id](const Finger& finger) { return finger.id == id; });
}

void Pointers::move(int id, QPointF to)
{
    // The companion is over 100 pixels from the press and would otherwise cancel the tap on the
    // slightest mouse move.
    if (tapCandidate && id != companionFinger && QLineF(*tapCandidate, to).length() > tapSlop)
        tapCandidate.reset();
    if (const auto finger = std::ranges::find(fingers, id, &Finger::id); finger != fingers.end() && !handling_move) {
        finger->at = to;
        finger->moved = true;
    }
}

void Pointers::throttleMoves()
{
    if (handling_move || std::ranges::none_of(fingers, &Finger::moved))
        return;
    // The first move only starts the clock. Since whole milliseconds must exceed 10, a batch goes
    // out after 11 at the earliest.
    if (!lastMove)
        lastMove = clock.now();
    else if (std::chrono::floor<std::chrono::milliseconds>(clock.now() - *lastMove) > moveInterval)
        handleNextMoveEvent();
}

void Pointers::handleNextMoveEvent()
{
    handling_move = true;
    // By index, because a handler may end the gesture.
    for (int index = 0; index < count(); ++index) {
        if (std::exchange(fingers[index].moved, false))
            handler.fingerMoved(fingers[index]);
    }
    handler.movesHandled();
    // Read after the handler's work, so a slow frame is still followed by a full pause.
    lastMove = clock.now();
    handling_move = false;
}

void Pointers::release(int id, bool cancelled)
{
    // A drag ends where the finger was lifted, even if the throttle was holding that move back.
    if (!cancelled && !tapCandidate && std::ranges::any_of(fingers, &Finger::moved))
        handleNextMoveEvent();

    // Held at 0 because each mouse release also releases the companion, even when none was
    // pressed.
    touching = std::max(0, touching - 1);
    if (fingers.removeIf([id](const Finger& finger) { return finger.id == id; }) > 0)
        handler.fingerUp(cancelled);
    if (fingers.isEmpty())
        lastMove.reset();
    if (const auto tap = std::exchange(tapCandidate, std::nullopt))
        reportTap(*tap);
}

void Pointers::reportTap(QPointF at)
{
    const std::optional<Tap> before = std::exchange(lastTap, Tap{at, clock.now()});
    if (before && clock.now() - before->time <= doubleTapTime && QLineF(before->at, at).length() <= doubleTapSlop) {
        // Forgetting the pair stops a third quick tap from making another double: three taps give
        // a tap, a double tap and a tap.
        lastTap.reset();
        handler.doubleTapped(at);
    } else {
        handler.tapped(at);
    }
}
