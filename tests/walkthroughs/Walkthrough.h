#pragma once

#include "Tarvik/Displays/DisplayArea.h"
#include "Tarvik/Displays/Readouts/AlarmInfoDisplay.h"
#include "Tarvik/Displays/Views/LiveView.h"
#include "support/App/TestApp.h"

/// One job, done from start to end by keys and touches. The model is only ever read, to see what has come of them.
struct Walkthrough : AppTest {
    using enum ButtonType;
    using Verdict = AlarmInfoDisplay::Verdict;

    void start();
    void stop();
    /// Starts and nulls the instrument, which puts the probe back at the beginning of its specimen.
    void startAndNull();
    /// The list of tools and preferences, from whatever is on the screen.
    void openToolsList();
    /// Presses a key until the condition holds.
    void pressUntil(ButtonType key, const std::function<bool()>& condition);
    /// Waits for a message on the banner, and touches it away.
    [[nodiscard]] QString takeMessage(std::chrono::milliseconds limit = 0ms);

    [[nodiscard]] LiveView& view(View which);
    /// Touches a view, at fractions of its width and height.
    void touch(View which, double across, double down = 0.5);
    /// How the first channel's badge reads.
    [[nodiscard]] Verdict verdict();
    [[nodiscard]] QString output(const char* name) { return unit.outputs().value(name); }
    /// The height, in divisions, of the tallest signal that a channel holds.
    [[nodiscard]] static float tallestSignal(int chan);

    /// Keeps a picture of the screen, numbered within the job.
    void look(const QString& name);

private:
    int pictures = 0;
};
