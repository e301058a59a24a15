#include "CoreTarvik/Data/Files/DataFile.h"
#include "Tarvik/Widgets/Pads/KeyBoard.h"
#include "Tarvik/Widgets/Pads/KeyPad.h"
#include "support/App/TestApp.h"

#include <map>

namespace fs = std::filesystem;
using enum ButtonType;

// Every mode of the instrument against every event that can end it or cross it. Whatever ends a mode ends it before
// anything is written; nothing is kept that the instrument did not measure or the operator did not accept; what the
// operator accepted and saw is kept, in memory and as a restart finds it; no message claims what did not happen.

namespace {

constexpr auto pencilApp = "Surface Cracks";
constexpr auto pencil = "Aluminum 200 kHz";

/// What a mode owns, as the live instrument holds it and as a restart would find it.
struct Kept {
    QString memory, disk;
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& kept, std::ostream* out)
{
    *out << "memory " << kept.memory.toStdString() << ", disk " << kept.disk.toStdString();
}

struct Table;

/// A mode, from the operator's way in to what it leaves behind.
struct Mode {
    const char* name;
    /// Chooses the technique and sets up what the mode will work on.
    std::function<void(Table&)> prepare;
    /// Goes into the mode and changes there what the operator would: a value typed, points taken, a view turned.
    std::function<void(Table&)> enter;
    std::function<bool(Table&)> on;
    /// Its own Enter or Done, and its own Cancel.
    std::function<void(Table&)> accept, cancel;
    std::function<Kept(Table&)> kept;
    /// A change made in the mode shows at once and stays however the mode ends, as a setter's does.
    bool appliesLive = false;
    /// What its Done leaves, or a change that it applies leaves whenever it ends.
    std::optional<Kept> accepted;
    /// What it changes is the attached probe's record, which a restart or another technique reads afresh: what stays
    /// is only what `Kept::disk` holds.
    bool followsProbe = false;
    /// What its Done accepts is the wizard's around it, which only the wizard's own Done stores: a restart gives it
    /// back.
    bool withinAWizard = false;
    /// Nothing done in it comes from the instrument, so nothing that it tried took: what it shows is what was there.
    bool takesNothing = false;
    /// Lets it run its course after the event, where it has one of its own.
    std::function<void(Table&)> settle;
    /// What its Done tells the operator, when it writes a file.
    const char* says = nullptr;
    /// Files that its Done writes, beside its own set-up.
    std::function<bool(const fs::path&)> writes = [](const fs::path&) { return false; };
};

/// What becomes of a mode when the event comes.
enum class Outcome {
    Ends,         ///< what was there before it stands
    Keeps,        ///< it ends, and what was changed in it stands
    Holds,        ///< it goes on, and nothing of it is stored yet
    CannotHappen, ///< see the table
};

struct Event {
    const char* name;
    std::function<void(Table&)> raise;
    /// A reset puts every technique back as the factory made it.
    bool rewritesTechniques = false;
    /// The technique that the event makes live, in place of the one that the mode worked on.
    const char* makesLive = nullptr;
    /// The program starts again, and finds what was kept.
    bool restarts = false;
};

/// A unit with its SD card and a drive, switched on.
struct Table : testing::Test, TestApp {
    Table()
    {
        writeFile(places().documents / Platform::Places::CardFolder / Platform::Places::CardMarker, "");
        drive = plugDrive();
        switchOn();
        listen();
    }

    void listen()
    {
        QObject::connect(&state(), &AppState::mainPageShowFault, [this](const QString& message) { told << message; });
        QObject::connect(&controller(), &ECController::mainPageShowWaitFrame, [this] { ++waits; });
    }

    void restart()
    {
        updateSaid.clear();
        switchOff();
        switchOn();
        listen();
    }

    /// Touches away what the banner shows, which would otherwise take the next key or touch.
    void clearBanner()
    {
        while (!faults().isEmpty())
            tapAt(page(), page().rect().center());
    }

    void set(const QString& key, const QString& value) { unit.settings().set("instrument/" + key, value); }

    void record(std::chrono::milliseconds time)
    {
        press(LeftHold);
        wait(time);
        press(RightHold);
    }

    /// The set-up of a stored technique, as a restart would load it.
    [[nodiscard]] static std::unique_ptr<ECData> storedSetup(const QString& app, const QString& name)
    {
        FileHandler& files = controller().Files();
        const auto stored = FileHandler::LoadTechnique(files.GetApplicationFolder(app, false), app, name, false);
        if (!stored)
            return nullptr;
        auto setup = std::make_unique<ECData>();
        setup->init(*stored, controller().ProbeInfo());
        files.LoadSetup(*setup);
        return setup;
    }

    /// Every file that the unit keeps, but for its logs.
    [[nodiscard]] std::map<fs::path, QByteArray> filesNow()
    {
        std::map<fs::path, QByteArray> found;
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            if (entry.is_regular_file() && entry.path().extension() != ".log" && entry.path().extension() != ".ini")
                found[entry.path()] = contentOf(entry.path());
        }
        return found;
    }

    /// The one file whose name ends so.
    [[nodiscard]] fs::path find(const std::string& ending)
    {
        for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
            if (entry.path().filename().string().ends_with(ending))
                return entry.path();
        }
        throw std::runtime_error("no file " + ending);
    }

    /// The folder of the live technique's set-up and of its copy beside it.
    [[nodiscard]] static fs::path setupFolder()
    {
        const TarvoTechnique& live = technique();
        return *controller().Files().CacheFolder() / "Applications" / Utilities::toPath(live.CachedApplication()) /
               Utilities::toPath(live.CachedName());
    }

    /// The files that the unit writes for itself whenever it likes: the last used technique, its options and counters.
    [[nodiscard]] bool unitsOwn(const fs::path& file)
    {
        const fs::path cache = *controller().Files().CacheFolder();
        return file.parent_path() == cache || std::ranges::find(file, fs::path("Last Used")) != file.end() ||
               file.filename() == "runtimes.dat" || file.parent_path() == places().local ||
               std::ranges::mismatch(places().temporary, file).in1 == places().temporary.end();
    }

    QStringList told;
    /// The wait frames shown: a null's, a reset's or a wipe's.
    int waits = 0;
    /// As the event came.
    struct {
        int waits = 0;
        int wizardStep = 0;
    } beforeEvent;
    fs::path drive;
    const Mode* mode = nullptr;
    std::optional<QCoro::Task<>> resetting;
    /// What the update tool has said since the update was confirmed.
    QString updateSaid;
    /// The update tool said so, before or after a restart.
    bool committed = false;
};

// ---- the modes

QString rotationIn(const ECData* setup)
{
    return setup ? QString::number(setup->geometry().RotationSetting(0)) : "none";
}

/// The pencil technique set up at 20 degrees; what a mode over it leaves is the technique in use and its rotation.
void onPencil(Table& t)
{
    t.chooseTechnique(pencilApp, pencil);
    TestApp::controller().SetRotation(0, 20);
    t.wait(1500ms);
}

