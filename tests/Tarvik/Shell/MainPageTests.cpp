/*
 * Runs the application on a simulated unit and checks how keys, touches, scanner buttons and the
 * power supply act together in the main window. Input goes in through helpers such as press() and
 * tapAt() or through the unit's settings; results are read from the list of faults, the
 * application state, the unit's outputs and the files on disk. The tests set the pace with wait(),
 * whose lengths are chosen to fall just before or after a limit. Fixtures built on Shell find the
 * application running, whereas those built on Starting arrange the unit first and then call
 * switchOn() themselves.
 */
#include "Base/Rounding.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"
#include "Tarvik/Widgets/Pads/KeyPad.h"
#include "support/App/TestApp.h"
#include "support/Instrument/TestInstrument.h"

#include <QImage>
#include <QTest>

using testing::ElementsAre;
using testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

struct Shell : AppTest {
    [[nodiscard]] QString output(const char* name) { return unit.outputs().value(name); }
};

// The enum is unscoped, so its values serve directly as the int parameter and as the index into
// cancelNames.
struct PowerCountdown : Shell, testing::WithParamInterface<int> {
    enum Cancel { ByKey, ByTouch, ByScannersStart, ByScannersBalance };
};
// Must keep the order of PowerCountdown::Cancel, because the value of a parameter picks its name
// here. A new way to cancel needs an entry in both, and in the list of the instantiation.
constexpr std::array<const char*, 4> cancelNames{"ByKey", "ByTouch", "ByScannersStart", "ByScannersBalance"};

// Does not switch the unit on, so a test can set the battery, the mains or files that must be
// there when the application starts.
struct Starting : testing::Test, TestApp {};

/// Holds every worker of the shared pool, so that a picture being saved meanwhile is written only once this goes, as
/// on a slow card. The screen's larger fills need those workers too, so it is not painted meanwhile.
class SlowCard {
public:
    // The workers are members and so are held before this body runs; from then on the screen must
    // not be asked to paint.
    explicit SlowCard(QWidget& screen) : screen(screen) { screen.setUpdatesEnabled(false); }
    ~SlowCard()
    {
        // Releases by hand because members are destroyed only after this body. Left to that,
        // painting would be allowed again while the workers it needs are still held.
        workers.release();
        screen.setUpdatesEnabled(true);
    }

private:
    QWidget& screen;
    HeldWorkers workers;
};

} // namespace

// The highlight must stay where it was: the key is used up by the message and does not also move
// the list.
TEST_F(Shell, AKeyOnlyDismissesTheNewestFaultButATouchedSoftKeyStillActs)
{
    controller().ShowFault("older");
    controller().ShowFault("newer");
    keepPicture(window(), "faults");
    const QString before = highlightedLabel(window());
    press(ButtonType::Down);
    EXPECT_EQ(faults(), QStringList{"older"});
    EXPECT_EQ(highlightedLabel(window()), before);

    SoftKeyBar& keys = inFront<SoftKeyBar>(window());
    // Touches the middle of the key's area instead of pressing the key, since the two behave
    // differently while a fault is on show.
    tapAt(keys, keys.areaOf(ButtonType::Btn3).center());
    EXPECT_EQ(state().ToolsState(), ToolsFunction::ToolsEdit);
    tapAt(page(), {240, 300});
    EXPECT_THAT(faults(), IsEmpty());
}

TEST_F(Shell, UnderAFaultTheScannersButtonsOnlyDismissItAsTheKeysDo)
{
    controller().ShowFault("older");
    controller().ShowFault("newer");
    pushScannerButton("scanner_start");
    EXPECT_EQ(faults(), QStringList{"older"});
    pushScannerButton("scanner_balance");
    EXPECT_THAT(faults(), IsEmpty()) << "a balance while stopped is a button too";
    EXPECT_FALSE(state().IsAcquiring());
    pushScannerButton("scanner_start");
    ASSERT_TRUE(state().IsAcquiring()) << "with the banner gone it starts as the start key does";

    // Counts from here on, so that the balance which only takes the message away can be told (0)
    // from the one that reaches the instrument (1).
    const SignalCount nulls(state(), &AppState::instrumentNullAction);
    controller().ShowFault("while acquiring");
    pushScannerButton("scanner_balance");
    EXPECT_THAT(faults(), IsEmpty());
    EXPECT_EQ(nulls(), 0);
    pushScannerButton("scanner_balance");
    EXPECT_EQ(nulls(), 1);
    wait(2s);

    // The same rule during a run: the first push of the start button takes the message and the run
    // goes on, the second one stops it.
    controller().ShowFault("before the stop");
    pushScannerButton("scanner_start");
    EXPECT_TRUE(state().IsAcquiring());
    pushScannerButton("scanner_start");
    EXPECT_FALSE(state().IsAcquiring());

    // One key at a time: while the key that took the message away is down, the scanner's start is dropped.
    controller().ShowFault("taken by a key");
    // Press and release are sent apart, so that the scanner's button arrives while the key is
    // still down.
    QTest::keyPress(&window(), Qt::Key_F8);
    pushScannerButton("scanner_start");
    QTest::keyRelease(&window(), Qt::Key_F8);
    wait(1s);
    EXPECT_THAT(faults(), IsEmpty());
    EXPECT_FALSE(state().IsAcquiring());
}

