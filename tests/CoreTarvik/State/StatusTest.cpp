/*
 * Checks how the unit reacts to what its instrument reports: faults, arrays being attached, and
 * the link being lost and found. Reports are either handed to state directly, as the fault signal
 * and the probe inquiries are, or arise on the simulated unit when a setting is changed and time
 * is run on. The outcome shows in the collected faults, in the probe's data, in the active panel
 * and in whether acquisition goes on. A stop, a refusal or a change of mode must not outlast its
 * cause.
 */
#include "support/Instrument/TestInstrument.h"

namespace {

struct Status : testing::Test, TestInstrument {
    void useArrayTechnique()
    {
        technique.setApplication("Surface Array");
        technique.setProbe(ProbeType::SurfaceArray);
        controller.SelectTechnique(technique);
    }

    // The usage figures are the same for each array, so tests differ just in the part number: 61
    // seconds read as 00:01:01, and the distance of 5022 as 10 cm.
    static Inquiry array(const QString& partNumber)
    {
        return {.FlexArrayPresent = true,
                .FlexArrayPartNumber = partNumber,
                .FlexArrayName = "Own name",
                .FlexArrayDistance = 5022,
                .FlexArraySeconds = 61};
    }
};

TEST_F(Status, AFaultIsShownLoggedOrDroppedAndMayStopAcquisition)
{
    // An empty shown text means that nothing reaches the operator. Being an error is not enough to
    // stop a run: 1003 and 1026 stop it, while 1024, 1016 and 1019 do not. A fault without a text
    // of its own is shown by its number, as 1003 is.
    const struct {
        FaultInfo fault;
        QString shown;
        bool stops;
    } cases[] = {
        {{.Fault = 1015, .IsFatal = true}, "Received fault:\nNo data from instrument.", true},
        {{.Fault = 1003, .IsError = true}, "Received fault:\n1003", true},
        {{.Fault = 1024, .IsError = true}, "Received fault:\nCORVANE-iD problem.", false},
        {{.Fault = 1026, .IsError = true}, "Received fault:\nCRC problem.", true},
        {{.Fault = 128, .IsWarning = true}, "Received fault:\nFailed Instrument Null.", false},
        {{.Fault = 1000, .IsWarning = true}, "", false},
        {{.Fault = 1016, .IsError = true, .Param1 = 71}, "", false},
        {{.Fault = 1019, .IsError = true, .Param1 = 3300, .Param2 = 2950}, "", false},
    };
    // Opened before the loop, since the two faults that go to the log are looked for after it.
    const LogCapture log;
    for (const auto& [fault, shown, stops] : cases) {
        SCOPED_TRACE(fault.Fault);
        faults.clear();
        // A fault of the round before may have ended the run, so each round starts one.
        controller.StartAcquisition();
        emit state.Status().Fault(fault);
        EXPECT_EQ(faults.join(""), shown);
        EXPECT_EQ(state.IsAcquiring(), !stops);
    }
    EXPECT_TRUE(log.contains("Temperature too high.\n\n71 Degrees c"));
    // The parameters are written in thousandths: 3300 becomes 3.3 and 2950 becomes 2.95.
    EXPECT_TRUE(log.contains("Expected: 3.3\nActual: 2.95"));
}

TEST_F(Status, ANewArrayOpensTheProbePanelWithItsUsage)
{
    useArrayTechnique();
    options.setLengthUnit(LengthUnit::CM);
    state.Status_ProbeChanged(array("ORVIL-K07"));
    EXPECT_EQ(state.ActivePanel(), PanelFunction::ProbeInfo);
    // The name comes from the part number, not from the array's own name, which serves for a part
    // number that is not known, as with STRANGER below.
    EXPECT_EQ(probe.FlexName(), "ORVIL-04X012/60to2400kHz-0003007");
    EXPECT_EQ(probe.FlexDistance(), "10 cm");
    EXPECT_EQ(probe.FlexTime(), "00:01:01");

    state.setActivePanel(PanelFunction::Display);
    // The same array reported again is no news and must not pull the operator out of the Display
    // panel.
    state.Status_ProbeChanged(array("ORVIL-K07"));
    EXPECT_EQ(state.ActivePanel(), PanelFunction::Display);
    state.Status_ProbeChanged(array("STRANGER"));
    EXPECT_EQ(probe.FlexName(), "Own name");
}

TEST_F(Status, AnArrayUnderAPencilTechniqueHasNoDistance)
{
    controller.SelectTechnique(technique);
    // Reports usage under the id that the probe already has. The time is taken over, but the
    // distance stays empty with a pencil technique.
    state.Status_FlexUsageUpdate(array(probe.FlexId()));
    EXPECT_EQ(probe.FlexDistance(), "");
    EXPECT_EQ(probe.FlexTime(), "00:01:01");
}

TEST_F(Status, AMismatchedArrayRefusesTheStartAndIsComplainedOfUntilItMatches)
{
    useArrayTechnique();
    controller.simulateOneWireInstall();
    // The start is refused with one fault, and the technique view is opened so that a fitting
    // technique can be picked.
    controller.StartAcquisition();
    EXPECT_FALSE(state.IsAcquiring());
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].startsWith("PROBE TYPE MISMATCH DETECTED"));
    EXPECT_EQ(state.TechniqueState(), TechFunction::TechView);

    state.setProbeMismatch(true);
    // With the mismatch still standing, another install complains again; the matching array below
    // adds no third fault.
    controller.simulateOneWireInstall();
    EXPECT_EQ(faults.size(), 2);
    state.Status_ProbeChanged(array("QMBT-620"));
    EXPECT_EQ(faults.size(), 2);
    EXPECT_EQ(state.ActivePanel(), PanelFunction::ProbeInfo);
}

