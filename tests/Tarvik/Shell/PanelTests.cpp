/*
 * Drives the running application as an operator would, by soft keys, arrows and touched rows, and
 * compares what the screen shows with the files left on disk. The fixture starts on one
 * application's technique list and offers helpers that build paths, read files and plant folders;
 * the tests share its live technique, controller and window, so each step relies on the panel that
 * the step before it left in front. Later parts add a table of places that editors open from and
 * walk their rows. Files planted directly on disk stand in for techniques from elsewhere, and
 * waits leave time for set-up files to be written before they are read.
 */
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "Tarvik/Editors/Views/ChannelDetails.h"
#include "Tarvik/Shell/Bars/MainButtonPanel.h"
#include "Tarvik/Shell/Panels/TechniqueRows.h"
#include "support/App/TestApp.h"

#include <map>

using testing::Contains;
using testing::Not;
namespace fs = std::filesystem;

namespace {

/// On the technique list of "Surface Cracks".
struct Panels : AppTest {
    // The name is read after the application is chosen, so it is that of the technique then live.
    // The tests build the names of copies from it, such as "Copy of " followed by this name.
    Panels()
    {
        chooseRow("Surface Cracks");
        original = technique().Name();
    }

    // Only builds a path and does not look whether it exists. With the defaults, "Wing" gives
    // documents/Applications/Surface Cracks/Wing; with the tree "LocalCache/Applications" it gives
    // the folder of that technique's set-up. The name is used untrimmed, so " Wing" and "Wing" are
    // two different folders.
    [[nodiscard]] fs::path folderOf(const QString& name, const char* tree = "Applications",
                                    const char* application = "Surface Cracks")
    {
        return places().documents / tree / application / name.toStdString();
    }

    /// Every file below a folder, by its path.
    [[nodiscard]] static std::map<fs::path, QByteArray> filesIn(const fs::path& folder)
    {
        // Comparing two of these maps shows a file added, removed or altered, since both the paths
        // and the contents have to match.
        std::map<fs::path, QByteArray> found;
        // The iterator throws when the folder does not exist, so a caller that expects a missing
        // folder has to test for it first.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                found[entry.path()] = contentOf(entry.path());
        }
        return found;
    }

    // Reads the technique's file on the rule that it has the name of its folder plus ".xml". It
    // looks in the fixture's own application only; other places need folderOf.
    [[nodiscard]] QByteArray fileOf(const QString& name)
    {
        return contentOf(folderOf(name) / (name.toStdString() + ".xml"));
    }

    /// Opens the technique, gives it another drive, and ends the editing.
    void changeDrive()
    {
        // Needs the technique list in front with the wanted row highlighted, because Select opens
        // whatever is highlighted.
        press(ButtonType::Select);
        press("Edit");
        chooseRow("Drive");
        // One arrow may do nothing, for instance with the drive at its limit, so the other is
        // tried as well. Once the technique is modified the second arrow is skipped, as it could
        // take the change back.
        for (const ButtonType arrow : {ButtonType::Up, ButtonType::Down}) {
            if (!technique().Modified())
                press(arrow);
        }
        // Left closes the drive's own editor first, so that the soft key pressed next is the
        // panel's "Edit", which ends the editing.
        press(ButtonType::Left);
        press("Edit");
    }

    /// A folder brought from a drive, whose name the list shows trimmed, and the one that saving its technique made,
    /// both holding an unlocked copy of the original, which it gives. Back on the list, which shows both.
    QByteArray addTwoWings()
    {
        // The copy is made for its bytes: a technique copied this way is unlocked, and writing
        // those bytes into other folders gives techniques that can be deleted.
        press("Copy");
        const QByteArray unlocked = fileOf("Copy of " + original);
        for (const QString folder : {" Wing", "Wing"})
            writeFile(folderOf(folder) / (folder.toStdString() + ".xml"), unlocked);
        // The folders were written behind the panel's back, so the list is left and opened again
        // before a test looks for their rows.
        press(ButtonType::Select);
        press("List...");
        return unlocked;
    }

    // Name of the locked technique that was live when the fixture was ready. It is not updated
    // when a test opens, renames or copies another.
    QString original;
};

} // namespace

// Two presses of "Copy" have to give "Copy of X" and "Copy of X (2)", with the highlight on the
// newer one, since "Delete" then acts on the highlighted row.
TEST_F(Panels, CopiesAreNumberedAndOnlyAConfirmedQuestionDeletesOne)
{
    const QString second = "Copy of " + original + " (2)";
    press("Copy");
    press("Copy");
    EXPECT_THAT(rowLabels(window()), Contains("Copy of " + original));
    EXPECT_EQ(highlightedLabel(window()), second);

    const QStringList listKeys = softKeyTexts();
    press("Delete");
    // QStringList(3) is a list of three empty texts, one for each soft key, not a list holding the
    // number 3.
    EXPECT_EQ(softKeyTexts(), QStringList(3)) << "the keys of the list do nothing over its question";
    goToRow("Yes");
    keepPicture(window(), "delete-question");
    // "Yes" is highlighted but not chosen at this point. Left must still count as a refusal, so
    // the folder stays and the list gets its own keys back.
    press(ButtonType::Left);
    EXPECT_TRUE(fs::exists(folderOf(second)));
    EXPECT_EQ(softKeyTexts(), listKeys);

    press("Delete");
    chooseRow("Yes");
    EXPECT_FALSE(fs::exists(folderOf(second)));
    EXPECT_THAT(rowLabels(window()), Not(Contains(second)));
}