TEST_F(Shell, ASecondKeyAndTheKeyboardsOwnRepeatsAreIgnored)
{
    goToRow("Bolt Holes");
    QTest::keyPress(&window(), Qt::Key_F6);
    // Built by hand, as the last argument marks the event as an automatic repeat.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier, {}, true);
    QApplication::sendEvent(&window(), &repeat);
    QTest::keyPress(&window(), Qt::Key_F8);
    QTest::keyRelease(&window(), Qt::Key_F8);
    QTest::keyRelease(&window(), Qt::Key_F6);
    wait(1s);
    // The first key alone may act. A counted repeat would have moved the highlight past the second
    // row, and a counted F8 could have left the list of applications.
    EXPECT_EQ(highlightedLabel(window()), rowLabels(window())[1]);
    EXPECT_EQ(state().TechniqueState(), TechFunction::AppList);
}

TEST_F(Shell, OnePopupAtATimeTakesTheKeysAndAnswers)
{
    const QStringList ownKeys = softKeyTexts();
    const PopupSettings question{.Message = "Go on?", .Btn1Text = "Yes", .Btn2Text = "No"};
    QCoro::Task<int> answer = state().PopupHandler(question);
    // A second question is not queued while one is open: it is answered with 0 at once, and the
    // first stays on show.
    EXPECT_EQ(await(state().PopupHandler(question)), 0);
    keepPicture(window(), "popup");
    chooseRow("No");
    // The answer is the number of the button, so "No", the second, gives 2, and 0 means that no
    // button was pressed.
    EXPECT_EQ(await(std::move(answer), 1s), 2);
    EXPECT_EQ(softKeyTexts(), ownKeys);

    const PopupSettings withoutButtons{.Message = "Nothing to press"};
    // Without a button nothing could close the popup, so it must not be shown and must leave the
    // keys out of popup mode.
    EXPECT_EQ(await(state().PopupHandler(withoutButtons)), 0);
    EXPECT_FALSE(state().Keys().inPopupMode());
}

TEST_F(Shell, AWithdrawnPopupGoesUnansweredAndMakesWayForTheNext)
{
    const QStringList ownKeys = softKeyTexts();
    bool handled = false;
    // The popup holds a token of this source, and a stop asked of the source withdraws it.
    std::stop_source drive;
    const PopupSettings question{.Message = "Delete it?",
                                 .Btn1Text = "Yes",
                                 .Btn1Handler = [&] { handled = true; },
                                 .Btn3Text = "No",
                                 .Withdrawal = drive.get_token()};
    QCoro::Task<int> answer = state().PopupHandler(question);
    ASSERT_THAT(softKeyTexts(), ElementsAre("Yes", "", "No"));
    drive.request_stop();
    // Asked for right after the withdrawal, before the first question has been awaited. The new
    // popup must still be shown and not be turned down as a second one.
    QCoro::Task<int> notice = state().PopupHandler({.Message = "It has gone", .Btn1Text = "Ok"});
    press(ButtonType::Btn1);
    EXPECT_EQ(await(std::move(answer), 1s), 0);
    EXPECT_EQ(await(std::move(notice), 1s), 1);
    // The press of the first button went to the notice. Had it reached the withdrawn popup, the
    // deletion's handler would have run.
    EXPECT_FALSE(handled);
    EXPECT_EQ(softKeyTexts(), ownKeys);
    // The source stays stopped for good, so the same question asked again comes back as 0.
    EXPECT_EQ(await(state().PopupHandler(question)), 0) << "withdrawn before it is shown";
    EXPECT_FALSE(state().Keys().inPopupMode());
}

