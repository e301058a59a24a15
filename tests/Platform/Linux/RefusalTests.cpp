/*
 * Runs a table of cases against a Linux unit whose bus services are mocks in other processes and
 * whose pins are on the shared `testChip`. Each row pairs a name with a function, and the one
 * parameterised test hands that function its fixture. A row starts services and unit in the order
 * it needs, makes a service refuse, stall or be absent or makes a read or write fail, and then
 * looks at the outcome. Signals end up in `events` and `pinChanges`; the mock's call log and the
 * unit's own log show the rest. Answers from other processes are awaited with `eventually`, while
 * the pin and backlight rows step the clock by set amounts.
 */
#include "FakeGpio.h"
#include "LinuxDevice.h"

#include <QCoreApplication>

#include <csignal>

using namespace Platform;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
namespace fs = std::filesystem;

namespace {

// Declared ahead because a row's function takes the fixture, while the fixture in turn needs the
// row as its parameter type.
class Refusals;

/// A call to one of the device's services that is refused or goes unanswered, and what the unit makes of it.
struct Refusal {
    const char* name;
    std::function<void(Refusals&)> check; ///< Starts what it needs, makes the service misbehave, asks and looks.
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal. Without it a failing row would be shown as raw bytes.
void PrintTo(const Refusal& row, std::ostream* out)
{
    *out << row.name;
}

class Refusals : public LinuxDevice, public testing::WithParamInterface<Refusal> {
public:
    // A static member, so that the lambdas in it may use the protected helpers and base members of
    // the fixture.
    static std::vector<Refusal> rows();

protected:
    // Python that the mock runs as the body of a method; the raised exception goes back to the
    // caller as a D-Bus error.
    static constexpr auto refusal =
        "raise dbus.exceptions.DBusException('not now', name='org.freedesktop.DBus.Error.AccessDenied')";

    /// Starts logind's mock and the unit, and notes what the unit's power says.
    void startLogind()
    {
        startWith("logind");
        Power& power = unit->power();
        QObject::connect(&power, &Power::suspending, [this] { events << "suspending"; });
        QObject::connect(&power, &Power::resumed, [this] { events << "resumed"; });
        QObject::connect(&power, &Power::goingDown, [this] { events << "going down"; });
        QObject::connect(&power, &Power::refused, [this](PowerRequest request) {
            events << (request == PowerRequest::Restart ? "restart refused" : "shut-down refused");
        });
    }
    /// The mock's method of logind's manager runs `code` from now on.
    void logindRuns(const char* method, const char* code)
    {
        // The "b" is the D-Bus signature of one boolean, which is what the PowerOff, Reboot and
        // Suspend calls pass.
        callOnBus("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.DBus.Mock.AddMethod",
                  {quoted(""), quoted(method), quoted("b"), quoted(""), quoted(code)});
    }
    QString inhibitors()
    {
        return callOnBus("org.freedesktop.login1", "/org/freedesktop/login1",
                         "org.freedesktop.login1.Manager.ListInhibitors");
    }
    bool saysAtLeast(int count)
    {
        // Accepts more than `count`, so a surplus event does not stall the wait; the rows then
        // compare the whole list, which shows it up.
        return eventually([&] { return events.size() >= count; });
    }
    /// Starts the unit on the test chip, and notes what its pins say from then on.
    void startOnTestChip()
    {
        // The chip is chosen before the unit starts. What the pins say within startUnit comes
        // before the connection and is not noted.
        writeFile(folder / "root/unit.ini", "[pins]\nchip=test\n");
        startUnit();
        QObject::connect(&unit->pins(), &Pins::changed,
                         [this](Pin pin, bool asserted) { pinChanges.emplace_back(pin, asserted); });
    }
    static void touch()
    {
        // These are plain QEvents that carry a type and no touch points, sent to the application
        // object and not to a window.
        for (const QEvent::Type type : {QEvent::TouchBegin, QEvent::TouchEnd}) {
            QEvent event(type);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
        }
    }

