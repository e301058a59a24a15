/*
 * Opens recordings for review, steps through the browser's list of them, and saves or exports
 * them. Opening a file replaces the contents of the shared data set, so the live set-up is written
 * first, and leaving review reloads the data set from the library. `LastFileLoaded` marks the
 * place in the list; once that file has gone from it, `vacated` keeps the index it had.
 */
#include "CoreTarvik/Control/Files/Recordings.h"

#include "CoreTarvik/Control/ECController.h"
#include "CoreTarvik/Data/Files/DataSetup.h"
#include "Platform/Storage.h"
#include "Platform/Unit.h"
#include "Utilities/Storage/Paths.h"

Recordings::Recordings(ECController& controller, PendingSaves& saves, TechniqueLibrary& library)
    : ControllerDuty(controller), saves(saves), library(library)
{
    on(&AppState::exitReviewModeAction, [this] { exitReviewMode(); });
    on(&AppState::makeReviewLiveAction, [this] { makeReviewTechLive(); });
    on(&AppState::saveFileAction, [this] { askForName(); });
    // Another drive put in the place of a pulled one may hold other recordings under the same paths.
    connect(&unit.storage(), &Platform::Storage::driveRemoved, this, [this](const Platform::Drive& drive) {
        // Walks a copy, because `forget` erases from the list itself.
        for (const std::filesystem::path& file : std::vector(cached_filepaths)) {
            if (Utilities::isWithin(file, drive.root))
                forget(file);
        }
    });
}

// Takes the path by value: `step` passes an element of the list, and `forget` may erase that
// element while the path is still in use.
void Recordings::open(std::filesystem::path file)
{
    controller.HaltAcquisition();
    // Marked even if nothing was waiting, so the set-up is written before the load overwrites it.
    // When one recording follows another, `writeSetup` drops it instead.
    saves.markSetup();
    saves.writeSetup();

    const FileOutcome outcome = FileHandler::LoadDataFile(file, data);
    if (!outcome.succeeded) {
        // `LastFileLoaded` stays as it was, so stepping can go on past a bad file: from A in A, B,
        // C, a failed B is removed and the next step forward opens C.
        forget(file);
        if (!outcome.message.isEmpty())
            showFault(outcome.message);
        return;
    }

    LastFileLoaded = file;
    vacated.reset();
    state.setReviewFileName(Utilities::nameOf(file));
    state.EnterReviewMode();
    const ReviewSetupMode mode = options.ReviewSetupMode();
    // The file has just been loaded, so `FromDataFile` needs no second load. `loadReviewSetup`
    // lays out the screen itself when it succeeds; the other cases do so here.
    if (mode == ReviewSetupMode::FromDataFile || !loadReviewSetup(mode, true))
        showAfresh();
    options.setZoomed(false);
}

void Recordings::step(int direction)
{
    const auto present = std::ranges::find(cached_filepaths, LastFileLoaded);
    std::optional<std::ptrdiff_t> wanted;
    if (present != cached_filepaths.end())
        wanted = present - cached_filepaths.begin() + direction;
    else if (vacated)
        // The file after the one that went has taken its place.
        wanted = *vacated + (direction > 0 ? 0 : direction);
    if (wanted && *wanted >= 0 && *wanted < std::ssize(cached_filepaths))
        open(cached_filepaths[*wanted]);
    else
        showFault(
            Aapp::Translate("No more data files in this direction.\n\nTo exit review mode visit your Technique tab."));
}

void Recordings::forget(const std::filesystem::path& file)
{
    const auto present = std::ranges::find(cached_filepaths, file);
    if (present == cached_filepaths.end())
        return;
    // Keeps the vacated index pointing at the same gap: if it is 3 and the file at 1 goes, it
    // becomes 2. Removing a file at or behind the gap leaves it alone.
    if (file == LastFileLoaded)
        vacated = present - cached_filepaths.begin();
    else if (vacated && present - cached_filepaths.begin() < *vacated)
        --*vacated;
    cached_filepaths.erase(present);
}

void Recordings::exitReviewMode()
{
    if (!state.ReviewMode())
        return;
    // Whatever waited to be saved was the recording's.
    saves.writeSetup();
    // Must follow `writeSetup`, which drops the marks only while in review; afterwards it would
    // file the recording's set-up under the live technique.
    state.putBackLive();
    library.reloadDataSet();
    // The file's slices may fit the live technique, and would then stay.
    data.clearData();
    showAfresh();
}