TEST_F(Shell, HoldingARunKeySavesAPictureWithoutTheHelpLine)
{
    const QString help = state().HelpText();
    hold(ButtonType::LeftHold, 800ms);
    keepPicture(window(), "picture-name");
    press(ButtonType::Select);
    // The message arrives once the save has ended, so the file is not looked for before that.
    ASSERT_TRUE(runUntil([&] { return !faults().isEmpty(); }));

    const fs::path folder = places().pictures / "Tarvo/Applications";
    ASSERT_EQ(namesIn(folder).size(), 1u);
    const QImage picture(Utilities::toText(folder / namesIn(folder).front()));
    ASSERT_EQ(picture.size(), UnitCase::screenSize);
    // Checks the patch of the picture where the help line lies. Lightness runs from 0 to 255, so a
    // value under 40 means dark background without letters.
    for (int y = 750; y < 795; ++y) {
        for (int x = 200; x < 280; ++x)
            ASSERT_LT(picture.pixelColor(x, y).lightness(), 40) << "help text at " << x << ", " << y;
    }
    EXPECT_EQ(state().HelpText(), help);
}

// Saves one picture at normal speed and one that is held up. Each may leave a single message, and
// that message must agree with what is in the folder.
TEST_F(Shell, EachPictureHasOneTrueAnswerEvenWhenItsSaveOutlastsTheTimeOut)
{
    const fs::path folder = places().pictures / "Tarvo/Applications";
    hold(ButtonType::LeftHold, 800ms);
    press(ButtonType::Select);
    ASSERT_TRUE(runUntil([&] { return !faults().isEmpty(); }));
    // Waits past the time-out, which must not add a second answer to a save that has already
    // reported success.
    wait(11s);
    ASSERT_EQ(faults().size(), 1);
    EXPECT_TRUE(faults().front().startsWith("Saved screenshot as:")) << faults().front().toStdString();
    const std::vector<std::string> saved = namesIn(folder);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(faults().front().endsWith(QString::fromStdString(saved.front()))) << saved.front();
    // Clears the list so that the next message can come from the second picture alone.
    page().faults().FaultHandlerDismissed();

    hold(ButtonType::LeftHold, 800ms);
    {
        const SlowCard slowCard(window());
        press(ButtonType::Select);
        wait(11s);
        EXPECT_EQ(faults(), QStringList{"Timed out trying to create screenshot file"});
        EXPECT_EQ(namesIn(folder).size(), 2u) << "the second picture is under way";
    }
    // The user has been told that the picture failed, so a file left behind by the late save would
    // make that message untrue.
    EXPECT_EQ(namesIn(folder), saved) << "the slow save ends without writing its picture";
    wait(1s);
    EXPECT_EQ(faults(), QStringList{"Timed out trying to create screenshot file"});
    EXPECT_EQ(namesIn(folder), saved);
}

// The save's end and the time-out are handled in one turn of the interface. The finished save must
// win: one message, and the picture stays.
TEST_F(Shell, APictureSavedInTheSameTurnAsItsTimeOutFallsDueIsAnsweredOnceAndKept)
{
    hold(ButtonType::LeftHold, 800ms);
    {
        const SlowCard slowCard(window());
        press(ButtonType::Select);
        // Busy meanwhile, the interface sees the save's end and its time-out together.
        clock.stall(10s);
    }
    // Comes after the block, when the workers are free again, and lets the interface catch up on
    // what fell due during the stall.
    clock.turn();
    wait(1s);
    ASSERT_EQ(faults().size(), 1) << faults().join(" / ").toStdString();
    EXPECT_TRUE(faults().front().startsWith("Saved screenshot as:")) << faults().front().toStdString();
    EXPECT_EQ(namesIn(places().pictures / "Tarvo/Applications").size(), 1u);
}