TEST_F(Panels, ALockedTechniqueCannotBeDeletedAndACorruptOneIsNotListed)
{
    // The text stops inside its opening tag, so it cannot be read as XML.
    writeFile(folderOf("Broken") / "Broken.xml", "<TarvoTechnique");
    press(ButtonType::Select);
    press("List...");
    EXPECT_THAT(rowLabels(window()), Not(Contains("Broken")));

    press("Delete");
    // The question still opens for a locked technique but has no "Yes", so the Select that follows
    // can do nothing but cancel.
    EXPECT_EQ(rowLabels(window()), QStringList{"Cancel"});
    press(ButtonType::Select);
    EXPECT_TRUE(fs::exists(folderOf(original)));
}

// Both folders show the same text, so the row has to remember its folder: deleting by the label
// would remove "Wing" when " Wing" was meant. The first matching row here stands for " Wing".
TEST_F(Panels, ADeleteRemovesTheFolderThatItsRowStandsForOrSaysThatItCouldNot)
{
    addTwoWings();
    ASSERT_EQ(rowLabels(window()).count("Wing"), 2);

    goToRow("Wing");
    press("Delete");
    chooseRow("Yes");
    EXPECT_FALSE(fs::exists(folderOf(" Wing")));
    EXPECT_TRUE(fs::exists(folderOf("Wing")));

    // Removed on disk while the list still shows its row, so that the deletion has nothing to
    // delete. The fault must be reported and the row must stay.
    fs::remove_all(folderOf("Wing"));
    goToRow("Wing");
    press("Delete");
    chooseRow("Yes");
    EXPECT_THAT(faults(), Contains("Unable to delete technique Wing"));
    EXPECT_THAT(rowLabels(window()), Contains("Wing"));
}

TEST_F(Panels, SavingATechniqueWhoseFileNamesAnotherOneLeavesThatOneAlone)
{
    press("Copy");
    const QString other = "Copy of " + original;
    // The bytes are those of the copy, so the name inside the file differs from its folder's. A
    // save that trusted the inner name would take the copy for the original and offer to delete
    // it.
    writeFile(folderOf("Wing") / "Wing.xml", fileOf(other));
    press(ButtonType::Select);
    press("List...");
    goToRow("Wing");
    changeDrive();
    press("Save");
    EXPECT_THAT(rowLabels(window()), Not(Contains("Delete Original")));
    // Shows that the save took place, without which the missing question and the surviving folder
    // would prove nothing.
    EXPECT_FALSE(technique().Modified());
    EXPECT_TRUE(fs::exists(folderOf(other)));
}

// The leading space cannot be kept, and the trimmed name "Wing" is already taken by the other
// folder. The save therefore goes to "Wing(1)", "Delete Original" removes " Wing", and the bytes
// of "Wing" stay as they were.
TEST_F(Panels, SavingATechniqueFromAFolderWhoseNameItCannotKeepMovesItAndSparesItsNamesake)
{
    const QByteArray unlocked = addTwoWings();
    goToRow("Wing");
    press(ButtonType::Select);
    press("Save");
    chooseRow("Delete Original");
    EXPECT_FALSE(fs::exists(folderOf(" Wing")));
    EXPECT_EQ(fileOf("Wing"), unlocked);
    EXPECT_TRUE(fs::exists(folderOf("Wing(1)")));
}

TEST_F(Panels, UnsavedEditsHaveTheirOwnRowAndSurviveChoosingIt)
{
    changeDrive();
    press("List...");
    EXPECT_EQ(highlightedLabel(window()), original + " (modified)");
    keepPicture(window(), "technique-list");

    // The highlighted row is the one marked as modified. Choosing it must keep the edits in memory
    // and not load the stored file over them, which the drive of the first channel shows.
    press(ButtonType::Select);
    EXPECT_TRUE(technique().GetChan(0)->DriveModified());
    EXPECT_EQ(technique().Name(), original);
}

TEST_F(Panels, SavingAChangedLockedTechniqueMakesAnUnlockedCopyWithItsSetUp)
{
    // Read before the change, so that the last check can tell whether saving the copy touched the
    // locked original.
    const QByteArray stored = fileOf(original);
    changeDrive();
    // The content is arbitrary text. It is compared byte for byte in the copy's set-up folder, so
    // the file has to be carried over and not made anew.
    writeFile(folderOf(original, "LocalCache/Applications") / "balance_info.dat", "registers");
    press("Save");
    chooseRow("Save Copy");

    EXPECT_EQ(technique().Name(), "Copy of " + original);
    EXPECT_EQ(technique().Access(), AccessMode::UnLocked);
    EXPECT_FALSE(technique().Modified());
    EXPECT_EQ(contentOf(folderOf(technique().Name(), "LocalCache/Applications") / "balance_info.dat"), "registers");
    EXPECT_EQ(fileOf(original), stored);
}

