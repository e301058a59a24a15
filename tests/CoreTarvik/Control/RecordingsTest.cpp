/*
 * Checks what becomes of recordings when the data set, the stored files or the attached probe
 * change while something is under way. The first test leaves a request for a file name standing,
 * replaces the data set in each way of a table, and then gives a name that must file nothing. The
 * later tests delete the stored file that is loaded and step on from it, and change or re-report
 * the probe during a run. Their evidence is the files below the root, the data set and the list of
 * faults, which is emptied just before the step under test.
 */
#include "support/Instrument/TestInstrument.h"

using testing::IsEmpty;

namespace {

namespace fs = std::filesystem;

struct Recordings : testing::Test, TestInstrument {
    /// Every recording of that name, wherever it was filed.
    [[nodiscard]] std::vector<fs::path> recordingsNamed(const std::string& name) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            // The whole file name is compared, so "late" finds "late.tvk" but not "late2.tvk".
            if (entry.path().filename() == name + ".tvk")
                found.push_back(entry.path());
        }
        return found;
    }

    // Set by the test's body before the replacement runs, as the case that opens another recording
    // needs a file to open.
    fs::path earlier;
};

// One way of replacing the data set. The name becomes the suffix of the generated test, so it must
// be unique and made of letters, digits or underscores.
struct Replacement {
    const char* name;
    std::function<void(Recordings&)> replace;
};

void PrintTo(const Replacement& replacement, std::ostream* out)
{
    *out << replacement.name;
}

struct NameRequest : Recordings, testing::WithParamInterface<Replacement> {};

TEST_P(NameRequest, IsWithdrawnWhenItsDataSetIsReplacedAndNothingIsFiled)
{
    record(200ms);
    earlier = saveDataFile("earlier");
    // The counter has to exist before the action is emitted, as it cannot count a signal sent
    // before it is connected.
    const SignalCount asked(controller, &ECController::mainPageRequestSaveFileName);
    emit state.saveFileAction();
    ASSERT_EQ(asked(), 1);
    ASSERT_TRUE(controller.FileNameRequestStands());

    GetParam().replace(*this);
    EXPECT_FALSE(controller.FileNameRequestStands());
    faults.clear();
    // The name arrives although its request is gone, as from an entry that was finished too late.
    controller.FileNameEntryDone("late");
    EXPECT_THAT(recordingsNamed("late"), IsEmpty());
    // A replacement may report faults of its own, so only the message of a successful save is
    // ruled out.
    for (const QString& fault : faults)
        EXPECT_FALSE(fault.startsWith("Saved file as")) << fault.toStdString();
}

const Replacement replacements[] = {
    {"TechniqueChosen", [](Recordings& r) { r.selectTechnique("Bolt Holes", "Aluminum 500 kHz"); }},
    // Its channels are those of the live one, so the slices stay, and would be filed under the other technique.
    {"TechniqueOfTheSameChannelsChosen",
     [](Recordings& r) {
         // A failed ASSERT returns from this lambda only; the test's body still goes on to its
         // expectations.
         TarvoTechnique wing;
         wing.setName("Wing");
         ASSERT_TRUE(r.files.SaveTechnique(wing));
         r.selectTechnique("Surface Cracks", "Wing");
         ASSERT_GT(r.data.AvailableSlices(), 0);
     }},
    {"AnotherRecordingOpened", [](Recordings& r) { r.controller.SelectStoredDataFile(r.earlier); }},
    {"FactoryReset", [](Recordings& r) { r.await(r.controller.System().PerformFactoryReset(), 5s); }},
    {"ScanStarted", [](Recordings& r) { r.controller.StartAcquisition(); }},
    {"ReviewLeftBySuspension",
     [](Recordings& r) {
         // Opening a recording is itself a replacement, so the name is asked for again inside the
         // review. It is this second request that the suspension has to withdraw.
         r.controller.SelectStoredDataFile(r.saveDataFile("reviewed"));
         emit r.state.saveFileAction();

         r.controller.HandleSuspension();
         r.controller.HandleResume();
     }},
    {"TestEntered",
     [](Recordings& r) {
         r.state.setActivePanel(PanelFunction::Tools);
         r.state.toggleSweptFrequencyAction();
     }},
};

INSTANTIATE_TEST_SUITE_P(, NameRequest, testing::ValuesIn(replacements),
                         [](const testing::TestParamInfo<Replacement>& info) { return info.param.name; });

TEST_F(Recordings, ANameTypedOverDataThatHasGoneFilesNothing)
{
    record(200ms);
    emit state.saveFileAction();
    // The data set is emptied directly, between the request and the name, so the name is entered
    // with nothing left to file.
    data.clearData();
    controller.FileNameEntryDone("empty");
    EXPECT_THAT(recordingsNamed("empty"), IsEmpty());
}