TEST_F(Status, AnArrayAttachedOnTheSimulatedUnitIsTheOneItsInstrumentGoesOnReporting)
{
    useArrayTechnique();
    // An install may bring an array of another family, so it is repeated until the family fits the
    // technique. A start would be refused otherwise.
    do
        controller.simulateOneWireInstall();
    while (probe.FlexFamily() != technique.ArrayAssembly());
    // Noted before the run, because two seconds of reports from the instrument must neither
    // replace the array nor raise a fault.
    const QStringList attached{probe.FlexId(), probe.FlexSN()};
    controller.StartAcquisition();
    runFor(2s);
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_EQ(QStringList({probe.FlexId(), probe.FlexSN()}), attached);
}

TEST_F(Status, AnArrayPluggedInDuringReviewIsTheLiveOneAfterwards)
{
    record(100ms);
    controller.SelectStoredDataFile(saveDataFile("run"));
    state.Status_ProbeChanged(array("ORVIL-K07"));
    // During the review the probe shows the array of the recorded file. The newly plugged one is
    // kept aside and appears when the review ends.
    EXPECT_EQ(probe.FlexId(), "QMBT-620");
    controller.exitReviewMode();
    EXPECT_EQ(probe.FlexId(), "ORVIL-K07");
}

TEST_F(Status, ALostRemoteInstrumentStopsAcquisitionAndTurnsToSimulation)
{
    controller.StartAcquisition();
    unit.settings().set("instrument/connected", "false");
    // The loss is noticed as time runs on, not at the moment the setting changes.
    runFor(1s);
    EXPECT_FALSE(state.IsAcquiring());
    EXPECT_EQ(options.AcquisitionMode(), AcquisitionMode::Simulation);
    EXPECT_EQ(faults, QStringList{"Lost Connection To Instrument"});

    // Back again, the link shows no fault; lost once more in the tools, it leaves them.
    unit.settings().set("instrument/connected", "true");
    state.setActivePanel(PanelFunction::Tools);
    state.setToolsState(ToolsFunction::ToolsEdit);
    runFor(1s);
    EXPECT_EQ(faults.size(), 1);
    unit.settings().set("instrument/connected", "false");
    runFor(1s);
    // The second loss is added to the list after the first; it has a longer text because the tools
    // were open.
    EXPECT_EQ(faults.value(1), "Lost Connection To Instrument, exiting Tools");
    EXPECT_EQ(state.ToolsState(), ToolsFunction::Idle);
}

TEST_F(Status, TheLinkBringsBackItsAcquisitionModeUnlessTheOperatorChoseOneMeanwhile)
{
    using enum AcquisitionMode;
    // Each row gives the mode before the loss, what the operator picks while the link is down, and
    // the mode expected once it is back. Picking Simulation while already in it counts as a
    // choice, so that row stays in Simulation, whereas the row without a choice returns to Normal.
    const struct {
        const char* what;
        AcquisitionMode before;
        std::vector<AcquisitionMode> chosenMeanwhile;
        AcquisitionMode after;
    } cases[] = {
        {"nothing chosen", Normal, {}, Normal},
        {"nothing chosen, from another mode", Remote, {}, Remote},
        {"simulation chosen while in it", Normal, {Simulation}, Simulation},
        {"normal chosen", Remote, {Normal}, Normal},
        {"normal and then simulation chosen", Normal, {Normal, Simulation}, Simulation},
        {"simulation before the loss", Simulation, {}, Simulation},
    };
    for (const bool running : {false, true}) {
        for (const auto& [what, before, chosenMeanwhile, after] : cases) {
            SCOPED_TRACE(testing::Message() << what << (running ? ", running" : ""));
            options.setAcquisitionMode(before);
            unit.settings().set("instrument/connected", "false");
            runFor(1s);
            // The loss must have led to Simulation in each row before the choices are applied, or
            // the rest would prove nothing.
            ASSERT_EQ(options.AcquisitionMode(), Simulation);
            for (const AcquisitionMode chosen : chosenMeanwhile)
                options.setAcquisitionMode(chosen);
            // Taken after the choices, because it decides whether a run survives. With Normal and
            // no choice it is Simulation, the link's return changes it to Normal, and the run
            // ends. With Remote and then Normal chosen it stays Normal, and the run goes on.
            const AcquisitionMode during = options.AcquisitionMode();
            if (running)
                controller.StartAcquisition();
            runFor(1s);
            const int simulated = data.NumSlices();

            // A run goes on only where its source stays; one that the link's return ended keeps what it had.
            unit.settings().set("instrument/connected", "true");
            runFor(1s);
            EXPECT_EQ(options.AcquisitionMode(), after);
            EXPECT_EQ(state.IsAcquiring(), running && after == during);
            if (running && after != during) {
                EXPECT_GE(data.NumSlices(), simulated);
            }
            // Ends a run that survived, so that the next row starts from a halted unit.
            controller.HaltAcquisition();
        }
    }
}

} // namespace
