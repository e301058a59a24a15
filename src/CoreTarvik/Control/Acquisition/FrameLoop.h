#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"
#include "CoreTarvik/Data/ECData.h"

class Acquisition;
class DisplayRefresh;
class LiveCalibration;
class NoiseTest;
class PendingSaves;

/// The work of one display frame: fetch the new samples, process them, check the alarms and have them drawn. There is
/// no acquisition thread; the screen's frame rate is the rate at which data is taken in.
class FrameLoop : public ControllerDuty {
public:
    struct Partners {
        Acquisition& acquisition;
        DisplayRefresh& refresh;
        LiveCalibration& liveCalibration;
        NoiseTest& noiseTest;
        PendingSaves& saves;
    };

    FrameLoop(ECController& controller, const Partners& partners);

    void processRefresh();
    /// Presses of the scanner's buttons made meanwhile are dropped.
    void setSuspended(bool suspended);
    /// Frames with data per second.
    [[nodiscard]] int framesPerSecond() const { return fps; }

private:
    using Seconds = std::chrono::duration<double>;

    /// Since the speed was last reported.
    struct Travel {
        Seconds time{};
        double counts = 0;
    };

    void stopWithFault(const QString& message);
    [[nodiscard]] bool showTemperatureWarning();
    struct ScannerPresses {
        bool start = false; ///< Or hold.
        bool balance = false;
    };
    /// Each press is taken once, so that one that is not obeyed now is not obeyed later either.
    ScannerPresses takeScannerPresses();
    /// The start, or else the balance: one press a frame. True where it ends the frame, as an obeyed press does.
    [[nodiscard]] bool obeyScannerButtons();
    void acquireFrame();
    /// None when the slices do not fit the data set, which ends the acquisition.
    [[nodiscard]] std::optional<ECData::Intake> checkForData();
    [[nodiscard]] ECData::Intake simulateData(Seconds elapsed);
    void checkAlarms(int slices);
    void updateSpeed(int encoderCounts, Seconds elapsed);

    const Partners partners;
    bool disable_updater = false;
    bool already_updating = false;
    int fps = 0;
    Platform::Uptime lastData{};
    Travel travel;
    /// The newest slices of the last alarm evaluation, and the data's last clear, balance or centring then.
    struct {
        int slices = 0;
        Platform::Uptime cleared{};
    } lookedAt;
};