TEST_F(Shell, APictureNameIsOfferedAgainUnlessItWasBuiltOnTheTimeStamp)
{
    const auto offered = [&] {
        hold(ButtonType::LeftHold, 800ms);
        return inFront<KeyBoard>(window()).CurrentInputText();
    };
    // With "fresh" the offered name is first erased and the typed text replaces it; without it the
    // text is added to the end, as " wing" is to the time stamp.
    const auto save = [&](bool fresh, const QString& typed) {
        while (fresh && !inFront<KeyBoard>(window()).CurrentInputText().isEmpty())
            tapKey(window(), "backspace");
        typeOnPad(window(), typed);
        tapKey(window(), "Enter");
        ASSERT_TRUE(runUntil([&] { return !faults().isEmpty(); }));
        page().faults().FaultHandlerDismissed();
        // Lets the clock move on, so that a time stamp offered next can differ from this one.
        wait(2s);
    };

    const QString stamp = offered();
    save(false, " wing");
    const QString later = offered();
    // The name with " wing" added must not come back, because its time would be out of date. A new
    // stamp has the same length but other digits.
    EXPECT_NE(later, stamp);
    EXPECT_EQ(later.size(), stamp.size()) << "a new time stamp";

    save(true, "wing");
    EXPECT_EQ(offered(), "wing");
    tapKey(window(), "close");
    wait(2s);
    EXPECT_EQ(offered(), "wing") << "a cancelled name changes nothing";
}

TEST_F(Shell, TheCountdownOfThePowerButtonCanBeCancelledOrSavesAndSwitchesOff)
{
    // Nine tenths of a second is too short to start the countdown and eleven tenths is enough, so
    // the limit lies between the two.
    holdPowerButton(900ms);
    wait(1s);
    EXPECT_THAT(faults(), IsEmpty());

    holdPowerButton(1100ms);
    EXPECT_EQ(faults().size(), 1);
    press(ButtonType::Select);
    wait(5s);
    EXPECT_EQ(output("power"), "on");

    // Removed first, so that finding it again at the end proves that the shutdown wrote it.
    fs::remove_all(places().documents / "LocalCache/Last Used");
    holdPowerButton(1100ms);
    // Just over three seconds, by which time the countdown has run out. The five seconds waited
    // after a cancel are clearly longer than that.
    wait(3100ms);
    EXPECT_EQ(output("power"), "shutdown");
    EXPECT_TRUE(hasEnded);
    EXPECT_TRUE(fs::exists(places().documents / "LocalCache/Last Used"));
    EXPECT_TRUE(fs::exists(places().documents / "TarvInfo/runtimes.dat"));
}

TEST_F(Shell, UnderTheCountdownTheScannersStartOnlyCancelsItAsAKeyDoes)
{
    holdPowerButton(1100ms);
    ASSERT_THAT(faults(), ElementsAre("Shutting down:\nTouch screen or press any button to cancel."));
    pushScannerButton("scanner_start");
    EXPECT_FALSE(state().IsAcquiring());
    wait(5s);
    EXPECT_EQ(output("power"), "on");
    EXPECT_FALSE(hasEnded);
    EXPECT_THAT(faults(), IsEmpty());

    pushScannerButton("scanner_start");
    EXPECT_TRUE(state().IsAcquiring()) << "with the countdown gone it starts as the start key does";
}

// Two waits hold up the shutdown in turn: a bare wait frame, during which a key still cancels it,
// and a real reset, after which it goes ahead.
TEST_F(Shell, ACountdownThatRunsOutUnderTheWaitOfAResetSwitchesOffOnlyOnceTheResetIsDone)
{
    // Held until the wait ends, and still cancelled by a key meanwhile.
    controller().ShowWaitFrame();
    holdPowerButton(1100ms);
    wait(3100ms);
    EXPECT_EQ(output("power"), "on");
    press(ButtonType::Select);
    controller().HideWaitFrame();
    wait(1s);
    EXPECT_EQ(output("power"), "on");

    // A copy that has not begun keeps the reset waiting on the queue.
    const fs::path copied = places().documents / "copied.txt";
    writeFile(copied, "x");
    FileHandler& files = controller().Files();
    // Queued but not started, so the reset that follows has something to wait for until Kickoff()
    // is called.
    files.Processor().QueueCopy(copied, places().documents / "TarvInfo", false);
    const QCoro::Task<> reset = controller().System().PerformFactoryReset();
    holdPowerButton(1100ms);
    wait(3100ms);
    EXPECT_EQ(output("power"), "on");
    EXPECT_FALSE(hasEnded);

    files.Processor().Kickoff();
    // With the queue running the reset can end, and only then may the power output change to
    // "shutdown".
    ASSERT_TRUE(runUntil([&] { return !controller().System().IsResetting(); }, 10s));
    wait(200ms);
    EXPECT_EQ(output("power"), "shutdown");
    EXPECT_TRUE(hasEnded);
    EXPECT_EQ(state().TechniqueState(), TechFunction::AppList) << "the reset ran to its end first";
}