TEST_F(Panels, ATechniqueMovedToAnotherApplicationTakesNoSetUpFromANamesakeThere)
{
    // A default technique asks nothing about its original when it is saved elsewhere, and keeps it. Whether it is
    // saved there under a new name or numbered, it takes a copy of its own set-up along, and a namesake there, turned
    // its own way, gives it nothing and keeps every byte.
    const fs::path namesake = folderOf(original, "Applications", "Sub-Surface");
    const fs::path namesakeSetUp = folderOf(original, "LocalCache/Applications", "Sub-Surface");
    writeFile(namesake / (original.toStdString() + ".xml"), fileOf(original));
    // Makes the namesake live, so that the rotation of 50 goes into its set-up. The technique
    // moved later is given 20, and the two values tell which set-up was used.
    chooseTechnique("Sub-Surface", original);
    controller().SetRotation(0, 50);
    wait(2s);
    const auto namesakes = [&] {
        auto found = filesIn(namesake);
        // The two folders lie in different trees, so their full paths never clash and the merge
        // loses no file.
        found.merge(filesIn(namesakeSetUp));
        return found;
    };
    const auto before = namesakes();
    // Makes sure that the wait was long enough for the set-up to be written; otherwise the
    // snapshot would lack the file that matters.
    ASSERT_TRUE(before.contains(namesakeSetUp / "datasetup.xml"));

    // Typing adds to the name already there. With "x" the technique is saved as the original name
    // plus x; with nothing typed the name is taken in the other application, and the save numbers
    // it "(1)".
    for (const auto& [typed, saved] : {std::pair{"x", original + 'x'}, std::pair{"", original + "(1)"}}) {
        chooseTechnique("Surface Cracks", original);
        controller().SetRotation(0, 20);
        wait(2s);
        tapRow(window(), "Name");
        typeOnPad(window(), typed);
        tapKey(window(), "Enter");
        tapRow(window(), "Application");
        chooseRow("Sub-Surface");
        press("Save");
        ASSERT_EQ(technique().Name(), saved);
        // Leaves time for a late write of the live set-up, which would reach the namesake's files
        // if it were aimed at the wrong folder.
        wait(2s);
        EXPECT_EQ(namesakes(), before) << saved.toStdString();

        // Choosing it again brings its set-up back, so 20 here means that the rotation came along,
        // while 50 would be the namesake's.
        chooseTechnique("Sub-Surface", saved);
        EXPECT_FLOAT_EQ(controller().GetRotation(0), 20) << saved.toStdString();
    }
}

TEST_F(Panels, ATechniqueMovedToAnotherApplicationTakesItsWholeSetUpAlongUnderTheNameItIsSavedBy)
{
    // A namesake where it goes has it numbered there, and keeps its own set-up, every byte of it.
    press("Copy");
    const QString copy = "Copy of " + original;
    const auto setUpOf = [&](const QString& name, const char* application) {
        return folderOf(name, "LocalCache/Applications", application);
    };
    // The technique's file and, below, three set-up files are planted for the namesake. Their text
    // is no valid content, so a move that read or rewrote them would show up as a difference.
    const fs::path namesake = folderOf(copy, "Applications", "Sub-Surface");
    writeFile(namesake / (copy.toStdString() + ".xml"), fileOf(copy));
    for (const char* file : {"datasetup.xml", "balance_info.dat", "underlay.dat"})
        writeFile(setUpOf(copy, "Sub-Surface") / file, "of the namesake");
    const auto namesakes = [&] {
        auto found = filesIn(namesake);
        found.merge(filesIn(setUpOf(copy, "Sub-Surface")));
        return found;
    };
    const auto before = namesakes();
    /// Each file of a set-up by its name, the copy of the technique that it was saved with as "technique".
    const auto setUpIn = [&](const fs::path& folder, const QString& name) {
        std::map<std::string, QByteArray> found;
        // The set-up folder may be gone, and filesIn throws on a missing folder; an empty map lets
        // the comparison fail with a readable message.
        if (!fs::exists(folder))
            return found;
        // One file in a set-up is named after the technique, so its name changes from "X.xml" to
        // "X(1).xml" in the move. Putting it under a fixed key lets the set-ups before and after
        // compare as equal.
        for (const auto& [path, content] : filesIn(folder))
            found[path.filename() == name.toStdString() + ".xml" ? "technique" : path.filename().string()] = content;
        return found;
    };

    int turn = 0;
    // "Keep Original" has to come first, because the second turn moves the same copy again and
    // needs it still in its old place.
    for (const auto& [answer, originalStays] :
         {std::pair{"Keep Original", true}, std::pair{"Delete Original", false}}) {
        SCOPED_TRACE(answer);
        chooseTechnique("Surface Cracks", copy);
        // The turn is raised here, so the first pass uses 21 and the second 22. The same number
        // gives the expected suffix below, "(1)" and then "(2)", since the first moved technique
        // still holds its name.
        controller().SetRotation(0, float(20 + ++turn));
        wait(2s);
        writeFile(setUpOf(copy, "Surface Cracks") / "balance_info.dat", "registers");
        writeFile(setUpOf(copy, "Surface Cracks") / "underlay.dat", "underlay");
        // Taken after the wait and the two writes, so it holds the full set-up that the moved
        // technique must have.
        const auto setUp = setUpIn(setUpOf(copy, "Surface Cracks"), copy);
        ASSERT_EQ(setUp.size(), 4U) << "technique, datasetup.xml, balance_info.dat and underlay.dat";

        tapRow(window(), "Application");
        chooseRow("Sub-Surface");
        press("Save");
        chooseRow(answer);
        const QString moved = copy + Utilities::format("({0})", turn);
        ASSERT_EQ(technique().Name(), moved);
        // A move deletes the original on request; this catches a deletion that was tried and
        // failed although the folders look right.
        EXPECT_THAT(faults(), Not(Contains("Unable to delete technique " + copy)));
        EXPECT_EQ(setUpIn(setUpOf(moved, "Sub-Surface"), moved), setUp);
        EXPECT_EQ(fs::exists(folderOf(copy)), originalStays);
        if (originalStays)
            EXPECT_EQ(setUpIn(setUpOf(copy, "Surface Cracks"), copy), setUp);
        else
            EXPECT_FALSE(fs::exists(setUpOf(copy, "Surface Cracks"))) << "it went with the original";
        wait(2s);
        EXPECT_EQ(namesakes(), before);
        chooseTechnique("Sub-Surface", moved);
        EXPECT_FLOAT_EQ(controller().GetRotation(0), float(20 + turn));
    }
}

