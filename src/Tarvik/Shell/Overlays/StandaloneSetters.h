#pragma once

#include "Tarvik/Editors/TechSettingsControl.h"
#include "Tarvik/Shell/Overlays/ScreenFrame.h"

class ECController;
class AppState;

/// The one screen that may be open beside or over the displays: a single setting's editor, a question, or the details
/// of a channel. It opens at the request of the controller or of a key.
class StandaloneSetters : public ScreenFrame {
    Q_OBJECT

public:
    /// How much of the page the open screen takes.
    enum class SetterHeightMode {
        Normal,               ///< It shares the display area with the views.
        AlmostFullHeight,     ///< The display area.
        SetterInfoAndButtons, ///< The channel bar too.
        FullHeight,           ///< Everything below the status bar.
    };

    StandaloneSetters(ECController& controller, QWidget* parent);

    void showStandaloneSetter(TechSettingsControlType type);
    void doneStandaloneSetter();

    [[nodiscard]] SetterHeightMode heightMode() const { return full_height_setter_mode; }
    /// Of the open setting editor.
    [[nodiscard]] std::optional<TechSettingsControlType> openType() const;
    /// Whether the open screen has put something on the soft keys that the operator needs while acquiring.
    [[nodiscard]] bool needsSoftKeys() const;

signals:
    void layoutChanged();

private:
    void subscribe();
    void askQuestion(const QString& question, QStringList answers);
    void showChannelInfo();
    /// The details of the channel one step on: the step closes these, and they open again for that channel.
    void stepDetailsChan(int step);
    void showLissPersistence();

    /// Closes what is open and gives the keys to whatever comes next.
    void makeRoom(SetterHeightMode mode);
    /// `whenGone` runs however the screen closes, before `whenDone`, which runs only when it is done by itself.
    void open(Screen* screen, std::function<void()> whenDone = {}, std::function<void()> whenGone = {});
    [[nodiscard]] std::optional<TechSettingsControl::Subject> subjectOf(TechSettingsControlType type) const;
    /// What a setter applied to the live technique reaches the data set, however the setter closed.
    void passOnEdits(TechSettingsControlType type);
    /// The next step of a wizard, after a setter that ended by itself.
    void afterEditing(TechSettingsControlType type, bool cancelled);

    ECController& controller;
    AppState& state;
    SetterHeightMode full_height_setter_mode = SetterHeightMode::Normal;
    std::function<void()> leaving;
};