TEST_F(Recordings, SteppingFromADeletedFileGoesOnFromWhereItStood)
{
    record(100ms);
    const fs::path a = saveDataFile("a"), b = saveDataFile("b"), c = saveDataFile("c");
    for (const auto& [direction, expected] : {std::pair{1, c}, std::pair{-1, a}}) {
        // The list is laid out afresh for each direction, as the file in the middle is forgotten
        // during the pass. With b gone, a step forward must load c and a step back a.
        controller.cached_filepaths() = {a, b, c};
        controller.SelectStoredDataFile(b);
        // As the file browser deletes it.
        fs::remove(b);
        controller.ForgetStoredDataFile(b);
        faults.clear();

        direction > 0 ? controller.SelectNextStoredDataFile() : controller.SelectPrevStoredDataFile();
        EXPECT_EQ(controller.LastFileLoaded(), expected) << direction;
        EXPECT_THAT(faults, IsEmpty());
        // Puts a file back at b, with the bytes of a, so that the next pass can open it before
        // deleting it again.
        writeFile(b, contentOf(a));
    }
}

/// The instrument says that something else is attached now: what the simulated unit cannot do by itself.
std::function<void(Recordings&)> reported(void (*change)(Inquiry&))
{
    // The change is made to a copy, so the instrument's own status still describes what is really
    // attached. As `change` is a plain function pointer, the lambdas given to it cannot capture
    // anything.
    return [change](Recordings& r) {
        Inquiry attached = r.state.Status().OneWireInquiry;
        change(attached);
        emit r.state.Status().ProbeChanged(attached);
    };
}

QStringList identityOf(const TarvoProbeInfo& probe)
{
    return {probe.FlexId(), probe.FlexSN(), probe.DruvaId(), probe.DruvaSN()};
}

TEST_F(Recordings, AProbeChangedDuringARunEndsItThereAndTheRecordingNamesTheFirst)
{
    const struct {
        const char* name;
        std::function<void(Recordings&)> change;
    } changes[] = {
        {"AnotherArray", [](Recordings& r) { r.controller.simulateOneWireInstall(); }},
        {"ArrayPulled", [](Recordings& r) { r.controller.simulateOneWireRemoval(); }},
        {"AnotherScanner", reported([](Inquiry& attached) { attached.DruvaPartNumber = "006"; })},
        {"ScannerPulled", reported([](Inquiry& attached) { attached.DruvaPresent = false; })},
        // Another probe of the same model, with no removal before it.
        {"AnotherScannerOfTheModel", reported([](Inquiry& attached) { attached.DruvaSerialNumber += "1"; })},
        {"AnotherArrayOfTheModel", reported([](Inquiry& attached) { attached.FlexArraySerialNumber += "1"; })},
    };
    controller.SelectApplication("Surface Array");
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // An array of the technique's family in the socket; an empty one only reads as the rigid array.
        while (probe.FlexSN().isEmpty() || probe.FlexFamily() != technique.ArrayAssembly())
            controller.simulateOneWireInstall();
        runFor(1100ms);
        // Back to what is really attached, after a change that was only reported.
        emit state.Status().ProbeChanged(state.Status().OneWireInquiry);
        const QStringList first = identityOf(probe);
        controller.StartAcquisition();
        runFor(2s);
        ASSERT_TRUE(state.IsAcquiring());
        // Counted before the change, so that a single slice added after it, in the two seconds run
        // below, shows as a difference.
        const int measured = data.AvailableSlices();
        faults.clear();

        change(*this);
        EXPECT_FALSE(state.IsAcquiring());
        EXPECT_THAT(faults, testing::ElementsAre("Probe changed, acquisition stopped"));
        runFor(2s);
        EXPECT_EQ(data.AvailableSlices(), measured) << "nothing of the second probe";

        // The recording is written and opened again, so the identity compared next is the one that
        // the file gives, not that of the probe now attached.
        controller.SelectStoredDataFile(saveDataFile(name));
        EXPECT_EQ(identityOf(data.ProbeInfo()), first);
        EXPECT_EQ(data.AvailableSlices(), measured);
        // The passes share one instrument, and the next has to start a run on live data.
        controller.exitReviewMode();
    }
}

TEST_F(Recordings, TheSameProbeReportedAgainDuringARunKeepsIt)
{
    controller.SelectApplication("Surface Array");
    while (probe.FlexFamily() != technique.ArrayAssembly())
        controller.simulateOneWireInstall();
    runFor(1100ms);
    controller.StartAcquisition();
    runFor(1s);
    Inquiry again = state.Status().OneWireInquiry;
    // Only the distance and the seconds differ. Presence, part numbers and serial numbers stay as
    // they were, so this must not count as another probe.
    again.FlexArrayDistance += 1000;
    again.FlexArraySeconds += 60;
    emit state.Status().ProbeChanged(again);
    runFor(1s);
    EXPECT_TRUE(state.IsAcquiring());
    EXPECT_THAT(faults, IsEmpty());
}

} // namespace