Kept pencilKept(Table&)
{
    const bool live = !TestApp::state().ReviewMode() && !TestApp::state().inTestMode();
    return {TestApp::technique().CachedName() + " " +
                (live ? QString::number(TestApp::controller().GetRotation(0)) : QString("in its mode")),
            rotationIn(Table::storedSetup(pencilApp, pencil).get())};
}

void review(Table& t)
{
    t.record(1s);
    t.openPanel(PanelFunction::Tools);
    t.press("Save File");
    t.enter("reviewed");
    TestApp::controller().SelectStoredDataFile(t.find("reviewed.tvk"));
    t.wait(100ms);
    TestApp::controller().RotateBy(5);
    t.wait(1500ms);
}

void testMode(Table& t, const char* key)
{
    t.openPanel(PanelFunction::Tools);
    t.press("Tools...");
    t.press(key);
    t.wait(100ms);
    TestApp::controller().RotateBy(3);
    t.wait(1500ms);
}

/// A recording made, its name being typed.
void nameRequest(Table& t)
{
    t.record(1s);
    t.openPanel(PanelFunction::Tools);
    t.press("Save File");
    typeOnPad(t.window(), "half");
}

Kept recordingsKept(Table& t)
{
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(t.root.path()))
        count += entry.path().extension() == ".tvk";
    return {QString::number(count), QString::number(count)};
}

DepthUnit depthUnit()
{
    return TestApp::controller().Options().DepthUnit();
}

/// Calibration, Manage Calibration, Adjust Depth Curves, and the curve type turned from Off to a Volts curve.
void depthCurveSetter(Table& t)
{
    t.openPanel(PanelFunction::Calibration);
    t.press("Manage Calibration");
    t.chooseRow("Adjust Depth Curves");
    t.press(Select);
    t.press(Down, 2);
}

Kept curveKept(Table&)
{
    const auto curve = [](const TarvoTechnique& of) {
        return QString::number(int(of.GetChan(0)->CurveState(depthUnit())));
    };
    // The technique's own setting, edited and not saved: a restart finds it in the copy of the last used technique.
    const auto cached = TestApp::controller().Files().GetCachedTechnique(pencilApp);
    return {curve(TestApp::technique()) + " shown, " + curve(TestApp::data().Technique()) + " recorded",
            cached ? curve(*cached) : "none"};
}

constexpr auto paint = "Paint Thickness 240 kHz";
constexpr auto conductivityApp = "Conductivity and Coating Thickness";

/// The wizard's list of coupons, 61.01 %IACS touched and "6" typed without Enter.
void couponTyped(Table& t)
{
    t.press(LeftHold);
    tapRow(t.window(), "61.01 %IACS");
    typeOnPad(t.window(), "6");
}

Kept couponsKept(Table&)
{
    const auto refs = [](const TarvoTechnique& of) {
        QStringList listed;
        for (const Material& material : of.ConductivityRefs())
            listed << material.name + " " + QString::number(material.resistivity);
        return listed.join(", ");
    };
    const auto cached = TestApp::controller().Files().GetCachedTechnique(conductivityApp);
    return {refs(TestApp::technique()), cached ? refs(*cached) : "none"};
}

constexpr auto alloys = "Alloy Sorting 60 kHz";
constexpr int air = 0, titanium = 2, alloy7075 = 6, copper = 9;

void place(Table& t, int coupon, int shim = 0)
{
    TestApp::controller().setConductivitySimulatedDataIndex(coupon);
    TestApp::controller().setConductivitySimulatedLiftoffLevel(shim);
    t.wait(1500ms);
}

enum class Step { Lists, AirNull, Coupons, Shims, Result };

/// The conductivity wizard taken to one of its steps: its lists, the null in air, a coupon or a coupon under a shim
/// taken, or its result. Each coupon is the wrong one, so that the fit differs from the one in force.
void conductivityWizardAt(Table& t, Step step)
{
    const AppState& state = TestApp::state();
    const int bare = std::max<int>(1, TestApp::technique().ConductivityRefs().size());
    t.press(LeftHold);
    const int wanted = step == Step::Lists     ? 0
                       : step == Step::AirNull ? 2
                       : step == Step::Coupons ? 4
                       : step == Step::Shims   ? 4 + bare
                                               : state.NumWizardSteps() - 1;
    constexpr int wrong[] = {titanium, alloy7075, copper};
    while (state.WizardStep() < wanted) {
        const int coupon = state.WizardStep() - 3;
        if (coupon >= 0)
            place(t, wrong[coupon % bare % 3], coupon >= bare ? 2 : 0);
        else if (state.WizardStep() == 2)
            place(t, air);
        t.press("Next");
    }
    ASSERT_EQ(state.WizardStep(), wanted);
}

QString conductivityPoints(const ECData& of)
{
    QStringList listed;
    for (const std::vector<EcDataPoint>& curve : of.conductivity().points().cond_cal_pts) {
        for (const EcDataPoint point : curve)
            listed << QString("%1,%2").arg(point.h).arg(point.v);
    }
    return listed.join(" ");
}

Kept conductivityKept(Table&)
{
    const auto stored = Table::storedSetup(conductivityApp, alloys);
    return {conductivityPoints(TestApp::data()), stored ? conductivityPoints(*stored) : "none"};
}

Mode conductivityWizard(const char* name, Step step)
{
    return {.name = name,
            .prepare = [](Table& t) { t.chooseTechnique(conductivityApp, alloys); },
            .enter = [step](Table& t) { conductivityWizardAt(t, step); },
            .on = [](Table&) { return TestApp::state().CalibratingConductivity(); },
            .accept = [](Table& t) { t.press("Done"); },
            .cancel = [](Table& t) { t.press("Cancel"); },
            .kept = conductivityKept};
}

/// Held Select while acquiring, and the signal turned there.
void liveCalibration(Table& t)
{
    t.openPanel(PanelFunction::Calibration);
    t.press(LeftHold);
    t.hold(Select, 500ms);
    t.press("Adjust Rotation");
    t.hold(Up, 300ms);
}

Kept rotationKept(Table&)
{
    return {QString::number(TestApp::controller().GetRotation(0)),
            rotationIn(Table::storedSetup(pencilApp, pencil).get())};
}

/// A factory reset or an SD card wipe, waiting under "Please wait..." for a copy that does not end.
void waitingFor(Table& t, QCoro::Task<> (SystemOptions::*operation)())
{
    t.openPanel(PanelFunction::Tools);
    t.press("Tools...");
    FileHandler& files = TestApp::controller().Files();
    files.Processor().QueueCopy(t.find(".xml"), files.CacheFolder(), false);
    t.resetting = (TestApp::state().System().*operation)();
    t.wait(100ms);
}

/// Whatever a key under the wait could start: another technique, a test or a run.
Kept unitKept(Table&)
{
    const AppState& state = TestApp::state();
    return {QString("%1, test %2, acquiring %3")
                .arg(TestApp::technique().Name())
                .arg(state.inTestMode())
                .arg(state.IsAcquiring()),
            "what the unit keeps is in the files"};
}

/// A sweep of the noise test over four frequencies under way, its results bound for the drive.
void noiseTestRunning(Table& t)
{
    testMode(t, "Noise Test");
    t.press("Adjust Range");
    t.change("Increment", "Custom");
    t.enter("250");
    t.press(Left);
    t.press(LeftHold);
    t.wait(500ms);
}