TEST_F(Panels, NoLastUsedCopyGivesBackATechniqueThatTheOperatorDeletedOrMovedAway)
{
    // What a copy of the last used technique gives back once the route has run.
    enum class Gives { Nothing, TheOriginal, TheLiveTechnique };
    // Changes one row, saves and answers the question. A row to choose is given in chosen; when
    // that is null, typed goes into the keyboard instead.
    const auto edit = [this](const char* row, const QString& typed, const char* chosen, const char* answer) {
        tapRow(window(), row);
        if (chosen)
            chooseRow(chosen);
        else {
            typeOnPad(window(), typed);
            tapKey(window(), "Enter");
        }
        press("Save");
        chooseRow(answer);
        // The application is read after the save, because a move changes it and the set-up has to
        // be looked for in the new one.
        const std::string saved = technique().Application().toStdString();
        EXPECT_TRUE(
            fs::exists(folderOf(technique().Name(), "LocalCache/Applications", saved.c_str()) / "datasetup.xml"))
            << "its set-up goes along";
    };
    // The returned function holds its own copies of edit and answer, so it can be stored in the
    // table and run later.
    const auto move = [edit](const char* answer) { return [=] { edit("Application", "", "Sub-Surface", answer); }; };
    const auto rename = [edit](const char* answer) { return [=] { edit("Name", "x", nullptr, answer); }; };
    const auto deleteFromTheList = [this](bool live) {
        return [=, this] {
            const QString used = technique().Name();
            press("List...");
            // To delete a technique that is not live, the original is opened first. The list is
            // then opened again, as the used one is still to be found there.
            if (!live) {
                goToRow(original);
                press(ButtonType::Select);
                press("List...");
            }
            goToRow(used);
            press("Delete");
            chooseRow("Yes");
        };
    };
    // One row for each way to be rid of a technique. The flag tells whether the copy's old folder
    // is still there afterwards; the last two columns tell what the unit's and the application's
    // last used copy give back. A move with "Keep Original", for example, leaves the unit with the
    // moved one and the application with the one that stayed.
    const struct {
        const char* name;
        std::function<void()> run;
        bool originalStays;
        Gives unit;
        Gives application;
    } routes[] = {
        {"moved, Delete Original", move("Delete Original"), false, Gives::TheLiveTechnique, Gives::Nothing},
        {"moved, Keep Original", move("Keep Original"), true, Gives::TheLiveTechnique, Gives::TheOriginal},
        {"deleted from the list after another was chosen", deleteFromTheList(false), false, Gives::Nothing,
         Gives::Nothing},
        {"deleted from the list while live", deleteFromTheList(true), false, Gives::TheLiveTechnique,
         Gives::TheLiveTechnique},
        {"renamed, Delete Original", rename("Delete Original"), false, Gives::TheLiveTechnique,
         Gives::TheLiveTechnique},
        {"renamed, Keep Original", rename("Keep Original"), true, Gives::TheLiveTechnique, Gives::TheLiveTechnique},
    };
    // Nothing cached comes as a null pointer. It is turned into a word, so that a failed
    // comparison prints both sides as application and name.
    const auto named = [](const std::unique_ptr<TarvoTechnique>& given) {
        return given ? given->Application() + '/' + given->Name() : QString("nothing");
    };

    FileHandler& files = controller().Files();
    const QString application = "Surface Cracks";
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        // A copy of its own, run, so that it is the last used technique of the unit and of its application, and
        // given a set-up.
        chooseTechnique(application, original);
        press("List...");
        press("Copy");
        press(ButtonType::Select);
        // Read from the live technique and not built from the original's name, since copies left
        // by earlier routes can have the new one numbered.
        const QString used = technique().Name();
        // The first hold starts acquiring and the second stops it. The run is what makes this copy
        // the last used one, which the assertion further down confirms before the route begins.
        press(ButtonType::LeftHold);
        ASSERT_TRUE(state().IsAcquiring());
        wait(1s);
        press(ButtonType::LeftHold);
        openPanel(PanelFunction::Technique);
        ASSERT_EQ(state().TechniqueState(), TechFunction::TechView);
        ASSERT_EQ(named(files.GetCachedTechnique(application)), application + '/' + used);
        // Gives the copy a set-up of its own, and the wait lets it reach the disk. Without that
        // file the later checks that it moved or vanished would have nothing to look at.
        controller().SetRotation(0, 30);
        wait(2s);
        const fs::path setUp = folderOf(used, "LocalCache/Applications");
        ASSERT_TRUE(fs::exists(setUp / "datasetup.xml"));

        route.run();
        EXPECT_EQ(fs::exists(folderOf(used)), route.originalStays);
        EXPECT_EQ(fs::exists(setUp), route.originalStays) << "its set-up goes with it";
        const QString live = technique().Application() + '/' + technique().Name();
        const auto expected = [&](Gives gives) {
            return gives == Gives::Nothing       ? QString("nothing")
                   : gives == Gives::TheOriginal ? application + '/' + used
                                                 : live;
        };
        // An empty name asks for the last used technique of the whole unit, the next line for that
        // of the application.
        EXPECT_EQ(named(files.GetCachedTechnique("")), expected(route.unit)) << "the unit's";
        EXPECT_EQ(named(files.GetCachedTechnique(application)), expected(route.application)) << "the application's";

        // Chosen, the application gives back the technique that its copy names, or else its first stored one.
        const QString first = application + '/' + files.GetTechniqueNames(application).value(0);
        // Opening the panel once may show a technique or its list, so it is opened again until the
        // applications are listed.
        while (state().ActivePanel() != PanelFunction::Technique || state().TechniqueState() != TechFunction::AppList)
            openPanel(PanelFunction::Technique);
        chooseRow(application);
        EXPECT_EQ(application + '/' + technique().Name(),
                  route.application == Gives::Nothing ? first : expected(route.application));
        EXPECT_TRUE(files.TechniqueExists(application, technique().Name()));
        EXPECT_FALSE(rowLabels(window()).join('\n').contains("modified"))
            << rowLabels(window()).join(", ").toStdString();
    }
}

