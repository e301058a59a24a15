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
    /// By +1 or -1 in `cached_filepaths`.
    void step(int direction);
    /// Back to the live technique and its set-up. Outside review it does nothing.
    void exitReviewMode();

    bool loadReviewSetup(ReviewSetupMode mode, bool quiet);
    bool saveReviewSetup(bool quiet);
    void nameEntered(const std::optional<QString>& name);
    void exportCsv(const std::filesystem::path& file);

private:
    void makeReviewTechLive();
    void showAfresh();
    void askForName();

    PendingSaves& saves;
    TechniqueLibrary& library;
    bool awaitingName = false;
};