/// Unless something ends it, the sweep runs to its end and saves its results.
void sweepToItsEnd(Table& t)
{
    t.runUntil([] { return !TestApp::state().IsAcquiring(); }, 20s);
}

Kept noiseResultsKept(Table& t)
{
    const QString count = QString::number(namesIn(t.drive / "Tarvik/NoiseTests").size());
    return {count, count};
}

/// The curve of the first channel turned to Volts, over three reference defects.
void onPencilWithACurve(Table& t)
{
    onPencil(t);
    depthCurveSetter(t);
    t.press(Select);
    TestApp::data().depthCurves().setDefectRefs({10, 20, 30});
    ASSERT_TRUE(TestApp::controller().Files().SaveSetup(TestApp::data()));
}

/// The reference defects listed, 20 mils touched and "5" typed without Enter.
void depthReferenceTyped(Table& t)
{
    t.press("Edit Cal Points");
    tapRow(t.window(), "20.00 mils");
    typeOnPad(t.window(), "5");
}

Kept depthReferencesKept(Table&)
{
    const auto refs = [](const ECData& of) {
        QStringList listed;
        for (const double mils : of.depthCurves().LenDefectRefs())
            listed << QString::number(mils);
        return listed.join(" ");
    };
    const auto stored = Table::storedSetup(pencilApp, pencil);
    return {refs(TestApp::data()), stored ? refs(*stored) : "none"};
}

/// The curve being calibrated, and the reading of the first reference typed in as 2 V.
void depthPointSet(Table& t)
{
    t.press("Calibrate Curve");
    t.press("Set");
    t.enter("2");
    t.press(Right);
}

QString depthPoints(const ECData& of)
{
    QString set;
    for (int which = 0; which < 3; ++which)
        set += of.depthCurves().HasDepthCurveCalPt(0, which) ? "x" : "-";
    return set;
}

Kept depthPointsKept(Table&)
{
    const auto stored = Table::storedSetup(pencilApp, pencil);
    return {depthPoints(TestApp::data()), stored ? depthPoints(*stored) : "none"};
}

/// The details of the first channel, held Select away, and its alarm turned on there.
void channelDetails(Table& t)
{
    t.openPanel(PanelFunction::Calibration);
    t.hold(Select, 500ms);
    tapRow(t.window(), "Alarm");
    tapRow(t.window(), "On-Inside");
}

Kept alarmKept(Table&)
{
    const auto alarm = [](const TarvoTechnique& of) { return QString::number(of.GetChan(0)->AlarmState()); };
    const auto cached = TestApp::controller().Files().GetCachedTechnique(pencilApp);
    return {alarm(TestApp::technique()) + " shown, " + alarm(TestApp::data().Technique()) + " recorded",
            cached ? alarm(*cached) : "none"};
}

constexpr auto array = "Cracks and Corrosion";

/// The array technique with its own probe, and a custom encoder of 300 counts an inch.
void onArray(Table& t)
{
    t.chooseTechnique("Surface Array", array);
    t.editCustomEncoderResolution();
    t.enter("300");
    t.wait(1500ms);
}

/// A run under way on the array technique, over the array that it was made for.
void arrayRun(Table& t)
{
    t.chooseTechnique("Surface Array", array);
    for (int probes = 0; probes < 20 && !t.faults().isEmpty(); ++probes)
        t.type(Qt::Key_F12);
    t.press(LeftHold);
    t.wait(2s);
}

/// Stops the run and saves it under a name.
void saveTheRun(Table& t)
{
    t.press(RightHold);
    t.openPanel(PanelFunction::Tools);
    t.press("Save File");
    t.enter("run");
}

void moveProbeAt(Table& t, const char* cmPerSecond, std::chrono::milliseconds time)
{
    t.unit.settings().set("instrument/scan_speed", cmPerSecond);
    t.wait(time);
}

/// The encoder's wizard at its start, its end or its validation, over a true 160 counts a centimetre.
void encoderWizardAt(Table& t, int step)
{
    t.unit.settings().set("instrument/encoder_counts", "160");
    t.chooseRow("Encoder Resolution");
    moveProbeAt(t, "0", 0s);
    t.press("Live Calibration");
    t.wait(500ms);
    if (step == 0)
        return;
    t.press("Set Start");
    moveProbeAt(t, "5.08", 2s);
    moveProbeAt(t, "0", 500ms);
    if (step == 1)
        return;
    t.press("Set End");
    t.enter("4");
}

Kept encoderKept(Table&)
{
    const auto counts = [](const std::optional<float> perCm) {
        return perCm ? QString::number(*perCm, 'f', 2) : QString("none");
    };
    const auto attached = [&](const TarvoProbeInfo& of) {
        const WheelEncoderInfo* const wheel = of.EncoderAssembly().Encoder1();
        return counts(wheel ? std::optional(wheel->CountsPerCm()) : std::nullopt);
    };
    return {attached(TestApp::state().ProbeInfo()) + " shown, " + attached(TestApp::data().ProbeInfo()) + " recorded",
            counts(TestApp::controller().Options().LastCustomEncoderResolution)};
}

Mode encoderWizard(const char* name, int step)
{
    return {.name = name,
            .prepare = onArray,
            .enter = [step](Table& t) { encoderWizardAt(t, step); },
            .on = [](Table&) { return TestApp::state().CalibratingEncoder(); },
            .accept = [](Table& t) { t.press("Done"); },
            .cancel = [](Table& t) { t.press("Cancel"); },
            .kept = encoderKept,
            .followsProbe = true};
}

/// A software update from the drive, confirmed and staging.
void updating(Table& t)
{
    writeFile(t.drive / "Tarvik/Updates/New.install", contentOf(testSource("CoreTarvik/Store/sample.install")));
    QObject::connect(&TestApp::state().System(), &SystemOptions::Output, [&t](const QString& text) {
        t.updateSaid += text;
        t.committed = t.committed || text.contains("The update is committed.");
    });
    t.openPanel(PanelFunction::Tools);
    t.press("Tools...");
    t.change("System Updates", "Update Software And Firmware");
    t.wait(1s);
    t.chooseRow("New");
    t.press("Ok");
    // The package is unpacked by the file queue's worker, in its own time: the events come while it stages.
    t.runUntil([&t] { return t.updateSaid.contains("Staging update."); }, 5s);
}

/// From Ok to its failure or to the restart that it asks for.
bool updateRuns(Table& t)
{
    return !t.updateSaid.isEmpty() && !t.updateSaid.contains("committed") &&
           t.unit.outputs().value("power") != "restart";
}

Kept updateKept(Table& t)
{
    const QString commit = t.committed ? "committed" : "not committed";
    return {commit + (TestApp::state().IsAcquiring() ? ", acquiring" : ""), commit};
}

Mode update(const char* name, const char* until)
{
    return {.name = name,
            .prepare = onPencil,
            .enter =
                [until](Table& t) {
                    updating(t);
                    t.runUntil([&t, until] { return t.updateSaid.contains(until); }, 5s);
                },
            .on = updateRuns,
            .accept = [](Table&) {},
            .kept = updateKept,
            .accepted = Kept{"committed", "committed"},
            // Unless something ends it, it goes on to its commit and asks for the restart.
            .settle = [](Table& t) { t.runUntil([&t] { return !updateRuns(t); }, 20s); }};
}

