#pragma once

#include <chrono>
#include <optional>

/// What `AppState` needs the controller to do.
class ControllerCommands {
public:
    /// Has the displays refreshed on the next frame; with `redraw`, from scratch.
    virtual void Refresh(bool redraw = false) = 0;
    virtual void ForceMainPageUpdateDisplayChans() = 0;
    virtual void ForceMainPageUpdateDisplayMode() = 0;
    virtual void Beep() = 0;

    virtual void TestTechnique(bool quiet) = 0;
    virtual void HaltAcquisition() = 0;
    /// Writes the set-up of the data set on show, and its underlay when that waits to be written, before the data set
    /// is replaced.
    virtual void SaveSetupNow() = 0;
    /// The one way out of review, whoever asks: besides the state's part it gives the data set back to the live
    /// technique. Outside review it does nothing.
    virtual void exitReviewMode() = 0;
    /// The one way out of a test, whoever asks: acquisition stops, nothing that the test measured is kept, the live
    /// technique comes back with its data set, and the tools leave the test. Outside a test it does nothing.
    virtual void exitTestMode() = 0;

    /// The time left until a pending automatic rotation or scale calibration runs.
    [[nodiscard]] virtual std::optional<std::chrono::milliseconds> AwaitingLiveCalibration() const = 0;
    virtual void CancelLiveCalibration() = 0;
    virtual void ResetChannelToDefaults(int chan) = 0;
    virtual void LoadSetupFromTechnique() = 0;

    virtual void SelectPrevStoredDataFile() = 0;
    virtual void SelectNextStoredDataFile() = 0;

protected:
    virtual ~ControllerCommands() = default;
};
