#include "CoreTarvik/Store/Serving/SharedFolders.h"

#include "Base/SafeFile.h"

using namespace PcLink::FileTransfer;
using Utilities::OptionalPath;
using Utilities::Path;

namespace {

namespace fs = std::filesystem;

constexpr auto recordingExtension = ".tvk";

QString textOf(const std::string& name)
{
    return QString::fromStdString(name);
}

/// Always valid UTF-8, which the PC's decoder insists on.
std::string wireName(const Path& item)
{
    return Utilities::nameOf(item).toStdString();
}

bool isSpecialFolderName(const QString& name)
{
    return Utilities::FileHandler::SpecialFolderNames.contains(name);
}

void describeArea(const Path& root, FileCategory& area)
{
    for (const Path& folder : Utilities::foldersIn(root)) {
        if (area.category() == Screenshots && isSpecialFolderName(Utilities::nameOf(folder))) {
            if (!fs::is_empty(folder))
                area.add_specialfolders(wireName(folder));
            continue;
        }
        ProductApplication& application = *area.add_applications();
        application.set_name(wireName(folder));
        for (const Path& technique : Utilities::foldersIn(folder)) {
            if (!fs::is_empty(technique))
                application.add_techs(wireName(technique));
        }
    }
}

void describeFile(const Path& file, const QTimeZone& zone, FileDeets& deets)
{
    using namespace std::chrono;
    const auto modified = file_clock::to_sys(fs::last_write_time(file));
    const auto utc = QDateTime::fromSecsSinceEpoch(floor<seconds>(modified).time_since_epoch().count(), Qt::UTC);
    deets.set_name(wireName(file));
    deets.set_filesize(fs::file_size(file));
    *deets.mutable_datemodified() = toSurrogate(modified, seconds(zone.offsetFromUtc(utc)));
}

} // namespace

std::optional<DirectoryStructure> SharedFolders::structure() const
{
    DirectoryStructure structure;
    for (const CategoryType category : {DataFiles, Screenshots}) {
        const OptionalPath root = host->rootOf(category);
        if (!root)
            return std::nullopt;
        FileCategory& area = *structure.add_categories();
        area.set_category(category);
        describeArea(*root, area);
    }
    return structure;
}

FolderListing SharedFolders::listing(const TarvFileId& id) const
{
    FolderListing listing;
    *listing.mutable_id() = id;
    const QTimeZone zone = host->timeZone();
    for (const Path& file : Utilities::filesIn(FolderFromId(id))) {
        if (!Base::isTemporaryName(file) &&
            (id.filecategory() != DataFiles || file.native().ends_with(recordingExtension)))
            describeFile(file, zone, *listing.add_files());
    }
    return listing;
}

OptionalPath SharedFolders::FolderFromId(const TarvFileId& id) const
{
    const QString name = textOf(id.application());
    const OptionalPath application = Utilities::findFolder(host->rootOf(id.filecategory()), name);
    if (id.technique().empty())
        return isSpecialFolderName(name) ? application : std::nullopt;
    return Utilities::findFolder(application, textOf(id.technique()));
}

OptionalPath SharedFolders::existingFile(const TarvFileId& id) const
{
    const OptionalPath file = placeForUpload(id);
    return file && Utilities::isFile(*file) ? file : std::nullopt;
}

OptionalPath SharedFolders::placeForUpload(const TarvFileId& id) const
{
    const OptionalPath file = Utilities::placeFor(FolderFromId(id), textOf(id.filename()));
    return file && !Base::isTemporaryName(*file) ? file : std::nullopt;
}

bool SharedFolders::hasUsableFilename(const TarvFileId& id)
{
    return Utilities::isPlainName(textOf(id.filename())) && !Base::mayBeTakenForTemporary(id.filename());
}
