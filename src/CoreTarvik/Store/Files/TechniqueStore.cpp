#include "CoreTarvik/Store/Files/TechniqueStore.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "Utilities/Text/Aapp.h"

namespace {

using Utilities::findFolder;
using Utilities::OptionalPath;
using Utilities::Path;

constexpr Base::Logger Log{"TechniqueStore"};
constexpr auto applications = Utilities::FileHandler::ApplicationsFolderName;
constexpr auto lastUsed = "Last Used";
/// Beside the copy of the last used technique: the names that it is stored under.
constexpr auto storedAsFile = "Stored As.txt";
constexpr auto surfaceArray = TR_KEY("Surface Array");

const QStringList standardApplications{TR_KEY("Surface Cracks"), TR_KEY("Bolt Holes"),
                                       TR_KEY("Conductivity and Coating Thickness"), TR_KEY("Sub-Surface")};
/// A unit may have folders of these names, but does not offer them.
const QStringList hiddenApplications{
    "Tubing",     "Dual Frequency Sub-Surface", "Weld and Wheel", "Material Verification", "Non-Conductive Coating",
    "Iso Testing"};

QStringList folderNamesIn(const OptionalPath& parent)
{
    QStringList names;
    for (const Path& folder : Utilities::foldersIn(parent))
        names.append(Utilities::nameOf(folder));
    return names;
}

std::unique_ptr<TarvoTechnique> readTechnique(const Path& file)
{
    const std::optional<Base::Bytes> document = Base::readFile(file);
    auto technique = std::make_unique<TarvoTechnique>();
    return document && technique->loadTechnique(*document) ? std::move(technique) : nullptr;
}

} // namespace

OptionalPath TechniqueStore::GetApplicationFolder(const QString& app, bool useCache)
{
    const OptionalPath base = useCache ? files.CacheFolder() : files.DocumentsLibrary();
    return app.isEmpty() ? base : files.GetFolder(files.GetFolder(base, applications), app);
}

OptionalPath TechniqueStore::findApplicationFolder(const QString& app, bool useCache) const
{
    const OptionalPath base = useCache ? files.CacheFolder() : files.DocumentsLibrary();
    return app.isEmpty() ? base : findFolder(findFolder(base, applications), app);
}

OptionalPath TechniqueStore::findStoredTechniques(const QString& app) const
{
    return app.isEmpty() ? std::nullopt : findApplicationFolder(app, false);
}

QStringList TechniqueStore::GetApplicationNames(bool includeSurfaceArray) const
{
    QStringList names = folderNamesIn(findFolder(files.DocumentsLibrary(), applications));
    names.removeIf([&](const QString& name) {
        return hiddenApplications.contains(name) || (name == surfaceArray && !includeSurfaceArray);
    });
    return names;
}

bool TechniqueStore::ValidApplication(const QString& name, bool surfaceArrayAllowed)
{
    return name == surfaceArray ? surfaceArrayAllowed : standardApplications.contains(name);
}

QStringList TechniqueStore::GetTechniqueNames(const QString& app) const
{
    QStringList names = folderNamesIn(findStoredTechniques(app));
    names.removeIf([&](const QString& name) { return !TechniqueExists(app, name); });
    std::stable_partition(names.begin(), names.end(), [this](const QString& name) { return !reserved.contains(name); });
    return names;
}

bool TechniqueStore::TechniqueExists(const QString& app, const QString& name) const
{
    // A first save that failed, or lost its power, leaves the folder without the file.
    return files.GetFile(findFolder(findStoredTechniques(app), name), name + ".xml").has_value();
}

bool TechniqueStore::DeleteTechnique(const QString& app, const QString& name)
{
    // Nothing deleted is no success: the operator would take the technique for gone. Its set-up, balance and
    // underlay go with it, or the next technique of that name would take them over.
    const OptionalPath folder = findFolder(findStoredTechniques(app), name);
    return folder && files.DeleteItem(folder, false) && deleteSetup(app, name);
}

std::vector<Path> TechniqueStore::setupItems(const QString& app, const QString& name) const
{
    std::vector<Path> items = Utilities::itemsIn(FindSetupDir(app, name));
    // A technique stored under that name before it was refused shares its folder with the application's copy of the
    // last used technique, which is no part of its set-up.
    if (IsLastUsedName(name)) {
        std::erase_if(items, [](const Path& item) {
            const QString itemName = Utilities::toText(item.filename());
            return itemName == QString(lastUsed) + ".xml" || itemName == storedAsFile;
        });
    }
    return items;
}

bool TechniqueStore::deleteSetup(const QString& app, const QString& name)
{
    if (!IsLastUsedName(name))
        return files.DeleteItem(FindSetupDir(app, name), false);
    bool deleted = true;
    for (const Path& item : setupItems(app, name))
        deleted &= files.DeleteItem(item, false);
    return deleted;
}

bool TechniqueStore::KeepsName(const QString& name)
{
    return Utilities::isPlainName(name) && name == name.trimmed();
}