TEST_F(Shell, ATapOfThePowerButtonThatEndsACalibrationLeavesTheReasonOnTheBanner)
{
    controller().ShowFault("older");
    chooseTechnique("Conductivity and Coating Thickness", "Alloy Sorting 60 kHz");
    press(ButtonType::LeftHold);
    press("Next");
    press("Next");
    ASSERT_TRUE(controller().IsAcquiring());

    // Half a second is a tap and starts no countdown, so the message left on the banner is the
    // reason for the end of the calibration.
    holdPowerButton(500ms);
    wait(1s);
    EXPECT_FALSE(controller().State().LiveWizarding());
    EXPECT_THAT(faults(), ElementsAre("Acquisition stopped, exiting calibration"));
}

TEST_F(Shell, TheKeypadOfADepthPointClosesWithItsCalibrationAndGivesTheKeysBack)
{
    technique().GetChan(0)->setCurveState(controller().Options().DepthUnit(), DepthCurveSettings::CurveState::Volts);
    controller().StartAcquisition();
    wait(200ms);
    controller().HaltAcquisition();
    openPanel(PanelFunction::Calibration);
    state().adjustDepthCurvesAction();
    data().depthCurves().setDefectRefs({10, 20, 30});
    press("Calibrate Curve");
    press(ButtonType::Right, 2);
    press("Set");
    // Makes sure that the keypad did open. Otherwise the check that it has gone would pass without
    // testing anything.
    ASSERT_TRUE(visible<KeyPad>(window()));

    // Suspending ends the calibration under the open keypad, which then has no point left to set.
    emit unit.power().suspending();
    emit unit.power().resumed();
    wait(200ms);
    EXPECT_FALSE(visible<KeyPad>(window()));
    EXPECT_FALSE(state().ShowingFilenameSetter()) << "the soft keys act again";
}

TEST_F(Shell, TheStatusBarSaysThatTheSignalIsSimulatedForAsLongAsAStandInIsOnShow)
{
    StatusBar& bar = inFront<StatusBar>(window());
    // Counts the pixels of the grabbed bar that match the badge's border colour exactly; blended
    // edge pixels do not count. This checks what is painted, not just the flag that
    // showsSimulatedSignal() returns.
    const auto badgePixels = [&] {
        const QImage picture = bar.grab().toImage();
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixelColor(x, y) == Theme::colors().FaultBorderColor;
        }
        return count;
    };
    unit.settings().set("instrument/connected", "false");
    wait(1100ms);
    tapAt(page(), {240, 300});
    ASSERT_THAT(faults(), IsEmpty()) << "the banner is touched away";
    controller().StartAcquisition();
    wait(500ms);
    EXPECT_TRUE(bar.showsSimulatedSignal());
    EXPECT_GT(badgePixels(), 20) << "in the slim bar of a run";
    keepPicture(window(), "stand-in");

    // The mark belongs to the signal on show, not to the connection: it outlasts the reconnection
    // and goes when a new run replaces the simulated slices.
    controller().HaltAcquisition();
    unit.settings().set("instrument/connected", "true");
    wait(1100ms);
    EXPECT_TRUE(bar.showsSimulatedSignal()) << "its slices are still on show";
    EXPECT_GT(badgePixels(), 20);
    controller().StartAcquisition();
    wait(500ms);
    EXPECT_FALSE(bar.showsSimulatedSignal());
    EXPECT_EQ(badgePixels(), 0);
}

TEST_P(PowerCountdown, AKeyOrATouchCancelsItWhateverMessageCameOnTop)
{
    // The hold starts the countdown, and the loss of the instrument a moment later puts its
    // message on top. Both happen within the three seconds, so the countdown is still open
    // underneath.
    holdPowerButton(1100ms);
    unit.settings().set("instrument/connected", "false");
    wait(1s);
    ASSERT_EQ(faults().size(), 2);
    ASSERT_EQ(faults()[1], "Lost Connection To Instrument");
    keepPicture(window(), "countdown-under-loss");

    // A single input has to clear both messages. If it took away just the newest, as with plain
    // faults, the countdown would run on and switch the unit off.
    switch (GetParam()) {
    case Cancel::ByKey: press(ButtonType::Select); break;
    case Cancel::ByTouch: tapAt(page(), {240, 300}); break;
    case Cancel::ByScannersStart: pushScannerButton("scanner_start"); break;
    case Cancel::ByScannersBalance: pushScannerButton("scanner_balance"); break;
    }
    wait(5s);
    EXPECT_EQ(output("power"), "on");
    EXPECT_FALSE(hasEnded);
    EXPECT_THAT(faults(), IsEmpty());
}

