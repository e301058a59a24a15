/*
 * Takes the program from the splash to the main page and down again. The constructor prepares the
 * log, the instrument, the translation and the window, then starts a coroutine that runs the setup
 * behind the splash, polls until it has ended and puts the main page in the splash's place. Waits
 * on the clock are tied to this object and tell whether it is still there, so the code after one
 * must check the result before it touches a member. Suspending and quitting share one way into the
 * controller, which may not exist yet.
 */
#include "Tarvik/App/App.h"

#include "CoreTarvik/Control/ECController.h"
#include "Tarvik/App/EulaSplash.h"
#include "Tarvik/Shell/Keys/ScaledCase.h"
#include "Tarvik/Shell/Keys/UnitCase.h"
#include "Tarvik/Shell/MainPage.h"
#include "Tarvik/Widgets/Look/Theme.h"
#include "Tarvik/Widgets/Screen/InstrumentScreens.h"

#include <QIcon>

using namespace std::chrono_literals;

namespace {

constexpr Base::Logger Log{"App"};

/// What a window manager adds above a window.
constexpr int titleBarAllowance = 40;

/// The case's own size is 1; it only ever shrinks. It is the framed window that has to fit, title bar and all.
double scaleToFit(QSize desktop)
{
    const QSize whole = UnitCase::caseSize;
    // For a case 1000 high, a desktop 840 high gives (840 - 40) / 1000 = 0.8, unless the width
    // asks for less. The 1.0 keeps a large desktop from enlarging the case.
    return std::min(
        {1.0, double(desktop.width()) / whole.width(), double(desktop.height() - titleBarAllowance) / whole.height()});
}

Base::LocalTime wallClockOf(const Platform::Calendar& calendar)
{
    const QDateTime now = calendar.localTime();
    // Adding the offset makes the count itself read as local time: at two hours ahead of UTC,
    // 10:00 UTC is passed on as 12:00.
    return Base::LocalTime(std::chrono::milliseconds(now.toMSecsSinceEpoch()) +
                           std::chrono::seconds(now.offsetFromUtc()));
}

} // namespace

App::App(Platform::Unit& unit, SimulatedInstrument& instrument, bool withCase) : unit(unit), instrument(instrument)
{
    const Platform::Places& places = unit.storage().places();
    // The log file comes first so that the steps below can write to it. Its callbacks hold
    // references into the unit, which therefore has to outlive this object.
    logFile.emplace([&places] { return FileHandler::ChooseLogFolder(places); }, Base::CustomLayout{"Tarvik"},
                    [&calendar = unit.calendar()] { return wallClockOf(calendar); },
                    [&clock = unit.clock()] { return clock.now(); });
    Log.info("let's go!");
    instrument.fitInto(unit);
    // This has to precede the splash, whose constructor already translates its first status text.
    translation.emplace(places.package / "Assets/langstrings.txt", unit.system());
    Theme::select(Theme::Kind::Dark);

    unitCase = std::make_unique<UnitCase>(unit.clock(), withCase);
    unitCase->setWindowIcon(QIcon(Utilities::toText(places.package / "Icons/tarvik.svg")));
    splash = new EulaSplash(unit.clock(), VersionInformation::CurrentSwVersion(), unit.system().operatingSystemName());
    unitCase->setPage(splash);

    connect(unitCase.get(), &UnitCase::closeRequested, this, &App::quit);
    connect(&unit.power(), &Platform::Power::goingDown, this, &App::quit);
    connect(&unit.power(), &Platform::Power::suspending, this, &App::OnSuspending);
    connect(&unit.power(), &Platform::Power::resumed, this, &App::OnResuming);
    // The coroutine runs only as far as its first wait before it returns here, so the caller can
    // show the window before the setup begins.
    start();
}

// Defaulted here and not in the header, where the types behind the unique pointers are only
// declared and could not be deleted.
App::~App() = default;

void App::Boom(const QString& arguments)
{
    Log.info("Starting or switching {0}.", arguments);
    // An empty argument, as from a launch without a URI, takes the path below and only brings the
    // window forward.
    if (arguments == quitUri)
        return quit();
    topWindow().raise();
    topWindow().activateWindow();
}

void App::show(QSize desktop)
{
    const double scale = scaleToFit(desktop);
    if (!unitCase->drawsCase()) {
        unitCase->showFullScreen();
    } else if (scale < 1) {
        Log.info("The desktop is too short for the case: it is drawn at {0:.2f} of its size.", scale);
        // Once this exists, topWindow() answers with it, so raising and activating reach the
        // window that is really on the desktop.
        scaledCase = std::make_unique<ScaledCase>(*unitCase, scale);
        scaledCase->show();
    } else {
        unitCase->show();
    }
}

