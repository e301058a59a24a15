/*
 * Checks what the simulated instrument reports about itself: the status signals, the temperature
 * file and the diagnostics run. The status tests change a setting, call refreshStatus and look at
 * what StatusInfo emitted or stored. The self-tests send an action with ask and then move the
 * clock with wait, which also fetches the report. Neither kind sleeps, so the times in them are
 * exact.
 */
#include "Bench.h"

namespace {

using SimulatedStatus = InstrumentBench;

TEST_F(SimulatedStatus, AnnouncesEachChangeOnce)
{
    StatusInfo status;
    std::vector<int> faults, batteries;
    std::vector<bool> links;
    QStringList arrays;
    QObject::connect(&status, &StatusInfo::Fault, [&](const FaultInfo& fault) { faults.push_back(fault.Fault); });
    QObject::connect(&status, &StatusInfo::BatteryPercentChanged, [&](int percent) { batteries.push_back(percent); });
    QObject::connect(&status, &StatusInfo::ProbeChanged,
                     [&](const Inquiry& now) { arrays << now.FlexArrayPartNumber; });
    QObject::connect(&status, &StatusInfo::DeviceConnectionChanged,
                     [&](bool connected) { links.push_back(connected); });

    // The first refresh compares against an empty status, so it announces the battery at 87 and
    // the array that is attached, but no connection change.
    instrument.refreshStatus(status);
    set("fault", "1015");
    unit.settings().set("power/battery", "12");
    set("connected", "false");
    instrument.detachArray();
    EXPECT_FALSE(instrument.performBalance());
    instrument.refreshStatus(status);
    // Nothing has changed since the previous refresh, so this one must add no entry to the lists
    // compared below.
    instrument.refreshStatus(status);

    EXPECT_THAT(faults, testing::ElementsAre(1015, 128));
    EXPECT_THAT(batteries, testing::ElementsAre(87, 12));
    EXPECT_THAT(links, testing::ElementsAre(false));
    // A detached array is announced as a change to an empty part number.
    EXPECT_EQ(arrays, QStringList({"QMBT-620", ""}));
    EXPECT_FALSE(status.OneWireInquiry.isFirstGenerationCarrier());

    set("scanner_start", "true");
    EXPECT_TRUE(instrument.punchedScannerStartButton());
    // Asking about the button uses up the press, so the second call gives false without the
    // setting being put back.
    EXPECT_FALSE(instrument.punchedScannerStartButton());
}

TEST_F(SimulatedStatus, AFaultAndTheStatusCarryTheUnitsOwnFigures)
{
    struct Case {
        const char* fault;
        const char* board;
        const char* battery;
        double faultCelsius;
        // The sum loses its fraction towards zero: -12.5 + 6 = -6.5 gives -6, not -7, and 71.4 + 6
        // = 77.4 gives 77.
        int fpga; ///< 6 °C above the board.
    };
    for (const Case& now : {Case{"1016", "83", "87", 83, 89}, Case{"1017", "-12.5", "40", -12.5, -6},
                            Case{"1016", "71.4", "5", 71.4, 77}}) {
        SCOPED_TRACE(now.board);
        // A new StatusInfo for each case starts with nothing reported, while the instrument keeps
        // its state. The third case repeats fault 1016 after 1017, and it must be announced again.
        StatusInfo status;
        std::vector<FaultInfo> faults;
        QObject::connect(&status, &StatusInfo::Fault, [&](const FaultInfo& fault) { faults.push_back(fault); });
        set("board_celsius", now.board);
        unit.settings().set("power/battery", now.battery);
        set("fault", now.fault);
        instrument.refreshStatus(status);

        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].Fault, QString(now.fault).toInt());
        EXPECT_DOUBLE_EQ(faults[0].Param1, now.faultCelsius);
        EXPECT_EQ(status.FPGATemp, now.fpga);
        EXPECT_EQ(status.BatteryPct, QString(now.battery).toInt());
    }
}

TEST_F(SimulatedStatus, WritesTemperaturesInTenthsOfAKelvin)
{
    const auto file = places().local / "temperature.csv";
    // The file must exist before the setting changes, or last_write_time throws. The change alone
    // has to rewrite it, as no refresh is called.
    const auto before = last_write_time(file);
    set("cpu_celsius", "80.1");
    // 80.1 °C is 353.25 K, or 3532.5 tenths, and is written as 3532 with the half dropped.
    EXPECT_TRUE(contentOf(file).startsWith("2472,\"3532\",\"3581\"\r\n248C,"));
    EXPECT_GT(last_write_time(file), before);
}

class SelfTest : public InstrumentBench {
protected:
    void ask(DiagAction action)
    {
        control.Action = action;
        instrument.controlDiagnostics(control);
    }
    void wait(Platform::Uptime time)
    {
        // The clock moves before the report is fetched, so report shows the state at the end of
        // the wait. Without a call to wait, an action sent by ask leaves report as it was.
        clock.advance(time);
        instrument.reportDiagnostics(control, report);
        report.PopulateResults(control);
    }

