#pragma once

#include "Base/LogFile.h"
#include "Base/ParallelFor.h"
#include "Instrument/Simulated/SimulatedInstrument.h"
#include "Platform/Unit.h"
#include "Utilities/Text/Aapp.h"

#include <QPointer>

class ECController;
class EulaSplash;
class FileHandler;
class MainPage;
class InstrumentScreens;
class ScaledCase;
class UnitCase;

/// The running program. It builds the long-lived objects in order, behind the splash, and owns them.
class App : public QObject {
    Q_OBJECT

public:
    static constexpr auto quitUri = "tarvik://quit";

    /// The window draws the unit's case when `withCase`; it is for the caller to show.
    App(Platform::Unit& unit, SimulatedInstrument& instrument, bool withCase);
    ~App() override;

    /// A launch, or a later start's URI. The quit URI ends the program; anything else brings the window forward.
    void Boom(const QString& arguments);
    /// Saves everything and raises `finished`; once an update under way has committed, if there is one.
    void quit();

    /// Shows the window on a desktop with this much free room: the case at its own size where it fits, the whole case
    /// scaled down where the desktop is too short for it, and the screen alone, full-screen, without the case.
    void show(QSize desktop);

    [[nodiscard]] UnitCase& window() const { return *unitCase; }
    /// What the desktop shows: the case's own window, or the one that shows it scaled down.
    [[nodiscard]] QWidget& topWindow() const;
    /// Null while the splash is showing.
    [[nodiscard]] MainPage* page() const;

signals:
    void finished();

private:
    QCoro::Task<> start();
    QCoro::Task<> AppSetup();
    /// The pause lets the splash show a step before that step blocks the thread. False when the program has ended
    /// meanwhile.
    QCoro::Task<bool> announce(const char* step, std::chrono::milliseconds pause);
    void buildController();
    void openMainPage();
    void OnSuspending();
    void OnResuming();

    Platform::Unit& unit;
    SimulatedInstrument& instrument;

    std::optional<Base::LogFile> logFile;
    std::optional<Aapp> translation;
    Base::WorkerPool workers;
    std::unique_ptr<FileHandler> files;
    std::unique_ptr<ECController> controller;
    std::unique_ptr<InstrumentScreens> screens;
    std::unique_ptr<UnitCase> unitCase;
    std::unique_ptr<ScaledCase> scaledCase; // after the case, which it hands back before the case goes
    QPointer<EulaSplash> splash;
    QPointer<MainPage> mainPage;
    bool setupEnded = false;
    bool quitHeld = false;
};
