#pragma once

#include "CoreTarvik/Store/System/Announcer.h"
#include "Platform/Radio.h"

#include <optional>

/// What Wi-Fi and Bluetooth share: a radio with a status, and a line that tells what is going on.
class RadioService : public Announcer {
public:
    /// An untranslated key: "Enabled", "Powered Off", "Not found" ...
    [[nodiscard]] QString status() const;
    /// Translated.
    [[nodiscard]] const QString& info() const { return infoLine; }
    [[nodiscard]] bool isEnabled() const { return state == Platform::RadioState::On; }
    /// There is no radio that the operator could switch.
    [[nodiscard]] bool isUnusable() const;

    QCoro::Task<> readRadio();
    /// True when the radio was switched, so that it has to be read again.
    [[nodiscard]] QCoro::Task<bool> change(bool enable);

protected:
    /// Untranslated keys.
    struct Texts {
        const char* switchingOff;
        const char* refused;
        const char* errorInLog;
    };

    RadioService(Platform::Radio& radio, Texts texts) : radio(radio), texts(texts) {}

    void setInfo(const QString& text) { update(infoLine, text); }
    virtual void prepareToSwitchOff() = 0;

private:
    Platform::Radio& radio;
    Texts texts;
    std::optional<Platform::RadioState> state; ///< None until it has been read.
    bool refused = false;
    QString infoLine;
};