/// Presses the soft key where the mode still offers it: one that refuses may not.
void pressIfOffered(Table& t, const char* label)
{
    if (TestApp::softKeyTexts().contains(label))
        t.press(label);
}

bool standingIn(Table& t)
{
    return t.unit.settings().text("instrument/connected") == "false" &&
           TestApp::controller().Options().AcquisitionMode() == AcquisitionMode::Simulation;
}

/// The link lost over the pencil technique with a curve, and the operator going on regardless on the simulation that
/// stands in: a run with a display null, an instrument null and an Auto Rotate, then a depth-curve point over what it
/// recorded.
void standInRun(Table& t)
{
    t.set("connected", "false");
    t.wait(1100ms);
    t.clearBanner();
    t.openPanel(PanelFunction::Calibration);
    t.press(LeftHold);
    t.wait(1s);
    // Each refusal is told in the banner, which would take the next key.
    for (const char* null : {"Display Null", "Instrument Null"}) {
        pressIfOffered(t, null);
        t.wait(1500ms);
        t.clearBanner();
    }
    t.hold(Select, 500ms);
    pressIfOffered(t, "Adjust Rotation");
    pressIfOffered(t, "Auto Rotate");
    // It takes the reading once the signal has settled.
    t.wait(3s);
    t.clearBanner();
    t.hold(Select, 500ms);
    t.press(RightHold);
    t.wait(500ms);
    AppState& state = TestApp::state();
    state.adjustDepthCurvesAction();
    state.calibrateDepthCurvesAction();
    emit state.setUnsetDepthCalPointAction();
    if (visible<KeyPad>(t.window()))
        t.enter("2");
    t.clearBanner();
}

/// The pencil technique's rotation, null and depth-curve points, live or as its set-up holds them when another is
/// live, and the recordings made.
Kept standInKept(Table& t)
{
    const auto of = [](const ECData& setup) {
        const EcDataPoint null = setup.channel(0).coils().Null();
        return QString("rotation %1, null %2,%3, points %4")
            .arg(setup.geometry().RotationSetting(0))
            .arg(null.h)
            .arg(null.v)
            .arg(depthPoints(setup));
    };
    const auto stored = Table::storedSetup(pencilApp, pencil);
    const QString recordings = ", recordings " + recordingsKept(t).memory;
    const bool live = TestApp::technique().CachedName() == pencil;
    return {(live     ? of(TestApp::data())
             : stored ? of(*stored)
                      : "none") +
                recordings,
            (stored ? of(*stored) : "none") + recordings};
}

/// A recording made on the stand-in, stopped and offered for saving.
void saveStandInRecording(Table& t)
{
    if (!TestApp::state().IsAcquiring())
        t.press(LeftHold);
    t.wait(1s);
    t.press(RightHold);
    t.openPanel(PanelFunction::Tools);
    pressIfOffered(t, "Save File");
    if (visible<KeyBoard>(t.window()))
        t.enter("standin");
}

constexpr auto alloysCopy = "Copy of Alloy Sorting 60 kHz";

/// On the technique list of the conductivity application.
void onConductivityList(Table& t)
{
    while (TestApp::state().ActivePanel() != PanelFunction::Technique ||
           TestApp::state().TechniqueState() != TechFunction::AppList)
        t.openPanel(PanelFunction::Technique);
    t.chooseRow(conductivityApp);
}

/// A copy of the alloy technique made while neither had a set-up, then the original calibrated by its own wizard, and
/// the copy chosen.
void onAnUncalibratedCopy(Table& t)
{
    onConductivityList(t);
    t.goToRow(alloys);
    t.press("Copy");
    t.chooseRow(alloys);
    conductivityWizardAt(t, Step::Result);
    t.press("Done");
    if (TestApp::state().IsAcquiring())
        t.press(RightHold);
    onConductivityList(t);
    t.chooseRow(alloysCopy);
    place(t, copper);
}

/// The copy's own calibration points, live and in its set-up.
Kept copysPointsKept(Table&)
{
    const auto stored = Table::storedSetup(conductivityApp, alloysCopy);
    const bool live = TestApp::technique().CachedName() == alloysCopy;
    return {live ? conductivityPoints(TestApp::data()) : "another technique",
            stored ? conductivityPoints(*stored) : "none"};
}

