/*
 * Calibrates a conductivity technique with its wizard, then checks readings and alarms on
 * simulated coupons. Keys stand for the coupon and the shim under the probe, and each placement is
 * given a second before anything is read. The alarms come last, because their limits are compared
 * with readings that are only true after calibration. Readings are taken from what the two bar
 * charts show.
 */
#include "Tarvik/Displays/Readouts/BarChart.h"
#include "Walkthrough.h"

namespace {

constexpr Qt::Key bare = Qt::Key_Space, under4Mils = Qt::Key_Shift, under10Mils = Qt::Key_Control;
constexpr Qt::Key air = Qt::Key_0, iacs24 = Qt::Key_5, iacs32 = Qt::Key_6, iacs43 = Qt::Key_7, iacs61 = Qt::Key_8;

struct Conductivity : Walkthrough {
    void placeProbe(Qt::Key coupon, Qt::Key shim)
    {
        type(coupon);
        type(shim);
        wait(1s);
    }

    // The cast is unchecked: the technique must have a bar chart in this view.
    const BarChart::Reading& conductivity() { return static_cast<BarChart&>(view(View::BarChart1)).shown(); }
    const BarChart::Reading& liftoff() { return static_cast<BarChart&>(view(View::BarChart2)).shown(); }

    void calibrate()
    {
        // An uncalibrated technique answers the run key with its wizard.
        press(LeftHold);
        EXPECT_EQ(rowLabels(window()), QStringList({"32.00 %IACS", "61.01 %IACS"}));
        press("Next");
        EXPECT_EQ(rowLabels(window()), QStringList({"4.00 mils", "10.00 mils"}));
        press("Next");
        placeProbe(air, bare);
        press("Next");
        // The wizard asks for both coupons under one shim before it goes on to the next: six
        // placements after the one in air. The help text is checked each time, so that a change of
        // order is noticed where it happens.
        for (const Qt::Key shim : {bare, under4Mils, under10Mils}) {
            for (const auto& [coupon, name] : {std::pair{iacs32, "32.00 %IACS"}, std::pair{iacs61, "61.01 %IACS"}}) {
                placeProbe(coupon, shim);
                EXPECT_TRUE(state().HelpText().contains(name)) << state().HelpText().toStdString();
                press("Next");
            }
        }
        EXPECT_TRUE(state().HelpText().startsWith("Calibration complete!"));
        look("calibrated");
        press("Done");
    }

    void readACouponThatTheWizardNeverSaw()
    {
        // 43.1 lies between the calibrated 32.00 and 61.01, so these readings test the curve
        // between its points, at each shim.
        for (const auto& [shim, mils] : {std::pair{bare, 0}, std::pair{under4Mils, 4}, std::pair{under10Mils, 10}}) {
            placeProbe(iacs43, shim);
            EXPECT_NEAR(conductivity().bigtext.toDouble(), 43.1, 0.9);
            EXPECT_NEAR(liftoff().bigtext.toDouble(), mils, 0.3);
        }
        look("reading");
    }

    void setAlarm(const QString& softKey, const QString& least, const QString& most)
    {
        press(softKey);
        change("Alarm:", "On");
        chooseRow("Min Allowable");
        enter(least);
        chooseRow("Max Allowable");
        enter(most);
        look("limits");
        press(Left);
    }

    void expectAlarms(bool ofConductivity, bool ofLiftoff)
    {
        EXPECT_EQ(conductivity().alarming, ofConductivity) << conductivity().bigtext.toStdString();
        EXPECT_EQ(liftoff().alarming, ofLiftoff) << liftoff().bigtext.toStdString();
        // The verdict and the alarm output are shared by both charts, and go on when either is out
        // of its limits.
        EXPECT_EQ(verdict() == Verdict::Alarming, ofConductivity || ofLiftoff);
        EXPECT_EQ(output("alarm") == "true", ofConductivity || ofLiftoff);
        look("alarms");
    }
};

} // namespace

TEST_F(Conductivity, TheWizardLeadsToTrueReadingsAndEachHasItsAlarm)
{
    chooseTechnique("Conductivity and Coating Thickness", "Paint Thickness 240 kHz");
    calibrate();
    readACouponThatTheWizardNeverSaw();

    stop();
    openPanel(PanelFunction::Alarms);
    // With 30 to 50 %IACS and 2 to 6 mils allowed, the coupon of 43 under 4 mils is inside both.
    // The coupon of 24 breaks only the first, and 10 mils only the second.
    setAlarm("Conductivity Alarms", "30", "50");
    setAlarm("Liftoff Alarms", "2", "6");
    start();
    placeProbe(iacs43, under4Mils);
    expectAlarms(false, false);
    placeProbe(iacs24, under4Mils);
    expectAlarms(true, false);
    placeProbe(iacs43, under10Mils);
    expectAlarms(false, true);
    EXPECT_EQ(faults(), QStringList());
}