void Recordings::makeReviewTechLive()
{
    if (!state.ReviewMode())
        return;
    // Technique and set-up are copied out now, because `exitReviewMode` reloads the data set and
    // clears its data.
    TarvoTechnique recorded;
    recorded.assign(data.Technique(), true);
    const QByteArray recordedSetup = DataSetup::saveSetup(data);
    exitReviewMode();

    const auto stored = FileHandler::LoadTechnique(files.GetApplicationFolder(recorded.Application(), false),
                                                   recorded.Application(), recorded.Name(), false);
    // On top of the stored technique, the recording's settings count as edits of it.
    if (stored)
        technique.assign(*stored, true);
    technique.assign(recorded, !stored);
    // Drives and encoder are adjusted before `data.init`, which builds the data set from the
    // technique and the probe.
    InstrumentSetup::limitDrives(technique, options);
    probe.ValidateEncoderAssembly(technique);

    // The recording's set-up becomes the technique's own, beside its own underlay.
    data.init(technique, probe);
    // If the recording's set-up can't be read back, the technique's stored one is used.
    if (!DataSetup::loadSetup(data, recordedSetup))
        files.LoadSetup(data);
    files.LoadUnderlayData(data);
    showAfresh();
    // Review is over by now, so this mark leads to a real save under the live technique.
    setupChanged();
}

void Recordings::showAfresh()
{
    state.updateAppState();
    relayout();
    controller.InitColorMaps();
}

bool Recordings::loadReviewSetup(ReviewSetupMode mode, bool quiet)
{
    // A copy, since loading writes into the very `data` that holds this path.
    const std::filesystem::path file = data.ReviewPath;
    const bool loaded = mode == ReviewSetupMode::FromDataFile ? FileHandler::LoadDataFile(file, data).succeeded
                                                              : FileHandler::LoadReviewSetup(data);
    if (!loaded) {
        if (!quiet)
            showFault(Aapp::Translate("Unable to find/load review setup"));
        return false;
    }
    // The load fills only the data set; the live probe and technique have to be brought into line
    // with it before the screen is laid out.
    probe.assign(data.ProbeInfo());
    technique.assign(data.Technique(), true);
    relayout();
    controller.InitColorMaps();
    return true;
}

bool Recordings::saveReviewSetup(bool quiet)
{
    const bool saved = files.SaveReviewSetup(data);
    if (!quiet)
        showFault(Aapp::Translate(saved ? TR_KEY("Review setup has been saved to the data directory.")
                                        : TR_KEY("Unable to save review setup")));
    return saved;
}

void Recordings::askForName()
{
    if (data.AvailableSlices() <= 0)
        return;
    // A run of the simulation that stood in for a lost link would be filed as the instrument's.
    if (state.refusedOnStandIn(AppState::StandInUse::Save))
        return;
    // Remembers which data set the name is for; a later generation makes the request void.
    nameAskedFor = data.Generation();
    emit controller.mainPageRequestSaveFileName();
}

bool Recordings::nameRequestStands() const
{
    // With no request outstanding, the empty value equals no generation, so the answer is false.
    return nameAskedFor == data.Generation();
}

void Recordings::nameEntered(const std::optional<QString>& name)
{
    // A name typed for a data set that has since been replaced, or cleared, would file something else, or nothing.
    const bool stands = nameRequestStands() && data.AvailableSlices() > 0;
    // Cleared whatever the answer, so a cancelled request doesn't linger and a second answer saves
    // nothing.
    nameAskedFor.reset();
    if (stands && name && !name->isEmpty())
        showFault(files.SaveDataFile(state.System(), data, *name).message);
}

void Recordings::exportCsv(const std::filesystem::path& file)
{
    // Loads into a separate data set, leaving the one on show untouched. Its context is a fixed
    // copy of the options, without the state of a running acquisition; cut-offs and conductivity
    // calibration are supplied as for the live data set.
    ECData recording([preferences = AcquisitionContext::from(options)] { return preferences; });
    recording.filters().setCutoffs(data.filters().Cutoffs());
    recording.conductivity().setGoldenSource([this](int hertz) { return files.LoadConductivityCalibration(hertz); });

    FileOutcome outcome = FileHandler::LoadDataFile(file, recording);
    // Replaces the outcome of the load, so the message shown below is that of the last step tried.
    if (outcome.succeeded)
        outcome = files.SaveCsvDataFile(recording, file);
    if (!outcome.message.isEmpty())
        showFault(outcome.message);
}