const Mode modes[] = {
    {.name = "Run",
     .prepare = [](Table&) {},
     .enter = arrayRun,
     .on = [](Table&) { return TestApp::state().IsAcquiring(); },
     .accept = saveTheRun,
     .kept = recordingsKept,
     .accepted = Kept{"1", "1"},
     .says = "Saved file as:",
     .writes = [](const fs::path& file) { return file.extension() == ".tvk"; }},
    {.name = "Review",
     .prepare = onPencil,
     .enter = review,
     .on = [](Table&) { return TestApp::state().ReviewMode(); },
     .accept =
         [](Table& t) {
             t.openPanel(PanelFunction::Technique);
             t.press("Exit Review");
         },
     .kept = pencilKept},
    {.name = "SweptFrequency",
     .prepare = onPencil,
     .enter = [](Table& t) { testMode(t, "Swept Frequency"); },
     .on = [](Table&) { return TestApp::state().SweptFreqMode(); },
     .accept = [](Table& t) { t.press("Done"); },
     .kept = pencilKept},
    {.name = "NoiseTest",
     .prepare = onPencil,
     .enter = [](Table& t) { testMode(t, "Noise Test"); },
     .on = [](Table&) { return TestApp::state().NoiseTestMode(); },
     .accept = [](Table& t) { t.press("Done"); },
     .kept = pencilKept},
    {.name = "NameRequest",
     .prepare = onPencil,
     .enter = nameRequest,
     .on = [](Table&) { return TestApp::state().ShowingFilenameSetter(); },
     .accept = [](Table& t) { tapKey(t.window(), "Enter"); },
     .cancel = [](Table& t) { tapKey(t.window(), "close"); },
     .kept = recordingsKept,
     .accepted = Kept{"1", "1"},
     .says = "Saved file as:",
     .writes = [](const fs::path& file) { return file.extension() == ".tvk"; }},
    {.name = "Setter",
     .prepare = onPencil,
     .enter = depthCurveSetter,
     .on = [](Table& t) { return !rowLabels(t.window()).isEmpty() && rowLabels(t.window()).front() == "Off"; },
     .accept = [](Table& t) { t.press(Select); },
     .cancel = [](Table& t) { t.press(Left); },
     .kept = curveKept,
     .appliesLive = true,
     .accepted = Kept{"1 shown, 1 recorded", "1"}},
    {.name = "CouponKeypad",
     .prepare =
         [](Table& t) {
             // A start and a cancel leave the technique stored as the last used.
             t.chooseTechnique(conductivityApp, paint);
             t.press(LeftHold);
             t.press("Cancel");
         },
     .enter = couponTyped,
     .on = [](Table& t) { return visible<KeyPad>(t.window()) != nullptr; },
     .accept = [](Table& t) { tapKey(t.window(), "Enter"); },
     .cancel = [](Table& t) { tapKey(t.window(), "Cancel"); },
     .kept = couponsKept,
     // Enter leaves the wizard running, which keeps the list only when it is done.
     .accepted = Kept{" 28.735, Aluminum Alloy, 142 Perm. Mold Cond. T61 5.388",
                      "Aluminum Alloy, 142 Perm. Mold Cond. T61 5.388, Aluminum, Pure 2.826"},
     .withinAWizard = true},
    {.name = "IsoTest",
     .prepare = onPencil,
     // No key leads to it: the state's own toggle, as the tools would.
     .enter =
         [](Table& t) {
             t.openPanel(PanelFunction::Tools);
             TestApp::state().toggleIsoTestingAction();
             t.wait(100ms);
             TestApp::controller().RotateBy(3);
             t.wait(1500ms);
         },
     .on = [](Table&) { return TestApp::state().IsoTestMode(); },
     .accept = [](Table& t) { t.press("Done"); },
     .kept = pencilKept},
    {.name = "NoiseTestRunning",
     .prepare = onPencil,
     .enter = noiseTestRunning,
     .on = [](Table&) { return TestApp::state().IsAcquiring(); },
     // A sweep run to its end is a result that the instrument measured.
     .accept = sweepToItsEnd,
     .kept = noiseResultsKept,
     .accepted = Kept{"1", "1"},
     .settle = sweepToItsEnd,
     .says = "Noise results saved to:",
     .writes = [](const fs::path& file) { return std::ranges::find(file, fs::path("NoiseTests")) != file.end(); }},
    {.name = "DepthReferenceKeypad",
     .prepare = onPencilWithACurve,
     .enter = depthReferenceTyped,
     .on = [](Table& t) { return visible<KeyPad>(t.window()) != nullptr; },
     .accept = [](Table& t) { tapKey(t.window(), "Enter"); },
     .cancel = [](Table& t) { tapKey(t.window(), "Cancel"); },
     .kept = depthReferencesKept},
    {.name = "DepthCurveCalibration",
     .prepare = onPencilWithACurve,
     .enter = depthPointSet,
     .on = [](Table&) { return TestApp::state().CalibratingDepthCurves(); },
     .accept = [](Table& t) { t.press("Done"); },
     .kept = depthPointsKept,
     // Each point is the operator's as soon as its reading is entered.
     .appliesLive = true,
     .accepted = Kept{"x--", "x--"}},
    {.name = "DepthPointKeypad",
     .prepare =
         [](Table& t) {
             onPencilWithACurve(t);
             depthPointSet(t);
             t.wait(1500ms);
         },
     // The second reference's reading, half typed.
     .enter =
         [](Table& t) {
             t.press("Set");
             typeOnPad(t.window(), "3");
         },
     .on = [](Table& t) { return visible<KeyPad>(t.window()) != nullptr; },
     .accept = [](Table& t) { tapKey(t.window(), "Enter"); },
     .cancel = [](Table& t) { tapKey(t.window(), "Cancel"); },
     .kept = depthPointsKept,
     .accepted = Kept{"xx-", "xx-"}},
    {.name = "DetailsPopup",
     .prepare = onPencil,
     .enter = channelDetails,
     .on = [](Table& t) { return rowLabels(t.window()).contains("Alarm") && !TestApp::state().IsAcquiring(); },
     .accept = [](Table& t) { t.press("Done"); },
     .kept = alarmKept,
     .appliesLive = true,
     .accepted = Kept{"1 shown, 1 recorded", "1"}},
    encoderWizard("EncoderStart", 0),
    encoderWizard("EncoderEnd", 1),
    encoderWizard("EncoderValidation", 2),
    conductivityWizard("ConductivityLists", Step::Lists),
    conductivityWizard("ConductivityAirNull", Step::AirNull),
    conductivityWizard("ConductivityCoupons", Step::Coupons),
    conductivityWizard("ConductivityShims", Step::Shims),
    conductivityWizard("ConductivityResult", Step::Result),
    {.name = "LiveCalibration",
     .prepare = onPencil,
     .enter = liveCalibration,
     .on = [](Table&) { return TestApp::state().AcqCmdMode() == AcqFunction::Calibration; },
     .accept = [](Table& t) { t.hold(Select, 500ms); },
     .kept = rotationKept,
     .appliesLive = true},
    update("UpdateStaging", "Staging update."),
    update("UpdateCommitting", "Installing "),
    {.name = "WipeUnderItsWait",
     .prepare = onPencil,
     .enter = [](Table& t) { waitingFor(t, &SystemOptions::PerformSdWipe); },
     .on = [](Table&) { return TestApp::state().System().IsResetting(); },
     // Under the wait its keys are the tools list's: F2 would start a sweep, and F7 leave the list.
     .accept = [](Table& t) { t.press(Btn2); },
     .cancel = [](Table& t) { t.press(Left); },
     .kept = unitKept},
    {.name = "ResetUnderItsWait",
     .prepare = onPencil,
     .enter = [](Table& t) { waitingFor(t, &SystemOptions::PerformFactoryReset); },
     .on = [](Table&) { return TestApp::state().System().IsResetting(); },
     // Under the wait its keys are the tools list's: F2 would start a sweep, and F7 leave the list.
     .accept = [](Table& t) { t.press(Btn2); },
     .cancel = [](Table& t) { t.press(Left); },
     .kept = unitKept},
    {.name = "StandIn",
     .prepare = onPencilWithACurve,
     .enter = standInRun,
     .on = standingIn,
     // Its Done is a Save File of what it recorded, which is not the instrument's.
     .accept = saveStandInRecording,
     .kept = standInKept,
     .takesNothing = true},
    {.name = "NeverCalibrated",
     .prepare = onAnUncalibratedCopy,
     .enter = [](Table& t) { t.wait(500ms); },
     // A run on it is its own wizard: it reads with no other's fit.
     .on =
         [](Table&) {
             const AppState& state = TestApp::state();
             return TestApp::technique().CachedName() == alloysCopy && !TestApp::data().conductivityCalibrated() &&
                    (!state.IsAcquiring() || state.CalibratingConductivity());
         },
     .kept = copysPointsKept},
};

// ---- the events

/// The next array in the probe socket, or none, as the socket's one-wire event tells it.
void probeChanged(Table& t, bool attached)
{
    if (attached)
        TestApp::controller().simulateOneWireInstall();
    else
        TestApp::controller().simulateOneWireRemoval();
    t.wait(1s);
}

/// One press of a button on the scanner.
void scannerPress(Table& t, const char* button)
{
    t.set(button, "true");
    t.wait(500ms);
    t.set(button, "false");
    t.wait(500ms);
}

/// A press of the scanner's made while a remote viewer is connected, and the viewer leaving.
void pressUnderAViewer(Table& t, const char* button)
{
    TestApp::controller().System().setNapiActive(true);
    t.set("remote_viewer", "true");
    EXPECT_TRUE(t.runUntil([] { return TestApp::controller().IsDesktopConnected(); }, 5s));
    const auto balance = [] {
        const EcDataPoint null = TestApp::data().channel(0).coils().Null();
        return std::tuple(null.h, null.v, TestApp::state().WizardStep());
    };
    const auto before = balance();
    scannerPress(t, button);
    t.set("remote_viewer", "false");
    t.wait(1s);
    EXPECT_EQ(balance(), before) << "the press that was ignored is not taken when the viewer leaves";
}

