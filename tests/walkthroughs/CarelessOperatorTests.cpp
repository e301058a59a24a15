/*
 * Operates the instrument at random, once for each of five applications, and then checks that
 * simple key presses still bring back a running signal. Keys, taps, drags and mishaps are all
 * drawn from one seeded generator, so the same seed asks for the same sequence of choices. If the
 * unit ends on the way, it is switched on again and the round goes on.
 */
#include "support/App/TestApp.h"

#include <random>

// TARVIK_CARELESS_ACTIONS and TARVIK_CARELESS_SEED make a longer or a different round.

namespace {

// A variable that is set but holds no number counts as 0, not as `otherwise`.
int setting(const char* name, int otherwise)
{
    return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : otherwise;
}

struct CarelessOperator : AppTest, testing::WithParamInterface<int> {
    int below(int limit) { return std::uniform_int_distribution(0, limit - 1)(random); }
    ButtonType anyKey() { return static_cast<ButtonType>(below(static_cast<int>(ButtonType::Select) + 1)); }
    QPoint anywhere() { return {below(page().width()), below(page().height())}; }

    void doSomething()
    {
        // Out of 100: 55 presses, 3 holds, 30 taps, 8 drags and 4 mishaps.
        const int dice = below(100);
        if (dice < 55)
            press(anyKey());
        else if (dice < 58)
            hold(anyKey(), std::chrono::milliseconds(below(1500)));
        else if (dice < 88)
            tapAt(page(), anywhere());
        else if (dice < 96)
            drag(page(), anywhere(), anywhere());
        else
            sufferMishap();
        wait(20ms);
    }

    void sufferMishap()
    {
        switch (below(5)) {
        case 0: return type(below(2) == 0 ? Qt::Key_F11 : Qt::Key_F12);
        case 1: return type(static_cast<Qt::Key>(Qt::Key_0 + below(10)));
        case 2: return unit.settings().set("instrument/fault", QString::number(below(12)));
        case 3: return wait(1s);
        // The exchange flips the flag and returns its old value, so a drive that was in is pulled.
        // The cast to void gives both branches the same type.
        default: std::exchange(driveIsIn, !driveIsIn) ? pullDrive() : void(plugDrive());
        }
    }

    /// What someone would try who only wants the signal back.
    void pressOnUntilAcquiring()
    {
        for (int attempt = 0; attempt < 5000 && !state().IsAcquiring() && !hasEnded; ++attempt) {
            // Every third press is the run key; the random ones between lead out of screens where
            // it does nothing.
            press(attempt % 3 == 0 ? ButtonType::LeftHold : anyKey());
            wait(50ms);
            if (state().ProbeMismatch())
                type(Qt::Key_F12); // the next array
        }
    }

    // Seed 1 gives 10 to 14 for the five applications and seed 2 gives 20 to 24, so no two rounds
    // share a sequence.
    std::mt19937 random{static_cast<unsigned>(setting("TARVIK_CARELESS_SEED", 1) * 10 + GetParam())};
    bool driveIsIn = false;
};

TEST_P(CarelessOperator, CannotBreakTheInstrumentOrLoseTheWayBackToTheSignal)
{
    const QString application = controller().Files().GetApplicationNames().at(GetParam());
    chooseTechnique(application, controller().Files().GetTechniqueNames(application).front());

    for (int left = setting("TARVIK_CARELESS_ACTIONS", 400); left > 0; --left) {
        doSomething();
        // An update or a factory reset restarts the unit.
        if (hasEnded) {
            switchOff();
            switchOn();
        }
    }
    pressOnUntilAcquiring();
    keepPicture(window(), "careless-" + application);
    EXPECT_TRUE(state().IsAcquiring()) << softKeyTexts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(InEachApplication, CarelessOperator, testing::Range(0, 5));

} // namespace