TEST_F(Panels, AChangeOfAccessAloneIsSavedWithoutAQuestionAsTheEditingEnds)
{
    press("Copy");
    press(ButtonType::Select);
    // Read after the copy is opened and before its access changes, so that different bytes at the
    // end prove a save without "Save" having been pressed.
    const QByteArray stored = fileOf(technique().Name());
    press("Edit");
    chooseRow("Access");
    chooseRow("Locked");
    press("Edit");
    EXPECT_EQ(technique().CachedAccess(), AccessMode::Locked);
    EXPECT_NE(fileOf(technique().Name()), stored);
    EXPECT_EQ(softKeyTexts(), (QStringList{"List...", "Save", "Edit"}));
}

TEST_F(Panels, ATouchedRowBeginsTheEditingAsTheEditKeyDoes)
{
    press(ButtonType::Select);
    tapRow(window(), "Drive");
    ASSERT_TRUE(technique().Editing());
    // The third soft key is "Edit". Touching a row must lock it on, just as pressing it does, so
    // that one further press ends the editing.
    EXPECT_TRUE(islocked(state().Keys().flags(ButtonType::Btn3)));
    // Left must close the drive's editor and no more: the panel stays, and so does the editing, of
    // which the help text reminds the operator.
    press(ButtonType::Left);
    EXPECT_EQ(state().ActivePanel(), PanelFunction::Technique) << "Left closed the editor";
    EXPECT_TRUE(state().HelpText().contains("Click again to unlock")) << state().HelpText().toStdString();

    press("Edit");
    EXPECT_FALSE(technique().Editing());
    EXPECT_FALSE(islocked(state().Keys().flags(ButtonType::Btn3)));
    EXPECT_EQ(state().HelpText(), "");
}

TEST_F(Panels, ARenamedTechniqueReplacesItsOriginalOnlyWhenAskedTo)
{
    press("Copy");
    press(ButtonType::Select);
    // Each pass adds one x to the name that the pass before left: "Copy of X" becomes "Copy of Xx"
    // and then "Copy of Xxx". The old name is therefore read again in each pass.
    for (const auto& [answer, originalStays] :
         {std::pair{"Keep Original", true}, std::pair{"Delete Original", false}}) {
        const QString before = technique().Name();
        tapRow(window(), "Name");
        typeOnPad(window(), "x");
        tapKey(window(), "Enter");
        press("Save");
        chooseRow(answer);
        EXPECT_TRUE(fs::exists(folderOf(before + 'x')));
        EXPECT_EQ(fs::exists(folderOf(before)), originalStays) << answer;
    }

    const QString before = technique().Name();
    tapRow(window(), "Name");
    typeOnPad(window(), "x");
    tapKey(window(), "Enter");
    press("Save");
    // Removed while the question is open, so that the deletion it leads to fails. The operator
    // must hear of it.
    fs::remove_all(folderOf(before));
    chooseRow("Delete Original");
    EXPECT_THAT(faults(), Contains("Unable to delete technique " + before));
}

TEST_F(Panels, ATechniqueOpensAtItsNameAndTheRowHighlightedForEditingIsInView)
{
    press(ButtonType::Select);
    // Moves the highlight down in one technique before another is opened, to show that the second
    // opens at its top and does not take over the position.
    press(ButtonType::Down, 3);
    press("List...");
    press(ButtonType::Down);
    press(ButtonType::Select);
    RowList& rows = inFront<RowList>(page());
    EXPECT_EQ(rows.scrollOffset(), 0);

    press(ButtonType::Down, 3);
    // A precondition: unless the list has scrolled, the row highlighted for editing would be in
    // view in any case.
    ASSERT_GT(rows.scrollOffset(), 0);
    press("Edit");
    ASSERT_NE(rows.current(), RowList::none);
    EXPECT_TRUE(rows.rect().contains(rows.rowRect(rows.current()))) << highlightedLabel(window()).toStdString();
}

TEST_F(Panels, EveryRowOfEveryApplicationOpensAScreenAndGivesTheSoftKeysBack)
{
    for (const QString& application : controller().Files().GetApplicationNames()) {
        chooseTechnique(application, controller().Files().GetTechniqueNames(application).front());
        press("Edit");
        keepPicture(window(), "technique-" + application);
        // Taken with the editing on and no editor open. These are the keys that must return after
        // each row's screen.
        const QStringList ownKeys = softKeyTexts();
        Screen& panel = inFront<Screen>(page());
        RowList& rows = inFront<RowList>(panel);
        for (int row = 0; row < rows.count(); ++row) {
            if (!rows.rows()[row].isSelectable())
                continue;
            rows.activate(row);
            // The cast gives null when the row opened no screen, which the assertion reports with
            // the row's label.
            auto* const editor = qobject_cast<Screen*>(panel.SpecificContent());
            ASSERT_TRUE(editor) << rows.rows()[row].label.toStdString();
            // Closes the screen directly instead of by keys, so one way of closing serves whatever
            // kind of screen the row opens.
            editor->Cleanup();
            ASSERT_EQ(softKeyTexts(), ownKeys) << rows.rows()[row].label.toStdString();
        }
    }
}