bool TechniqueStore::IsLastUsedName(const QString& name)
{
    // Folders are found whatever the case of their names.
    return name.compare(lastUsed, Qt::CaseInsensitive) == 0;
}

QString TechniqueStore::LastUsedNameRefusal()
{
    return Aapp::Translate("The name Last Used is kept for the last technique used.");
}

std::unique_ptr<TarvoTechnique> TechniqueStore::LoadTechnique(const OptionalPath& folder, const QString& app,
                                                              const QString& name, bool keepNames)
{
    const OptionalPath file = Utilities::FileHandler::GetFile(findFolder(folder, name), name + ".xml");
    if (!file)
        return nullptr;
    std::unique_ptr<TarvoTechnique> technique = readTechnique(*file);
    if (!technique) {
        Log.error("failed to load technique {0}", name);
    } else if (!keepNames && !app.isEmpty()) {
        technique->setApplication(app);
        technique->setName(name);
        // Its original is where it lies, whatever its file calls it: that is what a rename may delete.
        technique->setCachedApplication(app);
        technique->setCachedName(name);
    }
    return technique;
}

bool TechniqueStore::write(const TarvoTechnique& technique, const QString& app, const QString& name, bool useCache)
{
    if (Base::mayBeTakenForTemporary(Utilities::toPath(name + ".xml"))) {
        Log.error("failed to write technique {0}: the name is kept for files being written", name);
        return false;
    }
    if (!useCache && IsLastUsedName(name)) {
        Log.error("failed to write technique {0}: the name is kept for the last used technique", name);
        return false;
    }
    const OptionalPath folder = files.GetFolder(GetApplicationFolder(app, useCache), name);
    return files.WriteFile(folder, name + ".xml", Base::bytesOf(technique.saveTechnique()),
                           "failed to write technique " + name);
}

bool TechniqueStore::SaveTechnique(TarvoTechnique& technique, const QString& app, const QString& name, bool markSaved,
                                   bool useCache)
{
    if (!write(technique, app, name, useCache))
        return false;
    if (markSaved)
        technique.markSaved();
    return true;
}

bool TechniqueStore::SaveTechnique(TarvoTechnique& technique)
{
    return SaveTechnique(technique, technique.Application(), technique.Name(), true, false);
}

bool TechniqueStore::CacheTechnique(const TarvoTechnique& technique)
{
    return cache(technique, "") && cache(technique, technique.Application());
}

bool TechniqueStore::cache(const TarvoTechnique& technique, const QString& app)
{
    // A name or application edited and not saved is in the copy; its set-up lies under the names it is stored by.
    const QStringList names{technique.Application(), technique.Name(), technique.CachedApplication(),
                            technique.CachedName()};
    return write(technique, app, lastUsed, true) &&
           files.WriteFile(files.GetFolder(GetApplicationFolder(app, true), lastUsed), storedAsFile,
                           Base::bytesOf(names.join('\n').toUtf8()), "failed to write technique Last Used");
}

std::unique_ptr<TarvoTechnique> TechniqueStore::GetCachedTechnique(const QString& app) const
{
    std::unique_ptr<TarvoTechnique> cached = LoadTechnique(findApplicationFolder(app, true), app, lastUsed, true);
    if (!cached)
        return nullptr;
    const auto [storedApp, storedName] = storedAs(*cached, app);
    std::unique_ptr<TarvoTechnique> stored =
        LoadTechnique(findApplicationFolder(storedApp, false), storedApp, storedName, false);
    if (!stored)
        return cached;
    stored->assign(*cached, false);
    return stored;
}

bool TechniqueStore::ForgetCachedTechnique(const QString& app, const QString& name)
{
    QStringList holders = folderNamesIn(findFolder(files.CacheFolder(), applications));
    holders.prepend(QString());
    bool forgotten = true;
    for (const QString& holder : holders) {
        const OptionalPath folder = findApplicationFolder(holder, true);
        const std::unique_ptr<TarvoTechnique> cached = LoadTechnique(folder, holder, lastUsed, true);
        if (!cached || storedAs(*cached, holder) != std::pair{app, name})
            continue;
        // The copy alone: a technique stored as "Last Used" before the name was refused keeps its set-up beside it.
        const OptionalPath copy = findFolder(folder, lastUsed);
        forgotten &= files.DeleteItem(Utilities::findItem(copy, QString(lastUsed) + ".xml"), false) &&
                     files.DeleteItem(Utilities::findItem(copy, storedAsFile), false);
    }
    return forgotten;
}

std::pair<QString, QString> TechniqueStore::storedAs(const TarvoTechnique& cached, const QString& app) const
{
    const QString written =
        Utilities::FileHandler::ReadTextFile(findFolder(findApplicationFolder(app, true), lastUsed), storedAsFile)
            .value_or("");
    // Only when it was written with that very copy; a copy without it is the technique of its names.
    const QStringList names = written.split('\n');
    if (names.size() == 4 && names[0] == cached.Application() && names[1] == cached.Name())
        return {names[2], names[3]};
    return {cached.Application(), cached.Name()};
}

