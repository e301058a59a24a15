#pragma once

#include "CoreTarvik/Control/ControllerDuty.h"

class CalibrationWizard;
class PendingSaves;

/// Which technique is the live one: the defaults, the last one used, choosing another and saving it.
class TechniqueLibrary : public ControllerDuty {
public:
    TechniqueLibrary(ECController& controller, PendingSaves& saves, CalibrationWizard& wizard)
        : ControllerDuty(controller), saves(saves), wizard(wizard)
    {
    }

    /// At start-up: the defaults, and the technique that was last used with its set-up.
    void restore();
    void clearOutAndInstallDefaults();

    [[nodiscard]] std::unique_ptr<TarvoTechnique> lastUsed(const QString& application);
    void select(const TarvoTechnique& chosen);
    [[nodiscard]] bool save();
    /// Deletes a stored technique, `name` being its folder, with its set-up. What waited to be saved for it, were it
    /// on show, is dropped: written later, it would bring the set-up back for the next technique of that name. No
    /// last used copy gives it back afterwards.
    [[nodiscard]] bool remove(const QString& application, const QString& name);
    /// Makes the data set one for the live technique, with that technique's stored set-up and underlay. A wizard
    /// that was under way on the data set before ends.
    void reloadDataSet();

private:
    void installDefaults();
    void takeOver(const TarvoTechnique& chosen);
    [[nodiscard]] std::unique_ptr<TarvoTechnique> firstStored(const QString& application);
    [[nodiscard]] std::unique_ptr<TarvoTechnique> createDefault(const QString& application);
    [[nodiscard]] QString freeName() const;

    PendingSaves& saves;
    CalibrationWizard& wizard;
};