namespace {

/// Where the editors of a technique's settings open from, for the technique in front.
struct EditorHost {
    const char* name;
    /// Null where the technique has no such place.
    std::function<Screen*(TestApp&)> open;
    std::function<void(TestApp&)> close;
};

const EditorHost editorHosts[] = {
    {"technique view",
     [](TestApp& t) {
         t.press("Edit");
         return &inFront<Screen>(t.page());
     },
     [](TestApp& t) { t.press("Edit"); }},
    {"channel details",
     [](TestApp& t) -> Screen* {
         t.openPanel(PanelFunction::Calibration);
         // Steps on until a channel that has details is current, at most once for each channel, so
         // it ends even when none has.
         for (int tries = TestApp::data().NumChans(); tries > 0 && !TestApp::state().DetailsChannel(); --tries)
             TestApp::controller().IncrementChannel();
         t.hold(ButtonType::Select, 1s);
         return visible<ChannelDetails>(t.page());
     },
     [](TestApp& t) { t.press("Done"); }},
    {"probe information",
     [](TestApp& t) -> Screen* {
         const MainButtonPanel* const bar = visible<MainButtonPanel>(t.window());
         // Decided before a key is pressed: without the bar, or without a place for this function
         // on it, the technique has no probe information to open.
         if (!bar || bar->areaOf(PanelFunction::ProbeInfo).isEmpty())
             return nullptr;
         t.openPanel(PanelFunction::ProbeInfo);
         t.press("Edit");
         return &inFront<Screen>(t.page());
     },
     [](TestApp& t) { t.press("Edit"); }},
};

/// Everything that an edit may reach: the technique, the probe, the display set-up and the preferences.
QByteArray everySetting()
{
    // The four saved forms are joined into one array, so a single comparison notices a change in
    // any of them.
    return TestApp::technique().saveTechnique() + TestApp::controller().ProbeInfo().save() +
           DataSetup::saveSetup(TestApp::data()) + TestApp::controller().Options().saveOptions();
}

/// How the operator ends an editor without changing anything.
enum class Ending {
    /// Left leaves a list; a keypad or the keyboard takes Left as a move, and is cancelled; a view that takes it as a
    /// move has its Done.
    BackingOut,
    /// A keypad or the keyboard entered as it opened, and then as above.
    EnteringItAsItShows,
};

void openAndEnd(TestApp& t, Screen& host, RowList& rows, int row, Ending ending, const std::string& where)
{
    // The assertions in this helper leave the helper alone, so after a failure the caller goes on
    // with the next row. The text in where is what names the failing one.
    rows.activate(row);
    // The editor may be deleted as it ends. The guarded pointer then becomes null, and stillOpen
    // tests for that before it calls anything on it.
    const QPointer editor = qobject_cast<Screen*>(host.SpecificContent());
    ASSERT_TRUE(editor) << where;
    const auto stillOpen = [&editor] { return editor && !editor->hasEnded(); };
    if (ending == Ending::EnteringItAsItShows && visible<KeyPanel>(*editor))
        tapKey(*editor, "Enter");
    // An editor may need more than one Left, so up to three are pressed, stopping as soon as it
    // has ended. The keys below deal with those that take Left as a move.
    for (int presses = 0; presses < 3 && stillOpen(); ++presses)
        t.press(ButtonType::Left);
    // Keypad and keyboard both count as a KeyPanel but name the key that gives up differently:
    // "Cancel" on the keypad, "close" on the keyboard.
    if (stillOpen() && visible<KeyPanel>(*editor))
        tapKey(*editor, visible<KeyPad>(*editor) ? "Cancel" : "close");
    if (stillOpen() && TestApp::softKeyTexts().contains("Done"))
        t.press("Done");
    ASSERT_FALSE(stillOpen()) << where;
}

/// Every editor that the host opens, ended in either way, leaves every setting as it was.
void endEveryEditor(TestApp& t, Screen& host, const std::string& place)
{
    for (RowList* const rows : host.findChildren<RowList*>()) {
        for (int row = 0; row < rows->count(); ++row) {
            // A copy and not a reference, because opening an editor may rebuild the rows while the
            // label is still needed.
            const Row shown = rows->rows()[row];
            if (!shown.isSelectable() || !shown.enabled || !shown.action)
                continue;
            for (const Ending ending : {Ending::BackingOut, Ending::EnteringItAsItShows}) {
                const std::string where = place + ": " + shown.label.toStdString() +
                                          (ending == Ending::BackingOut ? ", backed out" : ", entered");
                // Taken afresh for each ending, so one editor that changes a setting does not make
                // the checks after it fail too.
                const QByteArray before = everySetting();
                openAndEnd(t, host, *rows, row, ending, where);
                EXPECT_EQ(everySetting(), before) << where;
                EXPECT_FALSE(TestApp::technique().Modified()) << where;
            }
        }
    }
}

} // namespace

TEST_F(Panels, AnEditorClosedWithNoChangeLeavesEveryTechniqueAsItWas)
{
    for (const QString& application : controller().Files().GetApplicationNames()) {
        for (const QString& name : controller().Files().GetTechniqueNames(application)) {
            chooseTechnique(application, name);
            for (const EditorHost& place : editorHosts) {
                // A place that gives null is neither walked nor closed; closing it would press
                // keys meant for a panel that is not there.
                if (Screen* const host = place.open(*this)) {
                    endEveryEditor(*this, *host, name.toStdString() + ", " + place.name);
                    place.close(*this);
                }
            }
        }
    }
}

TEST_F(Panels, TheConductivityProbeChosenInPlaceOfAnotherBringsItsOwnSampleRate)
{
    chooseTechnique("Conductivity and Coating Thickness", "Paint Thickness 240 kHz");
    press("Edit");
    // Goes by way of another probe first, which brings the rate to 200. The 400 checked afterwards
    // must then come from the probe chosen and cannot be left over from the stored technique.
    change("Probe", "Other");
    EXPECT_EQ(technique().SampleRate(), 200);
    change("Probe", "Corvane Conductivity");
    EXPECT_EQ(technique().SampleRate(), 400);
    EXPECT_EQ(technique().BufferSeconds(), 10);
}

