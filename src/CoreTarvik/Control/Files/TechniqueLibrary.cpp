#include "CoreTarvik/Control/Files/TechniqueLibrary.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "CoreTarvik/Control/ECController.h"

namespace {

constexpr Base::Logger Log{"ECController"};

ProbeType usualProbeOf(const QString& application)
{
    constexpr std::pair<const char*, ProbeType> probes[] = {
        {"Bolt Holes", ProbeType::RotatingScanner},
        {"Conductivity and Coating Thickness", ProbeType::Conductivity},
        {"Surface Array", ProbeType::SurfaceArray},
        {"Tubing", ProbeType::Bobbin},
    };
    const auto found = std::ranges::find_if(probes, [&](const auto& entry) { return application == entry.first; });
    return found != std::end(probes) ? found->second : ProbeType::Pencil;
}

/// Why no technique could be stored under `name`.
QString refusalOf(const QString& name)
{
    if (Base::mayBeTakenForTemporary(Utilities::toPath(name + ".xml")))
        return FileHandler::TemporaryNameRefusal();
    if (FileHandler::IsLastUsedName(name))
        return FileHandler::LastUsedNameRefusal();
    return Aapp::Translate("Unable to save technique {0}", name);
}

} // namespace

void TechniqueLibrary::restore()
{
    installDefaults();
    takeOver(*lastUsed({}));
    Log.info("load setup");
    reloadDataSet();
}

void TechniqueLibrary::installDefaults()
{
    const Platform::Uptime start = unit.clock().now();
    files.CopyDefaultTechniques("Templates");
    Log.info("copy default techs took {0} ms",
             std::chrono::floor<std::chrono::milliseconds>(unit.clock().now() - start).count());
}

void TechniqueLibrary::clearOutAndInstallDefaults()
{
    saves.dropAll();
    // A technique installed again under the same name has neither the set-up nor the balance that the data set's
    // calibration was taken with.
    data.conductivity().forget();
    files.ClearLocalTechniques();
    state.Applications().clear();
    installDefaults();
    select(*lastUsed({}));
}

std::unique_ptr<TarvoTechnique> TechniqueLibrary::lastUsed(const QString& application)
{
    std::unique_ptr<TarvoTechnique> found = files.GetCachedTechnique(application);
    if (!found) {
        const QString named = application.isEmpty() ? files.GetApplicationNames(true).value(0) : application;
        found = firstStored(named);
        if (!found)
            found = createDefault(named.isEmpty() ? "Surface Cracks" : named);
    }
    InstrumentSetup::limitDrives(*found, options);
    return found;
}

std::unique_ptr<TarvoTechnique> TechniqueLibrary::firstStored(const QString& application)
{
    const QStringList names = application.isEmpty() ? QStringList() : files.GetTechniqueNames(application);
    if (names.isEmpty())
        return nullptr;
    return FileHandler::LoadTechnique(files.GetApplicationFolder(application, false), application, names.first(),
                                      false);
}

std::unique_ptr<TarvoTechnique> TechniqueLibrary::createDefault(const QString& application)
{
    auto created = std::make_unique<TarvoTechnique>();
    created->setName("Default");
    created->setApplication(application);
    created->setProbe(usualProbeOf(application));
    created->setMode(DriveMode::Absolute);
    files.SaveTechnique(*created);
    return created;
}

void TechniqueLibrary::takeOver(const TarvoTechnique& chosen)
{
    if (&chosen != &technique)
        technique.assign(chosen, true);
    InstrumentSetup::limitDrives(technique, options);
    probe.ValidateEncoderAssembly(technique);
    technique.setEditing(false);
}

void TechniqueLibrary::reloadDataSet()
{
    data.init(technique, probe);
    if (!files.LoadSetup(data) && technique.DefaultSetup().isEmpty())
        data.startFromChannelDefaults();
    files.LoadUnderlayData(data);
    wizard.dataSetReplaced();
}

void TechniqueLibrary::select(const TarvoTechnique& chosen)
{
    // A wizard gives back what it had changed before anything is written, so that no fit it never finished is kept.
    wizard.abandon(TR_KEY("Technique changed, exiting calibration"));
    saves.writeSetup();
    // Either would otherwise give back, when it ends, the technique that was live before this one.
    state.ExitReviewMode();
    controller.exitTestMode();
    for (AppAndActive& entry : state.Applications())
        entry.Active = entry.Name == chosen.Application();

    takeOver(chosen);
    const QString suffix = Utilities::format(" ({0})", Aapp::Translate("modified"));
    if (technique.Name().endsWith(suffix))
        technique.setName(technique.Name().chopped(suffix.size()));

    controller.TestTechnique(false);
    reloadDataSet();
    options.MoveHeadToMergeIfAvailable(data.facts());

    if (state.TechniqueState() == TechFunction::AppList)
        state.setTechniqueState(TechFunction::TechList);
    else if (state.TechniqueState() == TechFunction::TechList)
        state.setTechniqueState(TechFunction::TechView);
    else
        state.updateAppState();
    relayout();
    controller.InitColorMaps();
}

bool TechniqueLibrary::save()
{
    const auto exists = [this] { return files.TechniqueExists(technique.Application(), technique.Name()); };
    if ((state.ReviewMode() || technique.NameModified() || technique.ApplicationModified()) && exists())
        technique.setName(freeName());

    // What waited to be saved belongs to the technique as it was stored until now.
    saves.writeSetup();
    const bool isNew = !exists();
    const bool stored = files.SaveTechnique(technique);
    if (stored) {
        // From now on its set-up lies under the names that it is stored by.
        data.Technique().setCachedApplication(technique.Application());
        data.Technique().setCachedName(technique.Name());
    }
    if (!stored || !files.CacheTechnique(technique)) {
        showFault(refusalOf(technique.Name()));
        return false;
    }
    if (isNew && !data.underlayData(0).empty())
        files.SaveUnderlayData(data, true, technique);
    return true;
}

bool TechniqueLibrary::remove(const QString& application, const QString& name)
{
    const bool deleted = files.DeleteTechnique(application, name);
    if (files.TechniqueExists(application, name))
        return deleted;
    // A last used copy stored as it would give it back, as a technique of its application that was never saved.
    files.ForgetCachedTechnique(application, name);
    const TarvoTechnique& shown = data.Technique();
    if (shown.CachedApplication() == application && shown.CachedName() == name) {
        saves.dropSetup();
        // The balance that its calibration was taken with went with its set-up.
        data.conductivity().forget();
    }
    return deleted;
}

QString TechniqueLibrary::freeName() const
{
    const QString& name = technique.Name();
    const QString base = name.endsWith(')') ? name.section('(', 0, 0) : name;
    for (int number = 1;; ++number) {
        QString candidate = Utilities::format("{0}({1})", base, number);
        if (!files.TechniqueExists(technique.Application(), candidate))
            return candidate;
    }
}