// The prefix is left empty, and the function at the end turns each parameter into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(, PowerCountdown,
                         testing::Values(PowerCountdown::ByKey, PowerCountdown::ByTouch,
                                         PowerCountdown::ByScannersStart, PowerCountdown::ByScannersBalance),
                         [](const auto& info) { return cancelNames.at(info.param); });

TEST_F(Shell, EachBatteryWarningComesOnceAndAFlatBatteryEndsInAShutDown)
{
    // Returns how many messages are on the banner. None is dismissed in between, so the counts add
    // up: 8 percent gives the first, 7 no other, 4 the second and 0 the third.
    const auto drainTo = [&](int percent) {
        unit.settings().set("power/battery", QString::number(percent));
        wait(2s);
        return faults().size();
    };
    unit.settings().set("power/mains", "false");
    wait(6s);
    EXPECT_EQ(drainTo(8), 1);
    EXPECT_EQ(drainTo(7), 1);
    EXPECT_EQ(drainTo(4), 2);
    keepPicture(window(), "battery");
    EXPECT_EQ(drainTo(0), 3);
    EXPECT_FALSE(hasEnded);
    // The last warning leaves some time before the unit goes off, so the application is still
    // running just after it appears.
    wait(30s);
    EXPECT_TRUE(hasEnded);
}

TEST_F(Shell, AShutDownThatTheSystemRefusesIsToldAndAFlatBatteryAsksAgainWhileItStaysFlat)
{
    // Counts the refused attempts themselves, since the message alone cannot show that a second
    // attempt was made.
    const SignalCount refusals(unit.power(), &Platform::Power::refused);
    unit.settings().set("power/refuse_shutdown", "true");
    unit.settings().set("power/mains", "false");
    wait(6s);
    unit.settings().set("power/battery", "0");
    wait(2s);
    ASSERT_EQ(faults().size(), 1) << faults().join("|").toStdString();
    wait(30s);
    EXPECT_EQ(refusals(), 1);
    EXPECT_FALSE(hasEnded);
    ASSERT_FALSE(faults().isEmpty());
    EXPECT_EQ(faults().back(), "The system refused to shut down.");
    keepPicture(window(), "shut-down-refused");

    wait(30s);
    EXPECT_EQ(refusals(), 2);
    // The second refusal must not put a second copy of the message on the banner.
    EXPECT_EQ(faults().count("The system refused to shut down."), 1);
    // Mains power ends the attempts: a minute, twice the wait that brought each refusal, adds
    // none.
    unit.settings().set("power/mains", "true");
    wait(60s);
    EXPECT_EQ(refusals(), 2) << "the battery charges";
}

TEST_F(Shell, ARefusedCountdownTakesItsMessageAway)
{
    unit.settings().set("power/refuse_shutdown", "true");
    holdPowerButton(1100ms);
    wait(3100ms);
    EXPECT_FALSE(hasEnded);
    // The banner holds the refusal alone. A countdown message left there would announce a shutdown
    // that is not coming.
    EXPECT_THAT(faults(), ElementsAre("The system refused to shut down.")) << faults().join("|").toStdString();
}

TEST_F(Shell, TheTouchLockSwallowsTouchesUntilADoubleTap)
{
    state().Options().setTouchDisabled(true);
    tapRow(window(), "Bolt Holes");
    wait(100ms);
    EXPECT_EQ(state().TechniqueState(), TechFunction::AppList);

    TouchLock& lock = inFront<TouchLock>(window());
    pressAt(lock, {200, 30});
    // A press 30 pixels below the top edge puts the indicator's top at exactly 0, so it does not
    // reach past the edge.
    EXPECT_EQ(lock.indicator().top(), 0);
    QTest::mouseDClick(&lock, Qt::LeftButton);
    EXPECT_FALSE(state().Options().TouchDisabled());
}

TEST_F(Shell, ABeepSoundsTheSecondGenerationsToneForAQuarterSecond)
{
    wait(2s);
    controller().Beep();
    EXPECT_EQ(output("tone"), "2000.wav");
    EXPECT_EQ(output("tone_volume"), "0.75");
    // Ten milliseconds more than a quarter of a second, after which the output must be silent.
    wait(260ms);
    EXPECT_EQ(output("tone"), "");
    EXPECT_THAT(namesIn(places().documents / "Ulmora"), ElementsAre("IsV2Hardware.txt"));
}