TEST_F(Panels, APreferenceIsSavedWhenItsListClosesAndShowsAtOnce)
{
    press("Application...");
    press("Tools...");
    keepPicture(window(), "tools");
    chooseRow("Display Theme");
    chooseRow("Light");
    // A pixel near the corner of the page is enough to show that the new theme is drawn while the
    // tools are still open.
    EXPECT_EQ(page().grab().toImage().pixelColor(2, 2), Qt::white);
    keepPicture(window(), "tools-light");
    // The theme listed as "Light" is stored under the name HighContrast.
    EXPECT_TRUE(contentOf(places().documents / "LocalCache/display_options.xml").contains("HighContrast"));
}

TEST_F(Panels, AUnitChosenOnAKeypadIsKeptAsOneChosenAmongThePreferences)
{
    // Makes the function that opens a technique's calibration list at the given row; the depth
    // keypad is reached by another way and has its own.
    const auto editRow = [](const char* row) {
        return [row](TestApp& t) {
            t.chooseTechnique("Conductivity and Coating Thickness", "Paint Thickness 240 kHz");
            t.press("Edit");
            t.chooseRow(row);
        };
    };
    const struct {
        const char* name;
        std::function<void(TestApp&)> openList;
        // The three units are different enums. As plain integers they fit one table and can be
        // compared in one loop.
        std::function<int()> unit;
        int chosen;
        const char* stored;
    } keypads[] = {
        {"depth",
         [](TestApp& t) {
             t.chooseTechnique("Surface Cracks", "Aluminum 500 kHz with Alarm");
             t.openPanel(PanelFunction::Calibration);
             t.press("Manage Calibration");
             t.chooseRow("Adjust Depth Curves");
             t.press("Edit Cal Points");
         },
         [] { return int(controller().Options().DepthUnit()); }, int(DepthUnit::UM), "depth_unit=\"UM\""},
        {"liftoff", editRow("Liftoff Calibration References"), [] { return int(controller().Options().LiftoffUnit()); },
         int(LiftoffUnit::UM), "liftoff_unit=\"UM\""},
        {"conductivity", editRow("Conductivity Calibration Coupons"),
         [] { return int(controller().Options().ConductivityUnit()); }, int(ConductivityUnit::SIEMENS_PER_METER),
         "conductivity_unit=\"SIEMENS_PER_METER\""},
    };
    for (const auto& keypad : keypads) {
        SCOPED_TRACE(keypad.name);
        keypad.openList(*this);
        // front() must not be called on an empty list, so this stops the test first when the list
        // did not open.
        ASSERT_FALSE(rowLabels(window()).isEmpty());
        tapRow(window(), rowLabels(window()).front());
        // One key steps through the units. Its text is read from the keypad before each press, and
        // three presses are the limit, so a unit that never comes up fails the assertion below
        // instead of looping.
        for (int presses = 0; presses < 3 && keypad.unit() != keypad.chosen; ++presses)
            tapKey(window(), inFront<KeyPad>(window()).setup().FunctionBtnText);
        ASSERT_EQ(keypad.unit(), keypad.chosen);
        tapKey(window(), "Enter");
        // The rows with their values in the chosen unit. After the restart the same list must read
        // the same, so neither the unit nor the values may have shifted.
        const QString listed = rowLabels(window()).join(" / ");

        switchOff();
        switchOn();
        EXPECT_EQ(keypad.unit(), keypad.chosen) << "after a restart";
        EXPECT_TRUE(contentOf(places().documents / "LocalCache/display_options.xml").contains(keypad.stored));
        keypad.openList(*this);
        EXPECT_EQ(rowLabels(window()).join(" / "), listed);
    }
}

TEST_F(Panels, AToolsRowThatTheNewProbeHasNoUseForGivesTheHighlightToTheFirstRow)
{
    openPanel(PanelFunction::Tools);
    press("Tools...");
    // Visits the row that will later be missing and moves on, so the highlight kept over closing
    // and reopening is the last one and not the first.
    goToRow("Lissajous");
    goToRow("Acquisition Direction");
    press("Done");
    press("Tools...");
    EXPECT_EQ(highlightedLabel(window()), "Acquisition Direction") << "a row that is still there keeps it";

    goToRow("Lissajous");
    press("Done");
    // The tools for this technique have no "Lissajous" row, so the remembered highlight has
    // nothing to return to and must fall to the first row.
    chooseTechnique("Surface Array", "Cracks and Corrosion");
    openPanel(PanelFunction::Tools);
    press("Tools...");
    EXPECT_EQ(highlightedLabel(window()), "File Management");
}

TEST_F(Panels, ClosingAToolsScreenShowsTheNetworkAsItIsNow)
{
    press("Application...");
    press("Tools...");
    chooseRow("Connectivity");
    // Changed while the Connectivity screen covers the tools. The row below was filled before
    // that, so it must be read again when the screen closes.
    unit.settings().set("network/cable", "false");
    press(ButtonType::Left);

    const std::vector<Row>& rows = inFront<RowList>(page()).rows();
    const auto row = std::ranges::find(rows, QString("Connectivity"), &Row::label);
    // The search may come to the end, which must not be read from; the assertion stops the test
    // before the value is used.
    ASSERT_NE(row, rows.end());
    EXPECT_TRUE(row->value.startsWith("No Network Connection")) << row->value.toStdString();
}

