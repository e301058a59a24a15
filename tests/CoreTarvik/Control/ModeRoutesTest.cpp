#include "support/Instrument/TestInstrument.h"

#include <map>

namespace {

namespace fs = std::filesystem;

/// A unit with three techniques of one application, each at a gain of its own: "Default Pencil", live, set up at
/// 20 degrees with an underlay; "Wing", at 50 degrees with an underlay of its own and a recording "wing.tvk" made with
/// another probe; and "Spar", never set up. Were they alike but for their names, a technique written over another's
/// file would leave it as it was.
struct Routes : TestInstrument {
    static constexpr auto app = "Surface Cracks";
    static constexpr auto live = "Default Pencil";

    Routes()
    {
        for (const auto& [name, gain] : {std::pair{"Wing", 30}, std::pair{"Spar", 40}}) {
            TarvoTechnique stored;
            stored.setName(name);
            stored.setGain(gain);
            files.SaveTechnique(stored);
        }
        setUp("Wing", 50);
        probe.setDruvaSN("recorded with");
        wing = saveDataFile("wing");
        probe.setDruvaSN("attached");
        setUp(live, 20);
        other = saveDataFile("other");
        runFor(1s);
        before = filesNow();
        attached = probe.save();
    }

    void setUp(const QString& name, float degrees)
    {
        selectTechnique(app, name);
        controller.SetRotation(0, degrees);
        record(1s);
        state.setActivePanel(PanelFunction::Underlays);
        press("Save Underlay");
        runFor(1s);
    }

    /// Opens the recording of another technique and does to it what an operator might: turns it, and drags the
    /// underlay, which is the live technique's. The idle saves run meanwhile.
    void review()
    {
        controller.SelectStoredDataFile(wing);
        EXPECT_TRUE(state.ReviewMode());
        EXPECT_EQ(technique.Name(), "Wing");
        controller.RotateBy(5);
        controller.SetDataUnderlayOriginOffset(3, -3);
        runFor(2s);
    }

    void toggleTest(void (AppState::*toggle)())
    {
        state.setActivePanel(PanelFunction::Tools);
        (state.*toggle)();
        EXPECT_TRUE(state.inTestMode());
        controller.RotateBy(3);
        runFor(1s);
        (state.*toggle)();
        EXPECT_FALSE(state.inTestMode());
    }

    /// As the technique list copies one.
    void copyTechnique(const QString& name)
    {
        auto copy = FileHandler::LoadTechnique(files.GetApplicationFolder(app, false), app, name, false);
        copy->setName("Copy of " + name);
        ASSERT_TRUE(files.SaveTechnique(*copy));
        files.CopySetupDir(app, name, copy->Name());
    }

    [[nodiscard]] fs::path setupFolder(const QString& name) const
    {
        return *files.CacheFolder() / "Applications" / app / Utilities::toPath(name);
    }

    /// Every file of the unit's techniques and caches.
    [[nodiscard]] std::map<fs::path, QByteArray> filesNow()
    {
        std::map<fs::path, QByteArray> found;
        for (const fs::path& top : {*files.CacheFolder(), places().documents / "Applications"}) {
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                if (entry.is_regular_file())
                    found[entry.path()] = contentOf(entry.path());
            }
        }
        return found;
    }

    /// The live technique's set-up, and the files that the unit writes for itself, may change with the route.
    [[nodiscard]] bool mayChange(const fs::path& file, const QString& liveName) const
    {
        const fs::path own = setupFolder(liveName);
        const bool unitsOwn =
            file.parent_path() == *files.CacheFolder() || std::ranges::find(file, fs::path("Last Used")) != file.end();
        return unitsOwn || file == own / "datasetup.xml" || file == own / Utilities::toPath(liveName + ".xml");
    }

    [[nodiscard]] float storedRotation(const QString& name)
    {
        ECData stored;
        stored.init(*FileHandler::LoadTechnique(files.GetApplicationFolder(app, false), app, name, false), probe);
        files.LoadSetup(stored);
        return stored.geometry().RotationSetting(0);
    }

    fs::path wing, other;
    std::map<fs::path, QByteArray> before;
    QByteArray attached;
};

struct Route {
    const char* name;
    std::function<void(Routes&)> take;
    /// The technique that is live afterwards, by the name it is stored under, and its set-up's rotation.
    QString live = Routes::live;
    float rotation = 20;
};

void PrintTo(const Route& route, std::ostream* out)
{
    *out << route.name;
}

struct ModeRoutes : Routes, testing::TestWithParam<Route> {};

TEST_P(ModeRoutes, HandBackWhatTheyTookAndWriteIntoNoOtherTechnique)
{
    GetParam().take(*this);
    runFor(2s);
    const QString& liveName = GetParam().live;

    EXPECT_FALSE(state.ReviewMode() || state.inTestMode());
    EXPECT_EQ(state.ReviewFileName(), "");
    EXPECT_EQ(technique.CachedName(), liveName);
    EXPECT_EQ(probe.save(), attached) << "the probe shown";
    EXPECT_EQ(data.ProbeInfo().save(), attached) << "the probe that the next recording stores";

    const std::map<fs::path, QByteArray> after = filesNow();
    for (const auto& [file, content] : before) {
        if (!mayChange(file, liveName)) {
            EXPECT_EQ(after.contains(file) ? after.at(file) : QByteArray("(gone)"), content) << file;
        }
    }
    EXPECT_EQ(storedRotation(liveName), GetParam().rotation);
    EXPECT_EQ(controller.GetRotation(0), GetParam().rotation);

    // What the data set shows as underlay is the live technique's own, as stored.
    ECData own;
    own.init(technique, probe);
    files.LoadUnderlayData(own);
    EXPECT_THAT(data.underlayData(0), testing::ElementsAreArray(own.underlayData(0)));
    EXPECT_EQ(data.UnderlayOffsetX, own.UnderlayOffsetX);
}