void TechniqueStore::CopyDefaultTechniques(const QString& templateFolder)
{
    installDefaultsFrom(findFolder(files.AssetsFolder(), templateFolder));
}

void TechniqueStore::installDefaultsFrom(const OptionalPath& source)
{
    reserved.clear();
    if (!source)
        Log.error("failed to access default techniques");
    for (const Path& file : Utilities::filesIn(source)) {
        const std::unique_ptr<TarvoTechnique> technique = readTechnique(file);
        if (!technique) {
            Log.error("failed to load default technique {0}", file.filename());
            continue;
        }
        reserved.append(technique->Name());
        // This runs at every start, and a write waits for the flash.
        if (!isStoredAsItIs(*technique) && !SaveTechnique(*technique))
            Log.error("failed to save default technique {0}", file.filename());
    }
}

bool TechniqueStore::isStoredAsItIs(const TarvoTechnique& technique) const
{
    const OptionalPath folder = findFolder(findStoredTechniques(technique.Application()), technique.Name());
    const std::optional<Base::Bytes> stored = Utilities::FileHandler::ReadFile(folder, technique.Name() + ".xml");
    return stored && QByteArrayView(*stored) == technique.saveTechnique();
}

OptionalPath TechniqueStore::GetSetupDir(const QString& app, const QString& name)
{
    return files.GetFolder(GetApplicationFolder(app, true), name);
}

OptionalPath TechniqueStore::FindSetupDir(const QString& app, const QString& name) const
{
    return findFolder(findApplicationFolder(app, true), name);
}

OptionalPath TechniqueStore::GetSetupDir(const TarvoTechnique& technique)
{
    return GetSetupDir(technique.CachedApplication(), technique.CachedName());
}

OptionalPath TechniqueStore::FindSetupDir(const TarvoTechnique& technique) const
{
    return FindSetupDir(technique.CachedApplication(), technique.CachedName());
}

bool TechniqueStore::RenameSetupDir(const QString& app, const QString& oldName, const QString& newName)
{
    return RenameSetupDir(app, oldName, app, newName);
}

bool TechniqueStore::RenameSetupDir(const QString& app, const QString& oldName, const QString& newApp,
                                    const QString& newName)
{
    if (IsLastUsedName(oldName) || newApp != app)
        return CopySetupDir(app, oldName, newApp, newName) && deleteSetup(app, oldName);
    return files.RenameItem(FindSetupDir(app, oldName), newName) && renameSetupTechnique(app, oldName, newName);
}

bool TechniqueStore::CopySetupDir(const QString& app, const QString& name, const QString& newName)
{
    return CopySetupDir(app, name, app, newName);
}

bool TechniqueStore::CopySetupDir(const QString& app, const QString& name, const QString& newApp,
                                  const QString& newName)
{
    // A set-up lies only under an application and a name; the cache itself holds other things.
    if (app.isEmpty() || !Utilities::isPlainName(newName) || !Utilities::isPlainName(newApp))
        return false;
    const OptionalPath source = FindSetupDir(app, name);
    // Merged into what a technique of that name left behind, the copy would be neither the one nor the other.
    if (const OptionalPath destination = FindSetupDir(newApp, newName); destination != source)
        files.DeleteItem(destination, false);
    if (!source)
        return false;
    if (!IsLastUsedName(name))
        return files.CopyFolder(source, GetApplicationFolder(newApp, true), newName) &&
               renameSetupTechnique(newApp, name, newName);
    const OptionalPath destination = GetSetupDir(newApp, newName);
    return destination && std::ranges::all_of(setupItems(app, name), [&](const Path& item) {
               return Utilities::isFolder(item)
                          ? files.CopyFolder(item, destination, Utilities::toText(item.filename()))
                          : !Utilities::copyFile(item, *destination / item.filename());
           });
}

bool TechniqueStore::renameSetupTechnique(const QString& app, const QString& oldName, const QString& newName)
{
    // The copy of the technique that a set-up was saved with lies under the technique's name, as the set-up does.
    const OptionalPath copy = Utilities::FileHandler::GetFile(FindSetupDir(app, newName), oldName + ".xml");
    return !copy || oldName == newName || files.RenameItem(copy, newName + ".xml");
}

bool TechniqueStore::SaveSetupTechnique(const TarvoTechnique& technique)
{
    // Beside the set-up of a technique stored as "Last Used", it would replace the application's copy of the last
    // used technique.
    if (IsLastUsedName(technique.CachedName()))
        return true;
    return write(technique, technique.CachedApplication(), technique.CachedName(), true);
}

std::unique_ptr<TarvoTechnique> TechniqueStore::LoadSetupTechnique(const TarvoTechnique& technique) const
{
    // There lies the application's last used technique, which says nothing of the set-up beside it.
    if (IsLastUsedName(technique.CachedName()))
        return nullptr;
    return LoadTechnique(findApplicationFolder(technique.CachedApplication(), true), technique.CachedApplication(),
                         technique.CachedName(), true);
}