const Event events[] = {
    {.name = "Done", .raise = [](Table& t) { t.mode->accept(t); }},
    {.name = "Cancel", .raise = [](Table& t) { t.mode->cancel(t); }},
    {.name = "PanelTab",
     .raise =
         [](Table& t) {
             t.openPanel(TestApp::state().ActivePanel() == PanelFunction::Tools ? PanelFunction::Calibration
                                                                                : PanelFunction::Tools);
         }},
    {.name = "StartKey", .raise = [](Table& t) { t.press(LeftHold); }},
    {.name = "StopKey", .raise = [](Table& t) { t.press(RightHold); }},
    {.name = "PowerKeyTap", .raise = [](Table& t) { t.holdPowerButton(500ms); }},
    {.name = "PowerOffCountdown",
     .raise =
         [](Table& t) {
             t.holdPowerButton(1100ms);
             // A reset's or a wipe's wait holds the switch-off until it is over, as an update's commit does.
             t.runUntil([&t] { return t.hasEnded; }, 10s);
             if (t.hasEnded)
                 t.restart();
         },
     .restarts = true},
    {.name = "SuspensionAndResume",
     .raise =
         [](Table& t) {
             emit t.unit.power().suspending();
             t.wait(1s);
             emit t.unit.power().resumed();
         }},
    {.name = "Quit",
     .raise =
         [](Table& t) {
             emit t.window().closeRequested();
             // An update's commit holds the program's own ending until it is over.
             t.runUntil([&t] { return t.hasEnded; }, 10s);
             t.restart();
         },
     .restarts = true},
    {.name = "LostLinkAndItsReturn",
     .raise =
         [](Table& t) {
             t.set("connected", "false");
             t.wait(1100ms);
             t.set("connected", "true");
             t.wait(1100ms);
         }},
    {.name = "Fault",
     .raise =
         [](Table& t) {
             t.set("fault", "1015");
             t.wait(1100ms);
             t.set("fault", "");
         }},
    {.name = "Heat",
     .raise =
         [](Table& t) {
             t.set("cpu_celsius", "81");
             t.wait(6s);
             t.set("cpu_celsius", "45");
         }},
    {.name = "DrivePulled",
     .raise =
         [](Table& t) {
             t.pullDrive();
             t.wait(1s);
             t.plugDrive();
         }},
    {.name = "CardPulled",
     .raise =
         [](Table& t) {
             const fs::path card = t.places().documents / Platform::Places::CardFolder;
             fs::rename(card, card.string() + ".out");
             t.wait(1s);
             if (fs::exists(card)) {
                 ADD_FAILURE() << "the pulled card's folder was made again";
                 fs::remove_all(card);
             }
             fs::rename(card.string() + ".out", card);
             t.wait(1s);
         }},
    {.name = "TechniqueChosen",
     .raise =
         [](Table&) {
             // Not by the panel's keys, which would first take the screen away: as the list's select, or a reset that
             // ends meanwhile, does.
             FileHandler& files = TestApp::controller().Files();
             const auto other = FileHandler::LoadTechnique(files.GetApplicationFolder(pencilApp, false), pencilApp,
                                                           "Aluminum 500 kHz with Alarm", false);
             ASSERT_NE(other, nullptr);
             TestApp::controller().SelectTechnique(*other);
         },
     .makesLive = "Aluminum 500 kHz with Alarm"},
    {.name = "FactoryReset",
     .raise =
         [](Table& t) {
             // As one begun under a busy file queue ends while the operator is in the mode.
             QCoro::Task<> reset = TestApp::state().System().PerformFactoryReset();
             t.await(std::move(reset), 20s);
         },
     .rewritesTechniques = true},
    {.name = "ProbeSwapped", .raise = [](Table& t) { probeChanged(t, true); }},
    {.name = "ProbePulled", .raise = [](Table& t) { probeChanged(t, false); }},
    {.name = "ScannerStart", .raise = [](Table& t) { scannerPress(t, "scanner_start"); }},
    {.name = "ScannerBalance", .raise = [](Table& t) { scannerPress(t, "scanner_balance"); }},
    {.name = "ScannerStartUnderAViewer", .raise = [](Table& t) { pressUnderAViewer(t, "scanner_start"); }},
    {.name = "ScannerBalanceUnderAViewer", .raise = [](Table& t) { pressUnderAViewer(t, "scanner_balance"); }},
    {.name = "StandInAndTheLinksReturn",
     .raise =
         [](Table& t) {
             // The operator scans on regardless, on the simulation that stands in for the instrument.
             t.set("connected", "false");
             t.wait(1100ms);
             t.clearBanner();
             t.press(LeftHold);
             t.wait(1s);
             t.set("connected", "true");
             t.wait(1100ms);
         }},
};

constexpr int eventCount = std::size(events);

/// One row a mode, one letter an event, in the order of `events`:
///   E  ends, and what was there before stands      K  ends, and what was done in it stands
///   H  goes on, nothing of it stored yet
/// and the cells that cannot happen:
///   -  the mode has no such key (`Mode` says which it has)
///   p  while acquiring, the panel bar gives way to the badges
///   w  under the wait no key or touch reaches the technique list
///   r  a reset or a wipe is not begun while another waits
///   u  the update is the one mode: the tools list, where a reset begins, shows the update
///   t  a technique is chosen on the Technique panel, which a tab reaches only once the mode has ended, or not at
///      all under a keypad; a reset's choice is the last column
///   o  the encoder being calibrated is the attached array's own record, which goes with the array
/// A lost link and its return, a fault and the heat stop acquisition, and so does a change of the attached probe: a
/// mode that does not acquire goes on. The scanner's start starts a run when stopped and stops it when running, in
/// every mode, so that it leaves a review and cuts a wizard short but at its last step, which it finishes as F9 does
/// there; its balance is an Instrument Null while acquiring, with a soft key for it or without. A press made while a
/// remote viewer is connected is dropped. Scanning on the simulation that stands in for a lost link is F9 after the
/// loss, and ends at the link's return.
/// The liftoff wizard of a technique that is not a conductivity one has no row: no key starts it.
struct Row {
    const char* mode;
    const char* outcomes;
};