QWidget& App::topWindow() const
{
    return scaledCase ? static_cast<QWidget&>(*scaledCase) : *unitCase;
}

MainPage* App::page() const
{
    return mainPage;
}

void App::quit()
{
    // The update tool, cut off in the middle of its commit, would leave half an update installed.
    if (controller && controller->System().HoldEndingForUpdate()) {
        // However often quitting is asked for during the update, only the first request connects,
        // so the end of the update calls back once.
        if (!std::exchange(quitHeld, true))
            connect(&controller->System(), &SystemOptions::SoftwareUpdateEnded, this, &App::quit,
                    Qt::SingleShotConnection);
        return;
    }
    // Quitting takes the same path as suspending. It has to come before `finished`, on which the
    // event loop is told to exit.
    OnSuspending();
    emit finished();
}

QCoro::Task<> App::start()
{
    bool alive = co_await unit.clock().delay(100ms, this);
    // Not awaited: AppSetup() comes back at its first wait and goes on by itself, while the loop
    // below looks at `setupEnded` every 250 ms.
    if (alive)
        AppSetup();
    while (alive && !setupEnded) {
        Log.info("Waiting for appsetup");
        alive = co_await unit.clock().delay(250ms, this);
    }
    // A setup that failed before there was a controller has ended too, and leaves the splash
    // standing with its error. After a later failure, which is only logged, the main page still
    // opens.
    if (alive && controller)
        openMainPage();
}

QCoro::Task<> App::AppSetup()
{
    // The waits on the controller and the files give no sign of whether this object is still
    // there, so the guard has to tell after them. It lives in the coroutine's frame and can be
    // read even when the members are gone.
    const QPointer<App> self = this;
    Log.info("start appsetup");
    try {
        bool alive = co_await announce(TR_KEY("Starting Instrument..."), 50ms);
        if (!alive)
            co_return;
        buildController();

        alive = co_await announce(TR_KEY("Initializing Communication..."), 100ms);
        if (alive)
            co_await controller->System().InitAsync(true, false);
        if (!alive || !self)
            co_return;

        alive = co_await announce(TR_KEY("Loading settings..."), 100ms);
        if (!alive)
            co_return;
        co_await files->LoadSystem(controller->System());
        Log.info("done with appsetup");
    } catch (const std::exception& error) {
        Log.because(error).error("error during appsetup");
        if (self && !controller)
            splash->showFailure(error.what());
    }
    if (self)
        setupEnded = true;
}

QCoro::Task<bool> App::announce(const char* step, std::chrono::milliseconds pause)
{
    splash->setStatus(Aapp::Translate(step));
    return unit.clock().delay(pause, this);
}

void App::buildController()
{
    // The controller is given the file handler by reference, so that is built first. Being
    // declared first as well, it is also destroyed after the controller.
    files = std::make_unique<FileHandler>(unit);
    controller = std::make_unique<ECController>(unit, *files, instrument);
    connect(controller.get(), &ECController::simulatedArrayChanged, &instrument, &SimulatedInstrument::attachArray);
    connect(controller.get(), &ECController::simulatedCouponChanged, &instrument, &SimulatedInstrument::selectCoupon);
    connect(controller.get(), &ECController::simulatedLiftoffChanged, &instrument,
            &SimulatedInstrument::setLiftoffLevel);
}

void App::openMainPage()
{
    Log.info("Loading main display");
    splash->setStatus(Aapp::Translate("Loading Display..."));
    screens = std::make_unique<InstrumentScreens>(*controller);
    mainPage = new MainPage(*controller);
    unitCase->setPage(mainPage);

    // With the page as their context, these connections end when it is destroyed, so a late key
    // press does not reach a page that is gone.
    connect(unitCase.get(), &UnitCase::keyPressed, mainPage,
            [this](ButtonType key) { mainPage->keys().hardwareBtnPressed(key); });
    connect(unitCase.get(), &UnitCase::keyReleased, mainPage,
            [this](ButtonType key) { mainPage->keys().hardwareBtnReleased(key); });
    connect(unitCase.get(), &UnitCase::otherKeyPressed, mainPage,
            [this](int key) { mainPage->keys().simulationKeyPressed(key); });
    connect(unitCase.get(), &UnitCase::powerButtonHeld, &mainPage->power(), &PowerManager::screenButtonHeld);
}

void App::OnSuspending()
{
    // Quitting or suspending can come before buildController() has run, and then there is nothing
    // to pass on.
    if (controller)
        controller->HandleSuspension();
}

void App::OnResuming()
{
    if (controller)
        controller->HandleResume();
}