    QStringList events;
    std::vector<std::pair<Pin, bool>> pinChanges;
};

std::vector<Refusal> Refusals::rows()
{
    // Python for the mock: it announces with True and at once withdraws with False. arg() fills
    // both places, so "Sleep" gives PrepareForSleep twice.
    constexpr auto announceAndWithdraw = R"(self.EmitSignal("", "PrepareFor%1", "b", [True]);
self.EmitSignal("", "PrepareFor%1", "b", [False]))";
    return {
        {"APowerOffThatLogindRefuses",
         [](Refusals& t) {
             t.startLogind();
             t.logindRuns("PowerOff", refusal);
             t.unit->power().shutDown(100ms);
             ASSERT_TRUE(t.saysAtLeast(2));
             EXPECT_THAT(t.events, ElementsAre("resumed", "shut-down refused"));
         }},
        {"APowerOffThatLogindLeavesUnanswered",
         [](Refusals& t) {
             t.startLogind();
             ::kill(static_cast<pid_t>(t.service.processId()), SIGSTOP);
             // The stopped process still owns its name on the bus, so the call is delivered and
             // stays unanswered, unlike a call to an absent service.
             t.unit->power().shutDown(100ms);
             // An EXPECT, because an ASSERT would return from the lambda before SIGCONT and leave
             // the mock stopped.
             EXPECT_TRUE(t.saysAtLeast(2));
             ::kill(static_cast<pid_t>(t.service.processId()), SIGCONT);
             EXPECT_THAT(t.events, ElementsAre("resumed", "shut-down refused"));
         }},
        {"ARebootThatLogindRefuses",
         [](Refusals& t) {
             t.startLogind();
             t.logindRuns("Reboot", refusal);
             t.unit->power().restart(0ms);
             ASSERT_TRUE(t.saysAtLeast(1));
             EXPECT_THAT(t.events, ElementsAre("restart refused"));
         }},
        {"AShutDownThatLogindAnnouncesAndWithdraws",
         [=](Refusals& t) {
             t.startLogind();
             // The text behind qPrintable lives until the end of this statement, which is long
             // enough, as logindRuns has the mock take it before returning.
             t.logindRuns("PowerOff", qPrintable(QString(announceAndWithdraw).arg("Shutdown")));
             t.unit->power().shutDown(0ms);
             ASSERT_TRUE(t.saysAtLeast(3)) << t.events.join(",").toStdString() << t.calls().toStdString();
             EXPECT_THAT(t.events, ElementsAre("suspending", "resumed", "shut-down refused"));
             // One Inhibit belongs to the start, so a count of 2 means that the delay lock was
             // taken anew after the withdrawal. The list of inhibitors then shows that it is held
             // and not merely asked for.
             EXPECT_TRUE(t.eventually([&] { return t.calls().count("Inhibit \"sleep:shutdown\"") == 2; }));
             EXPECT_TRUE(t.inhibitors().contains("sleep:shutdown"));
         }},
        {"ASleepThatLogindAnnouncesAndWithdraws",
         [=](Refusals& t) {
             t.startLogind();
             t.logindRuns("Suspend", qPrintable(QString(announceAndWithdraw).arg("Sleep")));
             // Another client asks for the sleep, so no request of the unit's own is open and no
             // refusal may be told.
             t.callOnBus("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager.Suspend",
                         {"false"});
             ASSERT_TRUE(t.saysAtLeast(2));
             EXPECT_THAT(t.events, ElementsAre("suspending", "resumed"));
             EXPECT_TRUE(t.eventually([&] { return t.calls().count("Inhibit \"sleep:shutdown\"") == 2; }));
         }},
        {"TheDelayLockWhileLogindIsNotYetThere",
         [](Refusals& t) {
             t.startBus();
             t.startUnit();
             t.clock.advance(1s);
             t.startService("logind");
             EXPECT_TRUE(t.isCalled("Inhibit \"sleep:shutdown\""));
             EXPECT_TRUE(t.eventually([&] { return t.inhibitors().contains("sleep:shutdown"); }));
         }},
        {"ABacklightWriteThatFailsAsTheScreenWakes",
         [](Refusals& t) {
             const fs::path panel = t.folder / "sys/class/backlight/panel";
             writeFile(panel / "max_brightness", "255\n");
             t.startUnit();
             EXPECT_TRUE(t.unit->display().setBrightness(0.4));
             writeFile(t.folder / "root/local/dim.txt", "30 330");
             t.clock.advance(32s);
             // The clock has run 32 s, past the 30 in dim.txt, and the screen is dimmed.
             ASSERT_EQ(contentOf(panel / "brightness"), "20\n");
             fs::remove(panel / "brightness");
             // A folder in the file's place makes the write fail even for root, whom file
             // permissions would not stop.
             fs::create_directory(panel / "brightness");
             touch();
             fs::remove(panel / "brightness");
             touch();
             // The second touch has to write again although the first already woke the screen: 0.4
             // of 255 is 102.
             EXPECT_EQ(contentOf(panel / "brightness"), "102\n");
         }},
        {"ALineThatCannotBeRead",
         [](Refusals& t) {
             // Both lines are asserted when low: mains at 0 counts as present, and the button at 1
             // as released.
             gpiod_line& mains = testChip.lines[95];
             gpiod_line& button = testChip.lines[60];
             mains.level = 0;
             button.level = 1;
             t.startOnTestChip();

             mains.failingReads = 1000;
             mains.set(0);
             t.clock.advance(2s);
             EXPECT_TRUE(t.unit->pins().isAsserted(Pin::MainsPresent)) << "an unreadable line keeps its level";
             EXPECT_TRUE(t.log.contains("cannot read line 95"));
             mains.failingReads = 0;
             mains.set(1);
             // One failed edge must not lose the press: PowerButton is still told as true, and its
             // release afterwards is seen as well.
             button.failingEdges = 1;
             button.set(0);
             t.clock.advance(2s);
             EXPECT_THAT(t.pinChanges,
                         UnorderedElementsAre(std::pair(Pin::MainsPresent, false), std::pair(Pin::PowerButton, true)));
             button.set(1);
             t.clock.advance(1s);
             EXPECT_FALSE(t.unit->pins().isAsserted(Pin::PowerButton)) << "the line is followed again";
         }},
        {"ALineThatCannotBeReadFromTheStart",
         [](Refusals& t) {
             gpiod_line& mains = testChip.lines[95];
             gpiod_line& hot = testChip.lines[99];
             mains.level = 1;
             mains.failingReads = 1000;
             hot.level = 0;
             // Here the line itself cannot be had, whereas mains is had but not readable; the two
             // failures are logged differently.
             hot.failingRequests = 1000;
             t.startOnTestChip();
             t.clock.advance(2s);
             EXPECT_FALSE(t.unit->pins().isKnown(Pin::MainsPresent)) << "a read error is not a level";
             EXPECT_FALSE(t.unit->pins().isKnown(Pin::BatteryHot)) << "nor is a line that is not ours";
             EXPECT_TRUE(t.unit->pins().isKnown(Pin::PowerButton));
             EXPECT_TRUE(t.log.contains("cannot read line 95, whose level is not known yet"));
             EXPECT_TRUE(t.log.contains("cannot watch line 99"));
             mains.failingReads = 0;
             hot.failingRequests = 0;
             t.clock.advance(1s);
             EXPECT_TRUE(t.unit->pins().isKnown(Pin::MainsPresent));
             EXPECT_TRUE(t.unit->pins().isKnown(Pin::BatteryHot));
             EXPECT_THAT(t.pinChanges,
                         UnorderedElementsAre(std::pair(Pin::MainsPresent, false), std::pair(Pin::BatteryHot, true)))
                 << "the first readings are told";
             // `testChip` outlives this row, so the battery line is put back to its unasserted
             // level.
             hot.level = 1;
         }},
        {"TheTimeZoneWhileTimedatedIsNotYetThere",
         [](Refusals& t) {
             t.startBus();
             t.startUnit();
             t.clock.advance(3s);
             EXPECT_FALSE(t.unit->calendar().canChangeTimeZone());
             t.startService("timedated");
             EXPECT_TRUE(t.eventually([&] { return t.unit->calendar().canChangeTimeZone(); }));
             EXPECT_EQ(t.unit->calendar().timeZone(), "Europe/Paris");
         }},
    };
}

TEST_P(Refusals, AreNoYesAndGiveNothingUp)
{
    GetParam().check(*this);
}

// GoogleTest builds test names from these, so each has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, Refusals, testing::ValuesIn(Refusals::rows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
