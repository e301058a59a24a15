#pragma once

#include "CoreTarvik/Store/System/Announcer.h"
#include "Platform/Clock.h"
#include "Platform/NewestAnswer.h"
#include "Platform/Radio.h"

#include <optional>

/// What Wi-Fi and Bluetooth share: a radio with a status, and a line that tells what is going on. A switch asked for
/// while the radio's service does not answer, or that it leaves unanswered, waits for it, and is what the settings file
/// keeps meanwhile. A radio whose service did not answer is read again until it does.
class RadioService : public Announcer {
    Q_OBJECT

public:
    /// An untranslated key: "Enabled", "Powered Off", "Not found" ...
    [[nodiscard]] QString status() const;
    /// Translated.
    [[nodiscard]] const QString& info() const { return infoLine; }
    [[nodiscard]] bool isEnabled() const { return state == Platform::RadioState::On; }
    /// There is no radio that the operator could switch.
    [[nodiscard]] bool isUnusable() const;
    /// Whether the settings file keeps the radio on: as it is, or while its service has not said, as it was last
    /// found or asked to be.
    [[nodiscard]] bool isStoredAsOn() const { return isKnown() ? isEnabled() : wantedOn; }
    /// A switch waits for the service to answer.
    [[nodiscard]] bool isSwitchWaiting() const { return waitingSwitch.has_value(); }

    /// False when a reading sent later has been answered first: the newest reading's answer stands.
    QCoro::Task<bool> readRadio();
    /// True when the radio was switched, or its service has answered at last, so that it has to be read again.
    [[nodiscard]] QCoro::Task<bool> change(bool enable);

signals:
    /// A switch waits while the service does not answer: it is time to ask for it again.
    void switchWaiting(bool enable);
    /// The service answers again after an error, so that what depends on the radio has to be set up again.
    void answeredAgain();

protected:
    /// Untranslated keys.
    struct Texts {
        const char* switchingOff;
        const char* refused;
        const char* errorInLog;
    };

    RadioService(Platform::Radio& radio, Platform::Clock& clock, Texts texts);

    void setInfo(const QString& text) { update(infoLine, text); }
    virtual void prepareToSwitchOff() = 0;

private:
    /// The radio's service has said lately whether it is on, and no switch waits for it.
    [[nodiscard]] bool isKnown() const;
    QCoro::Task<> readAgain();
    /// Keeps the switch until the service answers; false, as nothing has been switched yet.
    bool waitForService(bool enable);

    Platform::Radio& radio;
    Texts texts;
    std::optional<Platform::RadioState> state; ///< None until it has been read.
    bool refused = false;
    QString infoLine;
    bool wantedOn = false;             ///< As last found or asked to be.
    std::optional<bool> waitingSwitch; ///< Asked for while the service did not answer.
    Platform::Timer askAgain;          ///< For a waiting switch, or a radio in error.
    Platform::NewestAnswer reads;
};
