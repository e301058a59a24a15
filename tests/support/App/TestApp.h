#pragma once

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/App/App.h"
#include "Tarvik/Shell/Keys/UnitCase.h"
#include "Tarvik/Shell/MainPage.h"
#include "support/Screen/Touch.h"
#include "support/Unit/TestUnit.h"

/// The real application on a simulated unit, and an operator who has nothing but its keys and its screen.
/// Whatever the operator looks for and does not find throws, which ends the test there.
class TestApp : public TestUnit {
public:
    using TestUnit::TestUnit;

    /// Starts the program and waits for the main page. The window is shown as the program shows it on a desktop with
    /// that much free room, or else at the case's own size.
    void switchOn(std::optional<QSize> desktop = std::nullopt);
    /// Ends it as the quit URI does. It can then be switched on again.
    void switchOff();

    [[nodiscard]] UnitCase& window() const { return app->window(); }
    [[nodiscard]] QWidget& topWindow() const { return app->topWindow(); }
    [[nodiscard]] MainPage& page() const { return *app->page(); }
    [[nodiscard]] static ECController& controller() { return ECController::me(); }
    [[nodiscard]] static AppState& state() { return controller().State(); }
    [[nodiscard]] static TarvoTechnique& technique() { return controller().Technique(); }
    [[nodiscard]] static ECData& data() { return controller().Data(); }
    [[nodiscard]] QStringList faults() const { return page().faults().messages(); }
    [[nodiscard]] static QStringList softKeyTexts();

    /// Frames run, and are painted.
    void wait(std::chrono::milliseconds time) { clock.advance(time); }

    /// The function key of an instrument key.
    void press(ButtonType key, int times = 1);
    void hold(ButtonType key, std::chrono::milliseconds time);
    /// The soft key with this text.
    void press(const QString& label);
    /// Any other key of the keyboard.
    void type(Qt::Key key);
    /// Goes to a row of the list in front with Up and Down.
    void goToRow(const QString& label);
    void chooseRow(const QString& label);
    /// Opens a row of the list in front, and picks one of its choices.
    void change(const QString& row, const QString& choice);
    /// Types on the pad or keyboard in front, and enters it.
    void enter(const QString& text);
    /// Holds the case's power button down for that long.
    void holdPowerButton(std::chrono::milliseconds time);
    /// One press and release of a button of the scanner, "scanner_start" or "scanner_balance", and a few frames to
    /// see it.
    void pushScannerButton(const QString& button);
    /// Touches a button of the panel bar.
    void openPanel(PanelFunction panel);
    /// From the application list, by keys, to that technique's settings.
    void chooseTechnique(const QString& application, const QString& name);
    /// With the probe that the technique was made for, from the probe information to the keypad of a custom encoder's
    /// resolution.
    void editCustomEncoderResolution();

    bool hasEnded = false;

private:
    void sendKey(QEvent::Type type, int key);

    std::optional<SimulatedInstrument> instrument;
    std::optional<App> app;
};

/// The usual fixture: a new unit, switched on.
struct AppTest : testing::Test, TestApp {
    AppTest() { switchOn(); }
};
