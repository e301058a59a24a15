/*
 * Runs two tools that borrow an open technique, a frequency sweep and a noise test, and checks
 * that leaving them gives the technique back. Each test starts at the tools list with the same
 * technique open, and ends with the same check.
 */
#include "Walkthrough.h"

namespace {

struct PencilTools : Walkthrough {
    PencilTools()
    {
        chooseTechnique("Surface Cracks", "Aluminum 200 kHz");
        openToolsList();
    }

    // The tools put their own frequencies in the channels. After Done the first must be at 200 kHz
    // again, unmodified, and still give a good signal.
    void expectTheTechniqueBack()
    {
        press("Done");
        EXPECT_EQ(technique().Name(), "Aluminum 200 kHz");
        EXPECT_EQ(technique().GetChan(0)->Freq(), 200'000);
        EXPECT_FALSE(technique().Modified());
        startAndNull();
        wait(2500ms);
        EXPECT_GT(tallestSignal(0), 4);
        EXPECT_EQ(faults(), QStringList());
    }
};

} // namespace

TEST_F(PencilTools, ASweepShowsThatANotchAnswersHighFrequenciesBetter)
{
    press("Swept Frequency");
    press("Adjust Range");
    change("Max Frequency", "1.5 MHz");
    press(Left);
    startAndNull();
    wait(2500ms);
    stop();
    touch(View::Strip1, 0.75);
    look("sweep");

    EXPECT_TRUE(view(View::Curve).isVisible());
    // The channels run from the lowest frequency to the highest, so `last / 2` is one from the
    // middle.
    const int last = data().NumChans() - 1;
    EXPECT_EQ(technique().GetChan(0)->Freq(), 50'000);
    EXPECT_EQ(technique().GetChan(last)->Freq(), 1'500'000);
    EXPECT_GT(tallestSignal(0), 0.1);
    EXPECT_GT(tallestSignal(last / 2), 1.2 * tallestSignal(0));
    expectTheTechniqueBack();
}

TEST_F(PencilTools, TheNoiseTestAsksForADriveAndWritesALineForEachFrequency)
{
    press("Noise Test");
    press("Adjust Range");
    chooseRow("Increment");
    chooseRow("Custom");
    enter("250");
    press(Left);
    // Without a drive the run key brings the request for one.
    press(LeftHold);
    EXPECT_TRUE(takeMessage().startsWith("Please plug in a USB drive"));

    const std::filesystem::path results = plugDrive() / "Tarvik/NoiseTests";
    start();
    wait(1500ms);
    look("listening");
    // By now the test has gone on from 50 kHz to its second frequency.
    EXPECT_EQ(inFront<AlarmInfoDisplay>(page()).Badges().at(0).label.trimmed(), "300kHz");
    EXPECT_TRUE(takeMessage(10s).startsWith("Noise results saved"));
    EXPECT_FALSE(state().IsAcquiring());

    ASSERT_EQ(namesIn(results).size(), 1u);
    QStringList frequencies;
    // The first line is a heading. In the others the frequency in Hz comes before the first space
    // and the noise after it.
    for (const QString& line : QString(contentOf(results / namesIn(results).front())).trimmed().split('\n').mid(1)) {
        frequencies << line.section(' ', 0, 0);
        EXPECT_GT(line.section(' ', 1).toDouble(), 0) << line.toStdString();
    }
    // Steps of 250 kHz from 50 kHz.
    EXPECT_EQ(frequencies, QStringList({"50000", "300000", "550000", "800000"}));
    expectTheTechniqueBack();
}