    DiagControl control{.Date = QDate(2026, 3, 9)};
    DiagReport report;
};

TEST_F(SelfTest, RunsInTimeAndStandsStillWhilePaused)
{
    ask(DiagAction::START);
    wait(1800ms);
    ASSERT_EQ(report.NumTests, 6);
    EXPECT_TRUE(report.TestReports[0].Pass());
    EXPECT_TRUE(report.TestReports[1].IsRunning());
    // The figures fit six tests of 1200 ms: 1800 ms is one and a half tests, so the second stands
    // at 50 percent and the whole at 1.5 / 6 = 25 percent.
    EXPECT_EQ(report.PercentInProgress, 50);

    ask(DiagAction::PAUSE);
    wait(60s);
    EXPECT_TRUE(report.IsPaused());
    EXPECT_EQ(report.PercentTotal, 25);

    ask(DiagAction::CONTINUE);
    // Together with the 1800 ms before the pause this makes 7200 ms, just enough for six tests.
    // Had the paused minute counted, the total above would have moved from 25.
    wait(5400ms);
    EXPECT_TRUE(report.IsDone());
    EXPECT_TRUE(report.allPassed());
    EXPECT_FALSE(report.toHTML(control).contains("FAIL"));
}

TEST_F(SelfTest, AnAbortedRunHasNotPassed)
{
    ask(DiagAction::START);
    wait(3s);
    ask(DiagAction::ABORT);
    wait(60s);
    // An aborted run counts as done, so IsDone alone does not tell success; allPassed has to be
    // asked as well.
    EXPECT_TRUE(report.IsDone());
    EXPECT_FALSE(report.allPassed());
}

TEST_F(SelfTest, AFailureIsNamedInTheReport)
{
    set("failing_test", "13");
    control.GroupTestReq = DiagReportGroup::DIAGNOSTICS_W_ARRAY;
    // The angle brackets check that text is escaped on its way into the HTML, where it must appear
    // as &lt;7&gt;.
    report.InstSN = "<7>";
    ask(DiagAction::START);
    wait(60s);
    EXPECT_EQ(report.GeneralMessage, "Failed tests = 1");
    ASSERT_FALSE(report.TestReports.empty());
    EXPECT_TRUE(report.TestReports.back().Fail());
    EXPECT_TRUE(report.TestReports.back().Comments().startsWith("Weakest coil"));
    for (const char* text : {"Array Check (Ext.)", "FAIL", "2026-03-09", "&lt;7&gt;"})
        EXPECT_TRUE(report.toHTML(control).contains(text)) << text;
}

} // namespace

TEST_F(SelfTest, TheTemperaturesAreTheBoardsOwnAndFailOverTheirLimit)
{
    // The limits are inclusive: 80 still passes. At 83 the board is over its limit while its FPGA,
    // at 89, is within its own, so one bad reading fails the test, and the message counts tests,
    // not readings.
    struct Case {
        const char* board;
        double fpga;
        bool passes;
    };
    // The board is tested to 80 °C, its FPGA, 6 °C above it, to 90 °C; the unit shuts down at 85 °C.
    for (const Case& heat : {Case{"41", 47, true}, Case{"80", 86, true}, Case{"83", 89, false}}) {
        SCOPED_TRACE(heat.board);
        set("board_celsius", heat.board);
        ask(DiagAction::START);
        wait(60s);
        StatusInfo status;
        instrument.refreshStatus(status);

        ASSERT_EQ(report.TestReports.at(1).Test, DiagTest::Temperature);
        const std::vector<DiagReading>& readings = report.TestReports[1].readings;
        ASSERT_EQ(readings.size(), 2u);
        EXPECT_DOUBLE_EQ(readings[0].value, QString(heat.board).toDouble());
        EXPECT_DOUBLE_EQ(readings[1].value, heat.fpga);
        EXPECT_EQ(status.FPGATemp, heat.fpga) << "the status screens show what the report says";
        EXPECT_EQ(report.TestReports[1].Pass(), heat.passes);
        EXPECT_EQ(report.GeneralMessage, heat.passes ? "All tests passed" : "Failed tests = 1");
        EXPECT_EQ(report.toHTML(control).contains("FAIL"), !heat.passes);
    }
}

TEST_F(SelfTest, TheArrayCheckFailsWithoutAnArrayAttached)
{
    control.GroupTestReq = DiagReportGroup::DIAGNOSTICS_W_ARRAY;
    // The attached case comes first, because the loop detaches the array and never puts it back.
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached);
        if (!attached)
            instrument.detachArray();
        ask(DiagAction::START);
        wait(60s);
        ASSERT_EQ(report.TestReports.back().Test, DiagTest::ArrayCheck);
        EXPECT_EQ(report.TestReports.back().Pass(), attached);
        EXPECT_EQ(report.GeneralMessage, attached ? "All tests passed" : "Failed tests = 1");
    }
}
