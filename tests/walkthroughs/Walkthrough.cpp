/*
 * Works the instrument through its screen by keys and touches, and ends with std::runtime_error
 * where an expected effect fails to appear. The steps build on one another: startAndNull goes
 * through start, and touch finds its target through view. Other methods read back what came of the
 * steps, as a message, a verdict, a signal height or a picture.
 */
#include "Walkthrough.h"

namespace {

void require(bool condition, const char* otherwise)
{
    if (!condition)
        throw std::runtime_error(otherwise);
}

} // namespace

void Walkthrough::start()
{
    press(LeftHold);
    require(state().IsAcquiring(), "the instrument did not start");
}

void Walkthrough::stop()
{
    press(RightHold);
    require(!state().IsAcquiring(), "the instrument did not stop");
}

void Walkthrough::startAndNull()
{
    start();
    press("Instrument Null");
}

void Walkthrough::openToolsList()
{
    openPanel(PanelFunction::Calibration);
    openPanel(PanelFunction::Tools);
    press(Btn3);
}

void Walkthrough::pressUntil(ButtonType key, const std::function<bool()>& condition)
{
    // The condition is tested before each press, so nothing is pressed if it already holds. It
    // gets one last test after the 300th press before the walk gives up.
    for (int presses = 0; !condition(); ++presses) {
        require(presses < 300, "the key never led there");
        press(key);
    }
}

QString Walkthrough::takeMessage(std::chrono::milliseconds limit)
{
    require(runUntil([this] { return !faults().isEmpty(); }, limit), "no message came");
    // Taken before the tap, which clears the message from the banner.
    const QString message = faults().back();
    tapAt(page(), page().rect().center());
    return message;
}

LiveView& Walkthrough::view(View which)
{
    return page().findChild<DisplayArea*>()->view(which);
}

void Walkthrough::touch(View which, double across, double down)
{
    LiveView& touched = view(which);
    require(touched.isVisible(), "that view is not on the screen");
    tapAt(touched, QPointF(touched.width() * across, touched.height() * down).toPoint());
    // Any sooner, the next touch would make a double tap of it.
    wait(500ms);
}

Walkthrough::Verdict Walkthrough::verdict()
{
    const AlarmInfoDisplay* const strip = visible<AlarmInfoDisplay>(page());
    require(strip != nullptr, "the alarm strip is not on the screen");
    return strip->Badges().at(0).verdict;
}

float Walkthrough::tallestSignal(int chan)
{
    const PreparedWindow signal = data().prepared(chan);
    // Starting from zero, an empty window or one with only negative values gives 0.
    float tallest = 0;
    for (int slice = 0; slice < signal.length; ++slice) {
        for (int coil = 0; coil < signal.width; ++coil)
            tallest = std::max(tallest, signal.at(slice, coil).v);
    }
    // A prepared value of 0.3 stands for 3 divisions.
    return 10 * tallest;
}

void Walkthrough::look(const QString& name)
{
    const QString job = testing::UnitTest::GetInstance()->current_test_suite()->name();
    keepPicture(page(), QString("%1-%2-%3").arg(job).arg(++pictures, 2, 10, QChar('0')).arg(name));
}