const Route routes[] = {
    {"ExitReviewKey",
     [](Routes& r) {
         r.review();
         r.state.setActivePanel(PanelFunction::Technique);
         r.press("Exit Review");
     }},
    {"Acquisition",
     [](Routes& r) {
         r.review();
         r.record(100ms);
     }},
    {"TechniqueChosen",
     [](Routes& r) {
         r.review();
         r.selectTechnique(Routes::app, Routes::live);
     }},
    {"ApplicationChosen",
     [](Routes& r) {
         r.review();
         r.controller.SelectApplication(Routes::app);
     }},
    {"AnotherFileOpened",
     [](Routes& r) {
         r.review();
         r.controller.SelectStoredDataFile(r.other);
         r.controller.exitReviewMode();
     }},
    {"SweptFrequencyTest",
     [](Routes& r) {
         r.review();
         r.toggleTest(&AppState::toggleSweptFrequencyAction);
     }},
    {"NoiseTest",
     [](Routes& r) {
         r.review();
         r.toggleTest(&AppState::toggleNoiseTestingAction);
     }},
    {"IsoTest",
     [](Routes& r) {
         r.review();
         r.toggleTest(&AppState::toggleIsoTestingAction);
     }},
    // The update screen, once the companion has taken the package, leaves review through the state, then restarts.
    {"SoftwareUpdate",
     [](Routes& r) {
         r.review();
         r.state.ExitReviewMode();
         r.controller.HaltAcquisition();
         r.state.setActivePanel(PanelFunction::Technique);
         r.state.setTechniqueState(TechFunction::AppList);
         r.runFor(2s);
         r.controller.HandleSuspension();
     }},
    {"Suspension",
     [](Routes& r) {
         r.review();
         r.controller.HandleSuspension();
         r.controller.HandleResume();
     }},
    // The recording's technique becomes live with the recording's set-up, turned in review, and its own underlay.
    {"MakeLive",
     [](Routes& r) {
         r.review();
         r.state.setActivePanel(PanelFunction::Technique);
         r.press("Make Live");
     },
     "Wing", 55},
    // A name typed and not saved moves nothing; a rename that is saved takes the set-up along.
    {"UnsavedNameOfAnotherTechnique",
     [](Routes& r) {
         r.technique.setName("Wing");
         r.data.updateLiveTechParams(r.technique);
         r.controller.SetRotation(0, 40);
     },
     Routes::live, 40},
    {"SavedRename",
     [](Routes& r) {
         r.technique.setName("Rib");
         r.data.updateLiveTechParams(r.technique);
         ASSERT_TRUE(r.controller.SaveTechnique());
         r.files.CopySetupDir(Routes::app, Routes::live, "Rib");
         r.controller.SetRotation(0, 40);
     },
     "Rib", 40},
    // A copy of a technique without a set-up has none, even where a deleted copy of the same name had one.
    {"DeletedCopy",
     [](Routes& r) {
         r.copyTechnique("Spar");
         r.setUp("Copy of Spar", 33);
         r.selectTechnique(Routes::app, Routes::live);
         ASSERT_TRUE(r.files.DeleteTechnique(Routes::app, "Copy of Spar"));
         EXPECT_FALSE(fs::exists(r.setupFolder("Copy of Spar")));
         r.copyTechnique("Spar");
         EXPECT_THAT(namesIn(r.setupFolder("Copy of Spar")), testing::IsEmpty());
         EXPECT_EQ(r.storedRotation("Copy of Spar"), 0);
     }},
    // The live technique deleted within a second of a change: what waited to be saved for it is dropped.
    {"DeletedWhileItsSetupWaits",
     [](Routes& r) {
         r.copyTechnique("Spar");
         r.selectTechnique(Routes::app, "Copy of Spar");
         r.controller.SetRotation(0, 33);
         r.data.UnderlayOffsetX = 7;
         r.controller.RequestUnderlaySave();
         ASSERT_TRUE(r.controller.DeleteTechnique(Routes::app, "Copy of Spar"));
         r.selectTechnique(Routes::app, Routes::live);
         EXPECT_FALSE(fs::exists(r.setupFolder("Copy of Spar")));
         r.copyTechnique("Spar");
         EXPECT_EQ(r.storedRotation("Copy of Spar"), 0);
     }},
};

INSTANTIATE_TEST_SUITE_P(, ModeRoutes, testing::ValuesIn(routes),
                         [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

struct TypedName : Routes, testing::Test {};

// The unit keeps its copy of the last used technique where the set-up of a technique of that name would lie.
TEST_F(TypedName, LastUsedIsRefusedAndTheCopyOfTheLastUsedStands)
{
    technique.setName("Last Used");
    EXPECT_FALSE(controller.SaveTechnique());
    EXPECT_THAT(faults, testing::Contains("The name Last Used is kept for the last technique used."));
    EXPECT_FALSE(files.TechniqueExists(app, "Last Used"));
    const std::unique_ptr<TarvoTechnique> resumed = files.GetCachedTechnique(app);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->CachedName(), live);
}

} // namespace
