#pragma once

#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Shell/Overlays/ScreenFrame.h"

class ECController;

/// Asks the operator to type something that the instrument is waiting for: the name of a recording or of a picture, or
/// a calibration value. The soft keys and the run/stop keys are dead meanwhile.
class ValueRequests : public ScreenFrame {
    Q_OBJECT

public:
    /// None when the operator has cancelled or left the name empty.
    using NameReceiver = std::function<void(std::optional<QString>)>;

    ValueRequests(ECController& controller, QWidget* parent);

    void requestSaveImageName(NameReceiver receiver);

private:
    /// The last name is proposed again, unless it was built on the time stamp that had been proposed.
    struct NameMemory {
        QString last_name;
        bool last_used_timestamp = true;
    };

    void requestSaveFileName();
    void requestCalibrationInput();
    /// Without an answer: nothing is waiting for it any more.
    void closeCalibrationInput();
    /// Without an answer, once the data set that the name was for has been replaced.
    void withdrawSaveFileName();
    /// One of these is open.
    [[nodiscard]] bool asks(std::initializer_list<TechSettingsControlType> types) const;
    void requestName(TechSettingsControlType type, NameMemory& memory, NameReceiver receiver);
    void request(TechSettingsControlType type, TechSettingsControl::Subject offered,
                 std::function<void(const TechSettingsControl&)> whenDone);
    /// Gives the keys back.
    void closeRequest();

    ECController& controller;
    NameMemory recordings;
    NameMemory pictures;
};
