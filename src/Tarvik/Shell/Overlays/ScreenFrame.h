#pragma once

#include "Tarvik/Widgets/Screen/Screen.h"

/// A place on the main page for one screen at a time. It shows only while it holds one.
class ScreenFrame : public QWidget {
    Q_OBJECT

public:
    explicit ScreenFrame(QWidget* parent);

    /// Null while it is empty.
    [[nodiscard]] Screen* screen() const { return held; }
    /// The frame must be empty. The screen's `Done` is for the caller to answer, by `clear`.
    void hold(Screen* screen);
    void clear();

private:
    void resizeEvent(QResizeEvent* event) override;

    QPointer<Screen> held;
};
