#pragma once

#include "Platform/Clock.h"

#include <QPointF>
#include <QVarLengthArray>

#include <optional>

class QEvent;
class QMouseEvent;
class QTouchEvent;

/// A finger on a view, in the view's pixels.
struct Finger {
    int id = 0;
    QPointF at;         ///< Where it is now.
    QPointF anchor;     ///< Where it came down, until the view moves this on: motion too small to act on adds up.
    bool moved = false; ///< Since its last move was handled.
};

/// What a view does with fingers.
class GestureHandler {
public:
    virtual ~GestureHandler() = default;

    /// False leaves the finger out of the gesture.
    virtual bool fingerDown(Finger&) { return false; }
    /// At most once in 10 ms, with the finger's latest position.
    virtual void fingerMoved(Finger&) {}
    /// After `fingerMoved` of every finger that has moved.
    virtual void movesHandled() {}
    /// A finger has been lifted, or else the system has taken it away. It no longer counts.
    virtual void fingerUp(bool /*cancelled*/) {}
    virtual void tapped(QPointF) {}
    /// The first of the two taps has been reported as a tap.
    virtual void doubleTapped(QPointF) {}
    /// The wheel stands in for a pinch that spreads two fingers by `ratio`. False while that is too small to change
    /// anything, as two fingers can be: the notches that follow add to it.
    virtual bool wheelPinched(double /*ratio*/) { return true; }
    /// A drag with the right button is two fingers: both moving when this is true, otherwise one of them resting.
    [[nodiscard]] virtual bool rightDragPans() const { return false; }
};

/// Turns the touch and mouse events of one view into fingers, taps and throttled moves.
class Pointers {
public:
    /// One notch of the wheel, as a pinch.
    static constexpr double wheelRatio = 1.15;

    Pointers(const Platform::Clock& clock, GestureHandler& handler) : clock(clock), handler(handler) {}

    /// False for an event that is not a pointer's.
    bool handle(QEvent& event);
    /// Forgets the fingers that are down: they move nothing until they are pressed again.
    void clear();

    [[nodiscard]] int count() const { return static_cast<int>(fingers.size()); }
    /// The second finger of a pinch; null unless exactly two are down.
    [[nodiscard]] Finger* otherThan(const Finger& finger);
    /// Moves every finger's anchor to where the finger is.
    void reanchor();

private:
    struct Tap {
        QPointF at;
        Platform::Uptime time;
    };

    void handleMouse(const QMouseEvent& event);
    void handleTouch(const QTouchEvent& event);
    void turnWheel(double notches);
    void press(int id, QPointF at);
    void move(int id, QPointF to);
    void throttleMoves();
    void handleNextMoveEvent();
    void release(int id, bool cancelled);
    void reportTap(QPointF at);

    const Platform::Clock& clock;
    GestureHandler& handler;
    QVarLengthArray<Finger, 4> fingers;
    int touching = 0; ///< Those that the view has left out count too.
    std::optional<Platform::Uptime> lastMove;
    bool handling_move = false;
    std::optional<QPointF> tapCandidate;
    std::optional<Tap> lastTap;
    double wheelNotches = 0; ///< Turned one way, and not taken effect yet.
};
