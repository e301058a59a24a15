#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

#include <filesystem>

class PendingSaves;
class TechniqueLibrary;

/// Data files: saving the one just acquired, and opening, stepping through and leaving stored ones.
class Recordings : public ControllerDuty {
public:
    Recordings(ECController& controller, PendingSaves& saves, TechniqueLibrary& library);

    /// The files that the run/stop keys step through in review.
    std::vector<std::filesystem::path> cached_filepaths;
    std::filesystem::path LastFileLoaded;

    void open(std::filesystem::path file);
    /// By +1 or -1 in `cached_filepaths`; from where the file on show stood when it has been taken out of them.
    void step(int direction);
    /// Takes a file that has gone out of `cached_filepaths`.
    void forget(const std::filesystem::path& file);
    /// The one way out of review, by whatever route it is left: the live technique, the attached probe's record and
    /// the data set of the live technique with its stored set-up and underlay come back, the file's name goes, and
    /// nothing of the review is saved. Outside review it does nothing.
    void exitReviewMode();

    bool loadReviewSetup(ReviewSetupMode mode, bool quiet);
    bool saveReviewSetup(bool quiet);
    /// A name asked for stands while the data set that it would save is the one that it was asked for.
    [[nodiscard]] bool nameRequestStands() const;
    void nameEntered(const std::optional<QString>& name);
    void exportCsv(const std::filesystem::path& file);

private:
    void makeReviewTechLive();
    void showAfresh();
    void askForName();

    PendingSaves& saves;
    TechniqueLibrary& library;
    /// The data set that a name is being typed for.
    std::optional<std::uint64_t> nameAskedFor;
    /// Where in `cached_filepaths` the file on show stood, once it has been taken out of them.
    std::optional<std::ptrdiff_t> vacated;
};