// clang-format off
const Row outcomes[] = {
    //                        Done Cancel Tab Start Stop Tap Count Suspend Quit Link Fault Heat Drive Card Tech Reset Swap Pull Start Bal. Start Bal. Stand-in
    //                                                                                                                probe     scanner    viewing
    {"Run",                   "K    -      p   E     E    E   E     E       E    E    E     E    H     H    t    E     E    E    E     H    H     H    E"},
    {"Review",                "E    -      H   H     H    H   E     E       E    H    H     H    H     H    E    E     H    H    E     H    H     H    H"},
    {"SweptFrequency",        "E    -      E   H     H    H   E     E       E    E    H     H    H     H    t    E     H    H    H     H    H     H    E"},
    {"NoiseTest",             "E    -      E   H     H    H   E     E       E    E    H     H    H     H    t    E     H    H    H     H    H     H    E"},
    {"NameRequest",           "K    E      H   H     H    H   E     H       E    H    H     H    H     H    E    E     H    H    H     H    H     H    H"},
    {"Setter",                "K    K      K   K     K    H   K     H       K    H    H     H    H     H    t    E     H    H    K     H    H     H    K"},
    {"CouponKeypad",          "K    E      E   H     H    H   E     E       E    E    H     H    H     H    E    E     H    H    E     H    H     H    E"},
    {"IsoTest",               "E    -      E   H     H    H   E     E       E    E    H     H    H     H    t    E     H    H    H     H    H     H    E"},
    {"NoiseTestRunning",      "K    -      p   E     E    E   E     E       E    E    E     E    K     K    t    E     E    E    E     K    K     K    E"},
    {"DepthReferenceKeypad",  "K    E      E   E     E    H   E     H       E    H    H     H    H     H    t    E     H    H    E     H    H     H    E"},
    {"DepthCurveCalibration", "K    -      K   K     K    H   K     K       K    H    H     H    H     H    t    E     H    H    K     H    H     H    K"},
    {"DepthPointKeypad",      "K    E      H   H     H    H   E     E       E    H    H     H    H     H    t    E     H    H    H     H    H     H    H"},
    {"DetailsPopup",          "K    -      K   K     K    H   K     H       K    H    H     H    H     H    t    E     H    H    K     H    H     H    K"},
    {"EncoderStart",          "-    E      E   H     H    E   E     E       E    E    E     E    H     H    E    E     o    o    E     H    H     H    E"},
    {"EncoderEnd",            "-    E      E   H     H    E   E     E       E    E    E     E    H     H    E    E     o    o    E     H    H     H    E"},
    {"EncoderValidation",     "K    E      E   K     K    E   E     E       E    E    E     E    H     H    E    E     o    o    K     H    H     H    E"},
    {"ConductivityLists",     "-    E      E   H     H    H   E     E       E    E    H     H    H     H    E    E     H    H    H     H    H     H    E"},
    {"ConductivityAirNull",   "-    E      E   H     H    E   E     E       E    E    E     E    H     H    E    E     E    E    E     H    H     H    E"},
    {"ConductivityCoupons",   "-    E      E   H     H    E   E     E       E    E    E     E    H     H    E    E     E    E    E     H    H     H    E"},
    {"ConductivityShims",     "-    E      E   H     H    E   E     E       E    E    E     E    H     H    E    E     E    E    E     H    H     H    E"},
    {"ConductivityResult",    "K    E      E   K     K    E   E     E       E    E    E     E    H     H    E    E     E    E    K     H    H     H    E"},
    {"LiveCalibration",       "K    -      p   K     K    K   K     K       K    K    K     K    H     H    t    E     K    K    K     H    H     H    K"},
    {"UpdateStaging",         "K    -      K   K     K    K   K     K       K    K    K     K    K     K    t    u     K    K    K     K    K     K    K"},
    {"UpdateCommitting",      "K    -      K   K     K    K   K     K       K    K    K     K    K     K    t    u     K    K    K     K    K     K    K"},
    {"WipeUnderItsWait",      "H    H      H   H     H    H   H     H       E    H    H     H    H     H    w    r     H    H    H     H    H     H    H"},
    {"ResetUnderItsWait",     "H    H      H   H     H    H   H     H       E    H    H     H    H     H    w    r     H    H    H     H    H     H    H"},
    {"StandIn",               "H    -      p   H     H    H   H     H       H    E    H     H    H     H    H    H     H    H    H     H    H     H    E"},
    {"NeverCalibrated",       "-    -      H   H     H    H   H     H       H    H    H     H    H     H    E    E     H    H    H     H    H     H    H"},
};
// clang-format on

/// What an event does in a mode beside ending it or letting it go on, where that is the event's own meaning there.
struct Meaning {
    const char* mode;
    const char* event;
    std::function<void(const Table&)> expect;
};

void stopsTheRun(const Table&)
{
    EXPECT_FALSE(TestApp::state().IsAcquiring()) << "the run is stopped";
}

void nullsAndGoesOn(const Table& t)
{
    EXPECT_EQ(t.waits, t.beforeEvent.waits + 1) << "an Instrument Null, under its wait";
    EXPECT_TRUE(TestApp::state().IsAcquiring());
}

/// The wizard's points are all measured from its one null.
void nullsNothingPastTheAirPoint(const Table& t)
{
    EXPECT_EQ(t.waits, t.beforeEvent.waits) << "no null";
    EXPECT_EQ(TestApp::state().WizardStep(), t.beforeEvent.wizardStep);
}

const Meaning meanings[] = {
    {"Review", "ScannerStart",
     [](const Table& t) {
         EXPECT_TRUE(TestApp::state().IsAcquiring()) << "a run begins";
         EXPECT_TRUE(t.told.isEmpty()) << t.told.join(" | ").toStdString();
     }},
    {"Review", "ScannerBalance", [](const Table& t) { EXPECT_EQ(t.waits, t.beforeEvent.waits) << "no null"; }},
    {"ConductivityAirNull", "ScannerStart", stopsTheRun},
    {"ConductivityAirNull", "ScannerBalance",
     [](const Table& t) {
         nullsAndGoesOn(t);
         EXPECT_EQ(TestApp::state().WizardStep(), t.beforeEvent.wizardStep + 1)
             << "the air point taken, on to a coupon";
     }},
    {"ConductivityCoupons", "ScannerBalance", nullsNothingPastTheAirPoint},
    {"ConductivityShims", "ScannerBalance", nullsNothingPastTheAirPoint},
    {"LiveCalibration", "ScannerStart", stopsTheRun},
    {"LiveCalibration", "ScannerBalance", nullsAndGoesOn},
};

Outcome outcomeOf(std::string_view mode, int event)
{
    const auto row = std::ranges::find(outcomes, mode, &Row::mode);
    std::string letters(row->outcomes);
    std::erase(letters, ' ');
    switch (letters.at(event)) {
    case 'E': return Outcome::Ends;
    case 'K': return Outcome::Keeps;
    case 'H': return Outcome::Holds;
    default: return Outcome::CannotHappen;
    }
}

struct Cell {
    const Mode* mode;
    const Event* event;
    Outcome outcome;
};

void PrintTo(const Cell& cell, std::ostream* out)
{
    *out << cell.mode->name << " " << cell.event->name;
}

QString madeBy(const TarvoTechnique& technique, const TarvoProbeInfo& probe)
{
    return technique.Name() + " with " + probe.FlexId() + " " + probe.FlexSN();
}

/// A claim that something was stored, finished or accepted.
bool claimsSuccess(const QString& message)
{
    return message.contains("saved", Qt::CaseInsensitive) || message.contains("complete", Qt::CaseInsensitive) ||
           message.contains("committed") || message.startsWith("Successfully");
}

