/*
 * Fits the held screen to the frame, which is visible only from `hold` to `clear`.
 */
#include "Tarvik/Shell/Overlays/ScreenFrame.h"

ScreenFrame::ScreenFrame(QWidget* parent) : QWidget(parent)
{
    hide();
}

void ScreenFrame::hold(Screen* screen)
{
    held = screen;
    screen->setParent(this);
    screen->setGeometry(rect());
    screen->show();
    show();
}

void ScreenFrame::clear()
{
    // `held` is emptied first, so code reached from `dismiss` finds the frame empty.
    if (Screen* const leaving = std::exchange(held, nullptr))
        leaving->dismiss();
    hide();
}

void ScreenFrame::resizeEvent(QResizeEvent*)
{
    if (held)
        held->setGeometry(rect());
}
