#pragma once

#include "Utilities/Storage/FileHandler.h"

#include <QStringList>

#include <memory>

class TarvoTechnique;

/// The stored techniques, each as Applications/<application>/<name>/<name>.xml, and the copies of the last one used,
/// which lie in the same tree in the cache.
class TechniqueStore {
public:
    explicit TechniqueStore(Utilities::FileHandler& files) : files(files) {}

    /// Made when missing. For an empty `app` it is the documents or cache location itself.
    [[nodiscard]] Utilities::OptionalPath GetApplicationFolder(const QString& app, bool useCache);
    /// The applications that the operator is offered.
    [[nodiscard]] QStringList GetApplicationNames(bool includeSurfaceArray = true) const;
    [[nodiscard]] static bool ValidApplication(const QString& name, bool surfaceArrayAllowed);

    /// The operator's own techniques, then the installed defaults.
    [[nodiscard]] QStringList GetTechniqueNames(const QString& app) const;
    /// The names of the defaults that `CopyDefaultTechniques` last installed.
    [[nodiscard]] const QStringList& ReservedTechs() const { return reserved; }
    [[nodiscard]] bool TechniqueExists(const QString& app, const QString& name) const;
    /// `name` is the technique's folder. False when there is none, or it could not be wholly deleted. Its set-up,
    /// balance and underlay go with it.
    bool DeleteTechnique(const QString& app, const QString& name);
    /// Whether a technique stored under `name` is listed under it: the model trims the names that it is given.
    [[nodiscard]] static bool KeepsName(const QString& name);
    /// The copies of the last used technique lie where the set-up of a technique of this name would, so none is
    /// stored under it.
    [[nodiscard]] static bool IsLastUsedName(const QString& name);
    [[nodiscard]] static QString LastUsedNameRefusal();

    /// Reads <folder>/<name>/<name>.xml; null when it is missing or unreadable. Unless `keepNames`, the technique takes
    /// the given names in place of those in its file, and counts them as the names it is stored under. Callable from
    /// any thread.
    [[nodiscard]] static std::unique_ptr<TarvoTechnique>
    LoadTechnique(const Utilities::OptionalPath& folder, const QString& app, const QString& name, bool keepNames);
    /// With `markSaved` the technique counts as unmodified once it is safely stored.
    bool SaveTechnique(TarvoTechnique& technique, const QString& app, const QString& name, bool markSaved,
                       bool useCache);
    /// Under its own names, marked as saved.
    bool SaveTechnique(TarvoTechnique& technique);

    /// Keeps it as "Last Used", of the unit and of its application.
    bool CacheTechnique(const TarvoTechnique& technique);
    /// The application's last used settings (the unit's, for an empty `app`), as edits of the technique that it was
    /// stored as, a name typed since included, when that still exists. Null when there are none.
    [[nodiscard]] std::unique_ptr<TarvoTechnique> GetCachedTechnique(const QString& app) const;
    /// For a technique that the operator deleted, or moved away from its application: drops every copy of the last
    /// used technique that was stored as it, the unit's and any application's, which would otherwise give it back.
    bool ForgetCachedTechnique(const QString& app, const QString& name);

    /// Installs the techniques in that folder of the package's assets, over any of the same names.
    void CopyDefaultTechniques(const QString& templateFolder);
    void installDefaultsFrom(const Utilities::OptionalPath& source);

    /// A technique's folder in the cache, which holds its set-up, balance and underlay.
    [[nodiscard]] Utilities::OptionalPath GetSetupDir(const QString& app, const QString& name);
    [[nodiscard]] Utilities::OptionalPath FindSetupDir(const QString& app, const QString& name) const;
    /// The folder of the names that the technique is stored by: a name or application that is edited and not yet
    /// saved takes none of its files along, nor puts them into another technique's folder.
    [[nodiscard]] Utilities::OptionalPath GetSetupDir(const TarvoTechnique& technique);
    [[nodiscard]] Utilities::OptionalPath FindSetupDir(const TarvoTechnique& technique) const;
    bool RenameSetupDir(const QString& app, const QString& oldName, const QString& newName);
    /// Moves it to another application, or within one.
    bool RenameSetupDir(const QString& app, const QString& oldName, const QString& newApp, const QString& newName);
    /// Gives `newName` the set-up of `name` in place of any that it had, none when `name` has none. False when
    /// there was nothing to copy, or it could not be copied.
    bool CopySetupDir(const QString& app, const QString& name, const QString& newName);
    /// Into another application, or within one. The copy of the technique beside the set-up takes the new name.
    bool CopySetupDir(const QString& app, const QString& name, const QString& newApp, const QString& newName);
    /// Writes a copy of the technique beside its set-up.
    bool SaveSetupTechnique(const TarvoTechnique& technique);
    /// The copy that was written beside the set-up of the names that the technique is stored by: the technique that
    /// the set-up was saved with. Null when there is none, as beside a set-up saved before copies were written.
    [[nodiscard]] std::unique_ptr<TarvoTechnique> LoadSetupTechnique(const TarvoTechnique& technique) const;

private:
    [[nodiscard]] Utilities::OptionalPath findApplicationFolder(const QString& app, bool useCache) const;
    /// None for an empty `app`: the documents location holds other things than techniques.
    [[nodiscard]] Utilities::OptionalPath findStoredTechniques(const QString& app) const;
    [[nodiscard]] bool isStoredAsItIs(const TarvoTechnique& technique) const;
    bool write(const TarvoTechnique& technique, const QString& app, const QString& name, bool useCache);
    bool cache(const TarvoTechnique& technique, const QString& app);
    /// What the set-up folder of a technique holds of its set-up, balance and underlay.
    [[nodiscard]] std::vector<Utilities::Path> setupItems(const QString& app, const QString& name) const;
    bool deleteSetup(const QString& app, const QString& name);
    /// In the set-up folder of `newName` of `app`.
    bool renameSetupTechnique(const QString& app, const QString& oldName, const QString& newName);
    /// The application and the name that the last used technique of `app` was stored under when it was cached.
    [[nodiscard]] std::pair<QString, QString> storedAs(const TarvoTechnique& cached, const QString& app) const;

    Utilities::FileHandler& files;
    QStringList reserved;
};
