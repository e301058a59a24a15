#include "Tarvik/Tools/Files/TechManagementControl.h"

#include "Base/SafeFile.h"
#include "CoreTarvik/Model/TarvoTechnique.h"
#include "CoreTarvik/Store/FileHandler.h"
#include "CoreTarvik/Store/SystemOptions.h"
#include "Utilities/Text/Aapp.h"

using Utilities::findFolder;
using Utilities::OptionalPath;
using Utilities::Path;

namespace {

constexpr auto techniquesFolderName = "Techniques"; ///< In the drive's product folder.

/// The folder of the drive's product folder that a technique is backed up into.
Path onDrive(const QString& app, const QString& technique)
{
    return Path(techniquesFolderName) / Utilities::toPath(app) / Utilities::toPath(technique);
}

bool identical(const Path& one, const Path& other)
{
    if (FileHandler::GetFileSize(one) != FileHandler::GetFileSize(other))
        return false;
    const std::optional<Base::Bytes> content = Base::readFile(one);
    return content && content == Base::readFile(other);
}

bool isNewer(const Path& one, const Path& other)
{
    std::error_code unreadable;
    return std::filesystem::last_write_time(one, unreadable) > std::filesystem::last_write_time(other, unreadable);
}

} // namespace

TechManagementControl::TechManagementControl(bool Importing) : Importing(Importing)
{
    setSoftKeys();
    connect(&system, &SystemOptions::UsbPresenceChanged, this, &TechManagementControl::usbPresenceChanged);
    drive = files.GetFolder(files.GetUSBRoot(), techniquesFolderName);
    const OptionalPath unit = files.GetFolder(files.DocumentsLibrary(), FileHandler::ApplicationsFolderName);
    dest = Importing ? unit : drive;
    for (const Path& application : Utilities::foldersIn(Importing ? drive : unit)) {
        if (const QString app = Utilities::nameOf(application); FileHandler::ValidApplication(app, true)) {
            for (const Path& technique : Utilities::foldersIn(application))
                compare(app, technique);
        }
    }
}

void TechManagementControl::usbPresenceChanged()
{
    // The list holds what that drive held; another put in its place may hold other files under the same names.
    if (!system.IsOnDriveInUse(drive) && !hasEnded() && !std::exchange(unplugged, true))
        tellAndClose(Aapp::Translate("External Storage Device unplugged"));
}

void TechManagementControl::compare(const QString& app, const Path& techniqueFolder)
{
    const QString name = Utilities::nameOf(techniqueFolder);
    const OptionalPath source = FileHandler::GetFile(techniqueFolder, name + ".xml");
    if (!source)
        return;
    // The unit would show it under another name than its folder's, which saving it would make a second technique of.
    if (Importing && !FileHandler::KeepsName(name)) {
        ++NumUnkeptNames;
        return;
    }
    // Its set-up would share the folder of the unit's copy of the last used technique.
    if (Importing && FileHandler::IsLastUsedName(name)) {
        ++NumLastUsedNames;
        return;
    }
    // Copied, it would take the place of a technique that the unit can use, or be taken for a backup of one.
    if (!FileHandler::LoadTechnique(techniqueFolder.parent_path(), app, name, true)) {
        Techs.push_back({*source, app, name, Verdict::Unreadable});
        return;
    }
    const OptionalPath present = FileHandler::GetFile(findFolder(findFolder(dest, app), name), name + ".xml");
    if (present && identical(*source, *present))
        ++NumSkipped;
    else
        Techs.push_back({*source, app, name,
                         !present                     ? Verdict::New
                         : isNewer(*source, *present) ? Verdict::Newer
                                                      : Verdict::Older});
}

void TechManagementControl::refresh()
{
    setTitle(Aapp::Translate("Technique Management"));
    std::vector<Row> rows;
    offer(rows, std::nullopt, TR_KEY("Import All {0}"), TR_KEY("Backup All {0}"));
    offer(rows, Verdict::New, TR_KEY("Import All New {0}"), TR_KEY("Backup All New {0}"));
    offer(rows, Verdict::Newer, TR_KEY("Import All Newer {0}"), TR_KEY("Backup All Newer {0}"));
    rows.push_back(heading(TR_KEY("Available Techniques")));
    if (Techs.empty())
        addNote(rows, Aapp::Translate("No Manageable Techniques Found"));
    for (const TechStatus& tech : Techs) {
        rows.push_back({.kind = Row::Kind::Note,
                        .label = Aapp::Translate(tech.App) + '/' + tech.Tech,
                        .value = Description(tech.verdict),
                        .tone = tech.verdict == Verdict::Older || tech.verdict == Verdict::Unreadable
                                    ? Row::Tone::Warning
                                    : Row::Tone::Normal});
    }
    if (NumSkipped > 0)
        addNote(rows, Aapp::Translate("{0} Identical Techniques not shown", NumSkipped));
    if (NumUnkeptNames > 0)
        addNote(rows,
                Aapp::Translate("{0} Techniques not shown: a name may not begin or end with a space", NumUnkeptNames));
    if (NumLastUsedNames > 0)
        addNote(rows,
                Aapp::Translate("{0} Techniques not shown: the name Last Used is kept for the last technique used",
                                NumLastUsedNames));
    present(std::move(rows));
}

QString TechManagementControl::Description(Verdict verdict) const
{
    if (verdict == Verdict::Unreadable)
        return Aapp::Translate("Cannot Be Read, Not Copied");
    if (verdict == Verdict::New)
        return Importing ? Aapp::Translate("Initial Import") : Aapp::Translate("Initial Backup");
    return verdict == Verdict::Newer ? Aapp::Translate("Overwrites Older") : Aapp::Translate("Overwrites Newer");
}

void TechManagementControl::offer(std::vector<Row>& rows, std::optional<Verdict> only, const char* importLabel,
                                  const char* backupLabel)
{
    const std::ptrdiff_t count = copiedBy(only);
    if (count == 0 || (only && count == copiedBy(std::nullopt)))
        return;
    rows.push_back({.label = Aapp::Translate(Importing ? importLabel : backupLabel, count),
                    .icon = Importing ? "download" : "upload",
                    .id = importLabel,
                    .action = [this, only] { copy(only); }});
}

void TechManagementControl::copy(std::optional<Verdict> only)
{
    for (const TechStatus& tech : Techs) {
        if (!tech.isCopiedBy(only))
            continue;
        const Utilities::OptionalPath into = files.GetFolder(files.GetFolder(dest, tech.App), tech.Tech);
        if (Importing)
            files.Processor().QueueCopy(tech.Source, into, true);
        else
            files.Processor().QueueCopyToDrive(tech.Source, into, onDrive(tech.App, tech.Tech), true);
    }
    files.Processor().Kickoff();
    Cleanup();
}

std::ptrdiff_t TechManagementControl::copiedBy(std::optional<Verdict> only) const
{
    return std::ranges::count_if(Techs, [only](const TechStatus& tech) { return tech.isCopiedBy(only); });
}

bool TechManagementControl::TechStatus::isCopiedBy(std::optional<Verdict> only) const
{
    return verdict != Verdict::Unreadable && (!only || verdict == *only);
}