TEST_F(Panels, ASuspensionClosesTheEditorOfTheEditingThatItEndsWithNothingHalfTypedKept)
{
    // A row with a pad behind it: prepare brings the row to the front with the editing on, opening
    // lists the rows to choose on the way to the pad, and typed is left without being entered.
    struct Editor {
        const char* row;
        QStringList opening; ///< From the row to the pad.
        const char* typed;
        std::function<void(TestApp&)> prepare;
    };
    const auto onTechnique = [](TestApp& t) {
        t.press(ButtonType::Select);
        t.press("Edit");
    };
    const Editor editors[] = {
        {"Name", {}, "x", onTechnique},
        // Stored with every digit.
        {"Gain", {"Custom"}, "7", onTechnique},
        {"Encoder Resolution",
         {},
         "3",
         [](TestApp& t) {
             t.chooseTechnique("Surface Array", "Cracks and Corrosion");
             // Types the key until no fault is reported, at most 20 times, so a fault that stays
             // cannot hang the test.
             for (int probes = 0; probes < 20 && !t.faults().isEmpty(); ++probes)
                 t.type(Qt::Key_F12);
             t.openPanel(PanelFunction::ProbeInfo);
             t.press("Edit");
             t.change("Encoder Type", "Custom");
         }},
    };
    const auto shown = [this](const QString& label) {
        const auto& rows = inFront<RowList>(window()).rows();
        const auto row = std::ranges::find(rows, label, &Row::label);
        return row == rows.end() ? QString() : row->value;
    };
    for (const Editor& editor : editors) {
        editor.prepare(*this);
        // The value as shown before anything is typed. It must read the same after the resume,
        // though "Enter" was never tapped.
        const QString before = shown(editor.row);
        chooseRow(editor.row);
        for (const QString& row : editor.opening)
            chooseRow(row);
        typeOnPad(window(), editor.typed);
        // Without a pad in front the suspension would have nothing to close, and the checks after
        // it would pass for no reason.
        ASSERT_TRUE(visible<KeyPanel>(window())) << editor.row;

        // The signals are emitted by hand with a wait after each, so that what the application
        // does on suspending has run before the resume comes.
        emit unit.power().suspending();
        wait(1s);
        emit unit.power().resumed();
        wait(1s);
        EXPECT_FALSE(visible<KeyPanel>(window())) << editor.row;
        EXPECT_EQ(shown(editor.row), before) << editor.row;
        EXPECT_FALSE(technique().Modified()) << editor.row;
        EXPECT_TRUE(softKeyTexts().contains("Edit")) << "the panel's own keys, over nothing";
    }
}

TEST_F(Panels, WhatASuspensionLeavesOpenHasItsSoftKeysBackAtTheResume)
{
    press("Copy");
    press(ButtonType::Select);
    tapRow(window(), "Name");
    typeOnPad(window(), "x");
    tapKey(window(), "Enter");
    press("Save");
    // The keys as they stand under the open question. The save is waiting for its answer, so the
    // question must outlast the suspension.
    const QStringList asked = softKeyTexts();
    ASSERT_TRUE(rowLabels(window()).contains("Keep Original"));
    emit unit.power().suspending();
    emit unit.power().resumed();
    wait(1s);
    EXPECT_EQ(softKeyTexts(), asked) << "the question's keys";
    EXPECT_TRUE(rowLabels(window()).contains("Keep Original"));
    // Answers the question, which shows that it still works after the resume and clears it away
    // before the second half.
    chooseRow("Keep Original");

    chooseTechnique("Conductivity and Coating Thickness", "Alloy Sorting 60 kHz");
    openPanel(PanelFunction::Alarms);
    press("Conductivity Alarms");
    change("Alarm:", "On");
    chooseRow("Min Allowable");
    typeOnPad(window(), "3");
    const QStringList typing = softKeyTexts();
    emit unit.power().suspending();
    emit unit.power().resumed();
    wait(1s);
    EXPECT_EQ(softKeyTexts(), typing) << "the keypad's keys";
    // The soft keys under an open keypad must stay without effect after the resume too, so the pad
    // is still there after the press.
    press(ButtonType::Btn1);
    EXPECT_TRUE(visible<KeyPad>(window())) << "the first soft key does nothing under it";
}

TEST_F(Panels, TheSharpnessRowStandsOutWhenTheSharpnessAloneIsUnsaved)
{
    const struct {
        const char* change;
        std::function<void(FilterSettings&)> made;
        bool sharpness;
    } cases[] = {
        {"another sharpness", [](FilterSettings& filters) { filters.hilobp_sharpness = 1; }, true},
        {"another lowpass", [](FilterSettings& filters) { filters.high_cut = 200; }, false},
    };
    for (const auto& [change, made, sharpness] : cases) {
        SCOPED_TRACE(change);
        // Saved and loaded into a second technique, so that the lowpass being active counts as
        // stored. The change made afterwards is then the sole unsaved difference.
        TarvoTechnique stored;
        FilterSettings filters = stored.GetChan(0)->Filters();
        filters.lp_active = true;
        stored.GetChan(0)->assignFilterParams(filters);
        TarvoTechnique technique;
        ASSERT_TRUE(technique.loadTechnique(stored.saveTechnique()));
        // Changes one field of the same settings that were stored. They are built anew for each
        // case, so the sharpness of the first does not reach the second.
        made(filters);
        technique.GetChan(0)->assignFilterParams(filters);

        const std::vector<SettingRow> rows = settingRowsOf(technique, state().Options());
        // Gives an empty optional when the row is missing, which equals no tone, so an absent row
        // fails the check instead of passing as normal.
        const auto toneOf = [&](const QString& label) {
            const auto row = std::ranges::find_if(rows, [&](const SettingRow& r) { return r.row.label == label; });
            return row == rows.end() ? std::optional<Row::Tone>() : row->row.tone;
        };
        // The row for the filters as a whole warns in both cases, while the sharpness row warns in
        // the first alone: another lowpass must leave it normal.
        EXPECT_EQ(toneOf("Filters"), Row::Tone::Warning);
        EXPECT_EQ(toneOf("Dynamic Sharpness"), sharpness ? Row::Tone::Warning : Row::Tone::Normal);
    }
}