struct ModeEndings : Table, testing::WithParamInterface<Cell> {
    const Mode& mode = *GetParam().mode;
    const Event& event = *GetParam().event;
    const Outcome outcome = GetParam().outcome;
    const bool accepted = outcome == Outcome::Keeps;
    /// Before the mode, as it shows in the mode, and after the event.
    Kept before, shown, after;
    /// The technique and the probe that the mode's recordings are made with.
    QString madeWith;
    std::map<fs::path, QByteArray> files;
    fs::path modesSetup;

    void enterTheMode()
    {
        mode.prepare(*this);
        before = mode.kept(*this);
        mode.enter(*this);
        ASSERT_TRUE(mode.on(*this));
        madeWith = madeBy(technique(), state().ProbeInfo());
        shown = mode.kept(*this);
        if (mode.takesNothing) {
            EXPECT_EQ(shown, before) << "nothing of it is taken as the instrument's";
        }
        files = filesNow();
        modesSetup = setupFolder();
        clearBanner();
        told.clear();
    }

    void raiseTheEvent()
    {
        Table::mode = &mode;
        beforeEvent = {waits, state().WizardStep()};
        event.raise(*this);
        // Whatever a question asks of the operator, the answer is to leave the mode.
        if (softKeyTexts().contains("Yes, Cancel Calibration") ||
            rowLabels(window()).contains("Yes, Cancel Calibration"))
            chooseRow("Yes, Cancel Calibration");
        wait(2s);
        if (mode.settle)
            mode.settle(*this);
        after = mode.kept(*this);
    }

    void expectWhatItKeeps()
    {
        EXPECT_EQ(mode.on(*this), outcome == Outcome::Holds) << told.join(" | ").toStdString();
        if (outcome == Outcome::Holds) {
            // A reset puts what it works on back as the factory made it, as it does every technique.
            if (!event.rewritesTechniques) {
                EXPECT_EQ(after.memory, shown.memory) << "nothing changed in it";
            }
            // What a setter applied may be stored meanwhile, as a suspension stores it.
            if (!mode.appliesLive && !event.rewritesTechniques) {
                EXPECT_EQ(after.disk, before.disk) << "nothing stored of it yet";
            }
        } else if (event.makesLive) {
            EXPECT_EQ(technique().CachedName(), event.makesLive);
            EXPECT_EQ(after.disk, mode.appliesLive ? mode.accepted.value_or(shown).disk : before.disk);
        } else if (!event.rewritesTechniques) {
            expectWhatItLeft();
            EXPECT_FALSE(state().ShowingFilenameSetter()) << "the keys act again";
            EXPECT_FALSE(visible<KeyPad>(window()) || visible<KeyBoard>(window())) << "no pad is left open";
        }
    }

    void expectWhatItLeft() const
    {
        if (accepted && !mode.accepted) {
            // What the instrument holds is written when it stops or suspends.
            EXPECT_NE(after.memory, before.memory) << "what was accepted is kept";
            if (mode.followsProbe) {
                EXPECT_NE(after.disk, before.disk) << "and is what a restart starts from";
            }
        } else if (mode.appliesLive) {
            // As shown, and as a restart finds it; until the unit suspends, only the instrument need hold it.
            const Kept applied = mode.accepted.value_or(Kept{shown.memory, shown.memory});
            EXPECT_EQ(after.memory, applied.memory);
            if (event.restarts) {
                EXPECT_EQ(after.disk, applied.disk);
            }
        } else if (mode.followsProbe && event.restarts) {
            EXPECT_EQ(after.disk, before.disk);
        } else {
            EXPECT_EQ(after, accepted ? mode.accepted.value_or(shown) : before);
        }
    }

    void expectTrueMessages()
    {
        for (const QString& message : told) {
            EXPECT_TRUE(accepted || !claimsSuccess(message)) << message.toStdString();
            // A file said to be saved is there, under the name given, and a recording names what made it.
            if (claimsSuccess(message) && message.contains('/')) {
                const std::string name = message.section('/', -1).trimmed().toStdString();
                const std::map<fs::path, QByteArray> now = filesNow();
                const auto saved =
                    std::ranges::find_if(now, [&](const auto& file) { return file.first.filename() == name; });
                ASSERT_NE(saved, now.end()) << message.toStdString();
                if (saved->first.extension() == ".tvk") {
                    ECData opened;
                    ASSERT_TRUE(
                        DataFile::readFrom(opened, Base::bytesOf(saved->second), DataFile::Content::Recording).loaded);
                    EXPECT_EQ(madeBy(opened.Technique(), opened.ProbeInfo()), madeWith);
                }
            }
        }
        if (accepted && mode.says) {
            EXPECT_TRUE(
                std::ranges::any_of(told, [&](const QString& message) { return message.startsWith(mode.says); }))
                << "the operator is told: " << mode.says;
        }
    }

    /// `Mode::kept` looks after the set-up of the technique that the mode works on, and of the one live after it.
    void expectNothingElseWritten()
    {
        const auto ownSetup = [&](const fs::path& file) {
            return file.parent_path() == modesSetup || file.parent_path() == setupFolder();
        };
        const std::map<fs::path, QByteArray> now = filesNow();
        for (const auto& [file, content] : now) {
            const bool same = files.contains(file) && files.at(file) == content;
            if (!same && !unitsOwn(file) && !ownSetup(file) && !(accepted && mode.writes(file)))
                ADD_FAILURE() << (files.contains(file) ? "changed: " : "written: ") << file;
        }
        for (const auto& [file, content] : files) {
            if (!now.contains(file) && !unitsOwn(file))
                ADD_FAILURE() << "gone: " << file;
        }
    }

    /// What was accepted is there after a restart, as it was before.
    void expectTheSameAfterARestart()
    {
        restart();
        const Kept again = mode.kept(*this);
        if (mode.withinAWizard) {
            EXPECT_EQ(again, before) << "the wizard, cut short by the restart, gives back what it began with";
        } else if (mode.followsProbe) {
            EXPECT_EQ(again.disk, after.disk) << "after a restart";
        } else {
            EXPECT_EQ(again.memory, after.memory) << "after a restart";
        }
    }
};

TEST_P(ModeEndings, EndOrHoldAsThePrincipleSays)
{
    enterTheMode();
    if (HasFatalFailure())
        return;
    raiseTheEvent();
    expectWhatItKeeps();
    for (const Meaning& meaning : meanings) {
        if (meaning.mode == std::string_view(mode.name) && meaning.event == std::string_view(event.name))
            meaning.expect(*this);
    }
    expectTrueMessages();
    if (!event.rewritesTechniques)
        expectNothingElseWritten();
    if (accepted && !event.restarts)
        expectTheSameAfterARestart();
}

std::vector<Cell> cells()
{
    std::vector<Cell> all;
    for (const Mode& mode : modes) {
        for (int event = 0; event < eventCount; ++event) {
            const Outcome outcome = outcomeOf(mode.name, event);
            if (outcome != Outcome::CannotHappen)
                all.push_back({&mode, &events[event], outcome});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(, ModeEndings, testing::ValuesIn(cells()), [](const testing::TestParamInfo<Cell>& info) {
    return std::string(info.param.mode->name) + "_" + info.param.event->name;
});

} // namespace