TEST_F(Starting, OnMainsWithAFlatBatteryDoesNotShutDown)
{
    // Set before switching on, so the flat battery is there at the first reading. The 40 seconds
    // outlast the delay after which a flat battery off the mains ends the application.
    unit.settings().set("power/battery", "0");
    switchOn();
    wait(40s);
    EXPECT_FALSE(hasEnded);
    EXPECT_THAT(faults(), IsEmpty());
}

/// A unit whose mains and battery temperature lines cannot be read from the start, with a flat battery.
struct StartingUnread : testing::Test, TestApp {
    // The settings are given as text when the unit is made, so the lines have no value from the
    // first reading on.
    StartingUnread() : TestApp("[power]\nbattery=0\nmains=\nbattery_hot=\n") {}
};

// An unread line must not count as "off", or a flat battery would shut the unit down on a guess.
// Once the line reads "false", the usual warning and shutdown follow.
TEST_F(StartingUnread, TheMainsIsNeitherOnNorOffUntilItsLineIsRead)
{
    switchOn();
    wait(40s);
    EXPECT_FALSE(hasEnded);
    EXPECT_THAT(faults(), IsEmpty());

    unit.settings().set("power/mains", "false");
    wait(8s);
    EXPECT_THAT(faults(),
                ElementsAre("Battery is critically low.\nThe system is shutting down to prevent data loss..."));
    wait(30s);
    EXPECT_TRUE(hasEnded);
}

// Mains power alone does not clear the warning while the temperature is unknown. It goes only when
// the battery is also read as not hot.
TEST_F(StartingUnread, ABatteryWhoseTemperatureIsNotKnownIsNotTakenAsCharging)
{
    unit.settings().set("power/battery", "8");
    switchOn();
    unit.settings().set("power/mains", "false");
    wait(8s);
    ASSERT_EQ(faults().size(), 1);
    unit.settings().set("power/mains", "true");
    wait(2s);
    EXPECT_EQ(faults().size(), 1) << "the battery may not be charging";
    unit.settings().set("power/battery_hot", "false");
    wait(2s);
    EXPECT_THAT(faults(), IsEmpty());
}

TEST_F(Starting, AMainsLineThatCannotBeReadAnyMoreKeepsTheUnitOnBattery)
{
    writeFile(places().documents / Platform::Places::CardFolder / Platform::Places::CardMarker, "");
    unit.settings().set("power/battery", "50");
    unit.settings().set("power/mains", "false");
    switchOn();
    wait(2s);
    unit.settings().set("power/mains", "");
    wait(2s);
    // The last known state is kept: mains was read as off, so losing the line does not turn it
    // into plugged in.
    EXPECT_FALSE(state().Status().PluggedIn);
    // The wipe needs mains power, so its refusal shows that the kept state is also acted on and
    // not just displayed.
    await(state().System().PerformSdWipe(), 5s);
    ASSERT_EQ(faults().size(), 1) << faults().join(" | ").toStdString();
    EXPECT_TRUE(faults().front().startsWith("The unit must be plugged in")) << faults().front().toStdString();
}

TEST_F(Starting, TheFirstGenerationMarkerHoldsAndTheStartUpFileGoes)
{
    // Both generation markers are written, and the first generation's must win, which the tone
    // shows: 2730.wav here, 2000.wav on the second generation.
    for (const char* file : {"Ulmora/IsV1Hardware.txt", "Ulmora/IsV2Hardware.txt", "TarvoStartup.txt"})
        writeFile(places().documents / file, "");
    switchOn();
    wait(2s);
    controller().Beep();
    EXPECT_EQ(unit.outputs().value("tone"), "2730.wav");
    EXPECT_FALSE(fs::exists(places().documents / "TarvoStartup.txt"));
}

