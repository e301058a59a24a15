#include "Tarvik/Tools/Files/FileTree.h"

#include "CoreTarvik/Model/TarvoTechnique.h"
#include "CoreTarvik/Store/FileHandler.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Screen/ScreenContext.h"
#include "Utilities/Text/Aapp.h"

#include <QFileInfo>

using Utilities::nameOf;
using Utilities::OptionalPath;
using Utilities::Path;

namespace {

constexpr std::size_t applicationLevel = 1;
constexpr std::size_t techniqueLevel = 2;

struct LastVisited {
    QString prevAppDir;
    QString prevTechDir;
};

LastVisited& lastVisited()
{
    return ScreenContext::current().memory<LastVisited>();
}

} // namespace

FileTree::FileTree(FileHandler& files, const TarvoTechnique& technique, Place place, Content content)
    : place(place), content(content)
{
    const auto descend = [&](const OptionalPath& folder) {
        if (folder)
            Folders.push_back(*folder);
        return folder.has_value();
    };
    if (!descend(rootIn(files)) || content == Content::Videos)
        return;

    LastVisited own;
    LastVisited& start = content == Content::DataFiles ? lastVisited() : own;
    if (start.prevAppDir.isEmpty())
        start.prevAppDir = technique.Application();
    if (start.prevTechDir.isEmpty())
        start.prevTechDir = technique.Name();
    if (descend(files.GetFolder(Folders.back(), start.prevAppDir)) &&
        !descend(files.GetFolder(Folders.back(), start.prevTechDir))) {
        start.prevTechDir = technique.Name();
        descend(files.GetFolder(Folders.back(), start.prevTechDir));
    }
}

OptionalPath FileTree::rootIn(FileHandler& files) const
{
    const bool usb = place == Place::External;
    switch (content) {
    case Content::Screenshots:
        return usb ? files.GetFolder(files.GetUSBRoot(), FileHandler::PicturesFolderName)
                   : files.GetFolder(files.PicturesLibrary(), FileHandler::ScreenshotsFolderName);
    case Content::Videos: return usb ? files.GetFolder(files.GetUSBRoot(), "Training") : files.VideosLibrary();
    case Content::DataFiles: break;
    }
    return files.GetFolder(usb ? files.GetUSBRoot() : files.DatafilesLibrary(), FileHandler::DataFilesFolderName);
}

OptionalPath FileTree::Root() const
{
    return Folders.empty() ? OptionalPath() : Folders.front();
}

OptionalPath FileTree::CurrentFolder() const
{
    return Folders.empty() ? OptionalPath() : Folders.back();
}

QString FileTree::labelOf(const Path& folder, std::size_t level) const
{
    if (level == 0)
        return content == Content::Videos ? Aapp::Translate("Training Videos") : Aapp::Translate("Root");
    return level == applicationLevel ? Aapp::Translate(nameOf(folder)) : nameOf(folder);
}

QStringList FileTree::pathLabels() const
{
    QStringList labels;
    for (const Path& folder : Folders)
        labels << labelOf(folder, labels.size());
    return labels;
}

bool FileTree::listsFolders() const
{
    const bool special = content == Content::Screenshots && Folders.size() == techniqueLevel &&
                         FileHandler::SpecialFolderNames.contains(nameOf(Folders.back()));
    return content != Content::Videos && Folders.size() <= techniqueLevel && !special;
}

std::vector<FileTree::Entry> FileTree::entries() const
{
    std::vector<Entry> found;
    if (listsFolders()) {
        for (const Path& folder : Utilities::foldersIn(CurrentFolder()))
            found.push_back({folder, labelOf(folder, Folders.size())});
        return found;
    }
    for (const Path& file : Utilities::filesIn(CurrentFolder())) {
        if (content != Content::DataFiles || isDataFile(file))
            found.push_back({file, content == Content::Videos ? TranslateVideoName(nameOf(file)) : nameOf(file),
                             QFileInfo(Utilities::toText(file)).lastModified().toUTC()});
    }
    std::ranges::stable_sort(found, std::less(), &Entry::modified);
    return found;
}

void FileTree::enter(const Path& folder)
{
    Folders.push_back(folder);
    rememberFolder();
}

void FileTree::NavigateUpTo(int level)
{
    Folders.resize(std::min<std::size_t>(Folders.size(), std::max(level, 0) + 1));
    rememberFolder();
}

void FileTree::rememberFolder() const
{
    if (content != Content::DataFiles || Folders.empty())
        return;
    const QString name = nameOf(Folders.back());
    const std::size_t level = Folders.size() - 1;
    if (level == applicationLevel && FileHandler::ValidApplication(name, true))
        lastVisited().prevAppDir = name;
    else if (level == techniqueLevel)
        lastVisited().prevTechDir = name;
}

bool FileTree::isDataFile(const Path& file)
{
    return nameOf(file).endsWith(".tvk", Qt::CaseInsensitive);
}
