#pragma once

#include "Platform/Clock.h"

class ECController;

/// The tone of an alarm or a beep. An alarm outlasts its last alarming frame, so that a flaw passed in one frame is
/// heard.
class AlarmTone : public QObject {
    Q_OBJECT

public:
    explicit AlarmTone(ECController& controller);
    ~AlarmTone() override;

    /// For every frame that alarms.
    void alarm();

signals:
    void alarmingChanged(bool alarming);

private:
    void play(std::chrono::milliseconds duration);
    void TurnerOfferTimer_Tick();

    ECController& controller;
    Platform::Timer turnerOfferTimer;
};
