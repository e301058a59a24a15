#pragma once

#include "CoreTarvik/Store/System/Announcer.h"
#include "Platform/Hardware.h"
#include "Utilities/Storage/FileHandler.h"

/// The operator's settings for the screen, the sound and the destination of recordings.
class UnitControls : public Announcer {
public:
    static constexpr int FullBrightness = 125;

    UnitControls(Platform::Display& display, Utilities::FileHandler& files) : display(display), files(files) {}

    [[nodiscard]] int Volume() const { return volume; }
    void setVolume(int percent) { update(volume, percent); }
    [[nodiscard]] bool BuzzerEnabled() const { return buzzer; }
    void setBuzzerEnabled(bool enabled) { update(buzzer, enabled); }
    [[nodiscard]] int Brightness() const { return brightness; }
    void setBrightness(int level);
    [[nodiscard]] int SecondsToDim() const { return secondsToDim; }
    void setSecondsToDim(int seconds) { update(secondsToDim, seconds); }
    [[nodiscard]] bool WriteToUsb() const { return writeToUsb; }
    void setWriteToUsb(bool toUsb) { update(writeToUsb, toUsb); }

    /// Tells the display even when the level is the one already set.
    void applyBrightness(int level);
    void SetDimmingTimeout(int seconds);
    /// Sets and applies all but the destination.
    void applyDefaults();

private:
    static constexpr int DefaultVolume = 75;
    static constexpr int DefaultBrightness = 50;
    static constexpr int DefaultSecondsToDim = 300;

    Platform::Display& display;
    Utilities::FileHandler& files;
    int volume = DefaultVolume;
    bool buzzer = true;
    int brightness = DefaultBrightness;
    int secondsToDim = DefaultSecondsToDim;
    bool writeToUsb = false;
};
