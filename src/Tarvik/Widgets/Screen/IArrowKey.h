#pragma once

/// What takes the instrument's arrow and Select keys. A call starts the move; a screen may finish it later.
class IArrowKey {
public:
    virtual ~IArrowKey() = default;

    virtual void arrowUpAsync() = 0;
    virtual void arrowDownAsync() = 0;
    /// Select, or go forward.
    virtual void arrowRight() = 0;
    /// Go back.
    virtual void arrowLeft() = 0;
    virtual void select() = 0;
    /// Whether the keys are stepping a keypad's value instead of moving through rows.
    [[nodiscard]] virtual bool onKeypadArrowKey() const { return false; }
};