// Changes each preference twice, leaves its screen open, ends the application once by the
// countdown and once by quitting, and reads the value after a new start.
TEST_F(Shell, APreferenceShownAsSetIsKeptBySwitchingOffOrQuittingWithItsScreenOpen)
{
    struct Setting {
        QStringList rows;
        ButtonType key;
        int presses;
        // Asks for the state anew at each call. The application is ended and started again between
        // the calls, so a reference kept from before would dangle.
        std::function<int()> value;
    };
    // Values in seconds are scaled to whole numbers for the comparison: 0.5 s of C-scan
    // persistence becomes 50, and 0.25 s of Lissajous erase becomes 250.
    const Setting settings[] = {
        {{"Screen Brightness"}, ButtonType::Up, 10, [] { return state().System().Brightness(); }},
        {{"Audio", "Volume"}, ButtonType::Up, 10, [] { return state().System().Volume(); }},
        {{"Display Dimming Timeout"}, ButtonType::Down, 1, [] { return state().System().SecondsToDim(); }},
        {{"Connectivity", "Network:", "Wifi Radio"},
         ButtonType::Down,
         1,
         [] { return int(state().System().WifiEnabled()); }},
        {{"Connectivity", "Bluetooth:", "Bluetooth Radio"},
         ButtonType::Down,
         1,
         [] { return int(state().System().BluetoothEnabled()); }},
        {{"Grid Options"}, ButtonType::Down, 1, [] { return static_cast<int>(state().Options().GridType()); }},
        {{"C-scan Persistence"},
         ButtonType::Down,
         1,
         [] { return static_cast<int>(state().Options().AcqCscanSec() * 100); }},
        // On the rotating scanner of a new unit, no time at all is its sweep.
        {{"Lissajous Erase"},
         ButtonType::Down,
         1,
         [] {
             const DisplayOptions& options = state().Options();
             return options.AcqLissPersistence() ? 0 : Base::roundTo(options.AcqLissEraseSec() * 1000);
         }},
    };
    for (const Setting& setting : settings) {
        for (const bool countdown : {true, false}) {
            openPanel(PanelFunction::Tools);
            press("Tools...");
            for (const QString& row : setting.rows)
                chooseRow(row);
            const int before = setting.value();
            // Each way there and back, so that the second round changes the value again.
            const ButtonType other = setting.key == ButtonType::Up ? ButtonType::Down : ButtonType::Up;
            press(countdown ? setting.key : other, setting.presses);
            // A radio shows its new state once it has been switched.
            wait(2s);
            const int shown = setting.value();
            // The value must really have changed. Otherwise the check after the restart would pass
            // even if nothing had been stored.
            ASSERT_NE(shown, before) << setting.rows.join(", ").toStdString();
            if (countdown) {
                // Switches off with the preference's screen still open, so its value has to be
                // stored without the screen being left first.
                holdPowerButton(1100ms);
                wait(3100ms);
                ASSERT_TRUE(hasEnded);
            }
            // In the second round this is what ends the application, again with the screen still
            // open.
            switchOff();
            switchOn();
            EXPECT_EQ(setting.value(), shown)
                << setting.rows.join(", ").toStdString() << (countdown ? " off" : " quit");
        }
    }
}

TEST_F(Shell, ATouchOrAKeyThatLightsADarkScreenOnlyLightsIt)
{
    state().System().SetDimmingTimeout(30);
    const auto darken = [this] {
        // With a time-out of 30 seconds the screen dims first, as the 31 seconds below show, and
        // is dark by 331. A failed ASSERT in here leaves just this function, not the test.
        wait(331s);
        ASSERT_EQ(output("backlight"), "0");
    };
    const QString first = highlightedLabel(window());
    darken();
    tapRow(window(), "Surface Cracks");
    wait(1s);
    EXPECT_NE(output("backlight"), "0");
    EXPECT_EQ(state().TechniqueState(), TechFunction::AppList) << "the touch only lit the screen";

    darken();
    press(ButtonType::Down);
    EXPECT_NE(output("backlight"), "0");
    EXPECT_EQ(highlightedLabel(window()), first) << "the key only lit the screen";

    // Dimmed but still lit, the screen takes keys and touches as they come.
    wait(31s);
    ASSERT_EQ(output("backlight"), "0.08");
    press(ButtonType::Down);
    EXPECT_NE(highlightedLabel(window()), first);
    darken();
    // The first tap is used up by lighting the screen and the second opens the row, so the state
    // may change only with the second.
    tapRow(window(), "Surface Cracks");
    tapRow(window(), "Surface Cracks");
    wait(1s);
    EXPECT_EQ(state().TechniqueState(), TechFunction::TechList);
}

TEST_F(Shell, ThePowerKeyLightsADarkScreenSoThatATouchCanCancelItsCountdown)
{
    state().System().SetDimmingTimeout(30);
    wait(331s);
    ASSERT_EQ(output("backlight"), "0");
    holdPowerButton(1100ms);
    // The power key has to light the screen itself. Otherwise the touch that follows would be
    // spent on lighting it, and the countdown would run out.
    EXPECT_NE(output("backlight"), "0");
    tapAt(page(), {240, 300});
    wait(5s);
    EXPECT_EQ(output("power"), "on");
    EXPECT_FALSE(hasEnded);
}
