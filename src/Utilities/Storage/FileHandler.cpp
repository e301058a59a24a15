/*
 * Resolves the unit's fixed folders once at construction and then runs file and folder operations
 * on paths that may be absent. An absent path passes through as "none" or a failure result, so
 * callers can chain calls. Names are turned into paths by `placeFor` and `findItem`, which settle
 * on the spelling already on disk. `GetFolder` is the way folders are opened and made, and it
 * fills the folder cache that deleting, renaming and failed writes clear again. Whether the card
 * is in is decided by its marker, looked up afresh on each request.
 */
#include "Utilities/Storage/FileHandler.h"

#include "Base/Log.h"
#include "Base/SafeFile.h"
#include "Platform/Unit.h"
#include "Utilities/Text/Aapp.h"

#include <QStringDecoder>

namespace Utilities {
namespace {

namespace fs = std::filesystem;

constexpr Base::Logger Log{"FileHandler"};
constexpr std::uint64_t internalReserve = 1'000'000'000;

/// One level only: the folders of a drive that has been pulled must not come back on the mount point. A link does
/// not count as a folder, or a drive could steer what is written to it onto the unit's own storage. Logs nothing, so
/// that the log may use it to find its own folder.
std::pair<OptionalPath, std::error_code> createFolder(const Path& parent, const QString& name)
{
    // `placeFor` returns an existing item whatever its case, so asking for "data files" reuses
    // "Data Files" instead of making a second folder beside it.
    const OptionalPath folder = placeFor(parent, name);
    // This value stands only when `placeFor` gave no path; otherwise `create_directory` overwrites
    // it, and clears it if the folder is already there.
    std::error_code failure = std::make_error_code(std::errc::invalid_argument);
    if (folder)
        fs::create_directory(*folder, failure);
    // `create_directory` is content with a link to a folder, but `isFolder` does not follow links,
    // so a link ends here as `not_a_directory`.
    if (!failure && !isFolder(*folder))
        failure = std::make_error_code(std::errc::not_a_directory);
    return {failure ? std::nullopt : folder, failure};
}

OptionalPath openOrCreate(const Path& parent, const QString& name)
{
    const auto [folder, failure] = createFolder(parent, name);
    if (failure)
        Log.because(failure.message()).info("failed to create folder {0}", name);
    return folder;
}

bool holdsCardMarker(const Path& folder)
{
    return findItem(folder, Platform::Places::CardMarker).has_value();
}

// Tells only that the card's folder exists, not that a card is in it. The constructor derives
// `onCard` from this, so a unit whose card is out at start still counts as one that uses a card.
OptionalPath cardFolderOf(const Platform::Places& places)
{
    const Path folder = places.documents / Platform::Places::CardFolder;
    std::error_code missing;
    return fs::is_directory(folder, missing) ? OptionalPath(folder) : std::nullopt;
}

OptionalPath cardRootOf(const Platform::Places& places)
{
    const OptionalPath folder = cardFolderOf(places);
    return folder && holdsCardMarker(*folder) ? folder : std::nullopt;
}

} // namespace

// Members are initialised in the order the header declares them, and the order matters: `Places()`
// reads `storage`, and the two library openers read `onCard` and fill `folders`. A folder that
// cannot be opened is logged and stays "none"; construction goes on.
FileHandler::FileHandler(Platform::Unit& unit)
    : storage(unit.storage()), onCard(cardFolderOf(Places()).has_value()), datafiles(openDatafilesLibrary()),
      pictures(openPicturesLibrary()), cache(GetFolder(DocumentsLibrary(), "LocalCache")),
      processor(*this, unit.clock())
{
    if (!GetFolder(DocumentsLibrary(), ApplicationsFolderName) || !cache)
        Log.error("Error initializing FileHandler");
    if (!datafiles)
        Log.debug("No Data Files access");
    if (!pictures)
        Log.debug("No Pictures access");
}

// With `onCard` set, the marker is looked up on each call, so a location disappears when the card
// is pulled and returns with it. Without `onCard` the location is passed on unchanged.
OptionalPath FileHandler::whileTheCardIsIn(const OptionalPath& location) const
{
    return onCard && !GetSDCardRoot() ? std::nullopt : location;
}

// Returns the folder that holds "Data Files", not "Data Files" itself. The `GetFolder` call is
// there to make that sub-folder and to prove that the base can be used.
OptionalPath FileHandler::openDatafilesLibrary()
{
    const OptionalPath base = onCard ? GetSDCardRoot() : DocumentsLibrary();
    return GetFolder(base, DataFilesFolderName) ? base : std::nullopt;
}

OptionalPath FileHandler::openPicturesLibrary()
{
    // On the card two levels may be made, "Pictures" and then "Tarvo" in it. Without a card root,
    // `GetFolder` hands "none" down the chain.
    const OptionalPath base = onCard ? GetFolder(GetSDCardRoot(), PicturesFolderName) : Places().pictures;
    return GetFolder(base, ScreenshotsFolderName) ? base : std::nullopt;
}

OptionalPath FileHandler::ChooseLogFolder(const Platform::Places& places)
{
    const OptionalPath card = cardRootOf(places);
    // A card on which the folder cannot be made counts like no card, and the local folder is used.
    const OptionalPath onTheCard = card ? createFolder(*card, LogFolderName).first : std::nullopt;
    return onTheCard ? onTheCard : createFolder(places.local, LogFolderName).first;
}

std::vector<Path> FileHandler::LogFolders(const Platform::Places& places)
{
    std::vector<Path> folders;
    if (const OptionalPath chosen = ChooseLogFolder(places))
        folders.push_back(*chosen);
    // The chosen folder may have been made just now, while the other is only listed if it exists.
    // With a card in, the card's folder is normally chosen, so the loop skips it as a duplicate
    // and adds the local one.
    const OptionalPath card = cardRootOf(places);
    for (const OptionalPath& other :
         {card ? std::optional(*card / LogFolderName) : std::nullopt, std::optional(places.local / LogFolderName)}) {
        if (other && isFolder(*other) && std::ranges::find(folders, *other) == folders.end())
            folders.push_back(*other);
    }
    return folders;
}

OptionalPath FileHandler::DispModeExamplesFolder(bool review) const
{
    return findFolder(Places().package, review ? "ReviewDispModes" : "DispModes");
}

OptionalPath FileHandler::GetSDCardRoot() const
{
    return cardRootOf(Places());
}

OptionalPath FileHandler::GetUSBRoot() const
{
    const std::vector<Platform::Drive> drives = storage.drives();
    if (drives.empty())
        Log.debug("no devices found");
    // The first writable drive without the card marker decides the result. If the product folder
    // cannot be made there, the answer is "none" and later drives are not tried.
    for (const Platform::Drive& drive : drives) {
        if (!drive.readOnly && !holdsCardMarker(drive.root))
            return openOrCreate(drive.root, ProductFolderName);
    }
    return std::nullopt;
}

bool FileHandler::IsOnUsb(const Path& item) const
{
    // Read-only drives count here, unlike in `GetUSBRoot`, since an item can lie on a drive that
    // takes no writes.
    return std::ranges::any_of(storage.drives(), [&](const Platform::Drive& drive) {
        return isWithin(item, drive.root) && !holdsCardMarker(drive.root);
    });
}

QString FileHandler::DeviceName(bool usb)
{
    return usb ? Aapp::Translate("USB") : Aapp::Translate("Tarvik");
}

QString FileHandler::TemporaryNameRefusal()
{
    return Aapp::Translate("A name ending in _TMP_ is kept for files still being written.");
}

OptionalPath FileHandler::GetFolder(const OptionalPath& parent, const QString& name)
{
    if (!parent)
        return std::nullopt;
    // A folder removed behind the program's back is made again, or the file saved into it next would be lost.
    if (OptionalPath known = isPlainName(name) ? folders.TryGetCachedFolder(*parent, name) : std::nullopt;
        known && isFolder(*known))
        return known;
    // Reached on a cache miss, for a cached folder that has gone, and for a name that is not
    // plain, which is refused and logged here. The folder is cached under the spelling found on
    // disk.
    const OptionalPath folder = openOrCreate(*parent, name);
    if (folder)
        folders.TryAddCachedFolder(*folder);
    return folder;
}

OptionalPath FileHandler::GetFile(const OptionalPath& folder, const QString& name)
{
    const OptionalPath item = findItem(folder, name);
    std::error_code unreadable;
    // `is_regular_file` follows links, so a link to a file is accepted here although `isFile`
    // would refuse it.
    return item && fs::is_regular_file(*item, unreadable) ? item : std::nullopt;
}

std::optional<Base::Bytes> FileHandler::ReadFile(const OptionalPath& folder, const QString& name)
{
    const OptionalPath file = GetFile(folder, name);
    return file ? Base::readFile(*file) : std::nullopt;
}

std::optional<QString> FileHandler::ReadTextFile(const OptionalPath& folder, const QString& name)
{
    const std::optional<Base::Bytes> content = ReadFile(folder, name);
    if (!content) {
        Log.info("Text file {0} not found or not readable", name);
        return std::nullopt;
    }
    const QByteArrayView bytes(*content);
    // A byte order mark selects the encoding, for example FF FE for little-endian UTF-16. Without
    // one the bytes are read as UTF-8, which is what `CreateTextFile` writes.
    QStringDecoder decode(QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8));
    return QString(decode(bytes));
}

bool FileHandler::WriteFile(const OptionalPath& folder, const QString& name, Base::ByteView content,
                            const QString& failure, const QString& temporaryName)
{
    const OptionalPath target = placeFor(folder, name);
    if (!target) {
        Log.because("no such folder, or not a file name").error(failure);
        return false;
    }
    // An empty `temporaryName` is not a plain name, so `placeFor` yields "none" and the default
    // temporary name is used. The result of `commit` decides whether the save succeeded.
    Base::SafeFile file(*target, placeFor(folder, temporaryName).value_or(Base::temporaryNameOf(*target)));
    file.write(content);
    if (file.commit())
        return true;
    Log.because(file.error().message()).error(failure);
    // Should the folder have gone behind our back, the next save makes it again.
    folders.ClearOutFolderCache();
    return false;
}

// Content goes through `WriteFile`, which logs its own failure; for "a.txt" the temporary name is
// "a.txt_TMP_". Empty content goes through `CreateFile` instead.
bool FileHandler::CreateTextFile(const OptionalPath& folder, const QString& name, const QString& content)
{
    if (name.isEmpty())
        Log.error("Unable to create text file with empty file name");
    else if (!folder)
        Log.error("Unable to create {0} text file in null base directory", name);
    else if (!content.isEmpty())
        return WriteFile(folder, name, Base::bytesOf(content.toUtf8()), "unable to write " + name, name + "_TMP_");
    else if (CreateFile(folder, name))
        return true;
    else
        Log.error("Unable to create empty {0} file in {1} directory", name, folder->filename());
    return false;
}

OptionalPath FileHandler::CreateFile(const OptionalPath& folder, const QString& name)
{
    const OptionalPath target = placeFor(folder, name);
    // The target serves as its own temporary name, so the empty file is made directly in its
    // place.
    if (target && Base::SafeFile(*target, *target).commit())
        return target;
    Log.error("failed to create file {0}", name);
    return std::nullopt;
}

// Works depth first. A link is removed itself and its target is left alone, and an item that is
// already gone counts as deleted.
bool FileHandler::DeleteItem(const OptionalPath& item, bool contentsOnly)
{
    if (!item)
        return true;
    const bool folder = isFolder(*item);
    if (folder) {
        bool emptied = true;
        // `&=` does not short-circuit, so one child that cannot be deleted does not keep the
        // others from going. Children are always deleted whole, even when only the contents of
        // this folder are wanted.
        for (const Path& child : itemsIn(item))
            emptied &= DeleteItem(child, false);
        if (!emptied || contentsOnly)
            return emptied;
        folders.TryDeleteCachedFolder(*item);
    } else if (std::error_code dangling; contentsOnly && fs::is_directory(*item, dangling)) {
        return false; // A link to a folder is not followed, and so cannot be emptied.
    }
    std::error_code failure;
    fs::remove(*item, failure);
    if (failure)
        Log.because(failure.message()).error(folder ? "error deleting folder" : "error deleting file");
    return !failure;
}

bool FileHandler::RenameItem(const OptionalPath& item, const QString& newName)
{
    if (!item || !isPlainName(newName))
        return false;
    const Path target = item->parent_path() / toPath(newName);
    const bool folder = isFolder(*item);
    std::error_code failure;
    if (!fs::exists(*item, failure))
        return false;
    // A rename replaces a file of the very same name by itself, but no folder and no name in another case.
    const OptionalPath inTheWay = findItem(item->parent_path(), newName);
    // Renaming "a.txt" to "A.txt" finds the item itself, which `equivalent` recognises, so it is
    // not deleted. Renaming it to "B.txt" beside "b.txt" deletes "b.txt" first, or both spellings
    // could remain.
    if (inTheWay && !fs::equivalent(*inTheWay, *item, failure) && (folder || inTheWay != target))
        DeleteItem(inTheWay, false);

    // Cached paths of this folder and of those below it carry the old name, so they must be
    // dropped.
    folders.TryDeleteCachedFolder(*item);
    fs::rename(*item, target, failure);
    if (failure)
        Log.because(failure.message())
            .error(folder ? "error renaming folder to {0}" : "error renaming to {0}", newName);
    return !failure;
}

bool FileHandler::CopyFolder(const OptionalPath& source, const OptionalPath& destinationParent, const QString& newName)
{
    if (!source || !destinationParent || newName.isEmpty())
        return false;
    const OptionalPath destination = GetFolder(destinationParent, newName);
    // Copying a folder onto itself succeeds with nothing to do. A destination below the source is
    // refused, because the copy would keep descending into its own output.
    if (destination == source ||
        (destination && !isWithin(*destination, *source) && copyContents(*source, *destination)))
        return true;
    Log.error("Error copying folder '{0}' to '{1}'", source->filename(), newName);
    return false;
}

// Files replace those of the same name, and other files in the destination stay. Sub-folders are
// deleted and copied afresh through `CopyFolder`, which calls back here for each level. The first
// failure stops the copy and leaves what was done.
bool FileHandler::copyContents(const Path& source, const Path& destination)
{
    const auto copyOne = [&](const Path& file) {
        const OptionalPath target = placeFor(destination, nameOf(file));
        return target && !copyFile(file, *target);
    };
    const auto replaceFolder = [&](const Path& folder) {
        return DeleteItem(findItem(destination, nameOf(folder)), false) &&
               CopyFolder(folder, destination, nameOf(folder));
    };
    return std::ranges::all_of(filesIn(source), copyOne) && std::ranges::all_of(foldersIn(source), replaceFolder);
}

std::uint64_t FileHandler::GetFileSize(const OptionalPath& file)
{
    std::error_code failure;
    const std::uintmax_t size = file ? fs::file_size(*file, failure) : 0;
    // On failure `file_size` returns the largest possible value, so the error must be checked
    // before the size is used.
    return failure ? 0 : size;
}

std::uint64_t FileHandler::GetFreeSpace(const OptionalPath& folder) const
{
    if (!folder)
        return 0;
    const std::optional<std::uint64_t> free = storage.freeBytes(*folder);
    if (!free)
        Log.warn("No freespace property for {0}", *folder);
    // An unknown amount counts as 0, so `CheckDiskSpace` turns down a drive that cannot be
    // measured.
    return free.value_or(0);
}

DiskSpace FileHandler::GetAvailableDiskSpace(const Path& folder) const
{
    std::error_code failure;
    const std::uint64_t capacity = fs::space(folder, failure).capacity;
    // The two figures come from different sources, so the smaller is taken to keep `free` from
    // exceeding `capacity`.
    return failure ? DiskSpace() : DiskSpace{std::min(GetFreeSpace(folder), capacity), capacity};
}

bool FileHandler::CheckDiskSpace(const OptionalPath& folder, bool onUsb, std::uint64_t bytesNeeded) const
{
    if (!folder)
        Log.warn("check disk space issue for null");
    // For 500,000,000 bytes, internal storage must have 1,500,000,000 free, while a USB drive
    // needs just the 500,000,000.
    return folder && GetFreeSpace(folder) >= bytesNeeded + (onUsb ? 0 : internalReserve);
}

void FileHandler::ClearLocalDFiles()
{
    // With the card out, the library is "none" and nothing is deleted.
    DeleteItem(GetFolder(DatafilesLibrary(), DataFilesFolderName), true);
}

void FileHandler::ClearLocalPictures()
{
    DeleteItem(GetFolder(PicturesLibrary(), ScreenshotsFolderName), true);
}

void FileHandler::ClearLocalTechniques()
{
    DeleteItem(GetFolder(DocumentsLibrary(), ApplicationsFolderName), true);
}

void FileHandler::ClearLocalCache()
{
    DeleteItem(cache, true);
}

bool FileHandler::WipeInternalSDCard() const
{
    if (!GetSDCardRoot())
        return false;
    // The wipe is not done here; an empty file in local storage is the request. Asking again
    // simply replaces it.
    const bool requested = CreateFile(Places().local, Platform::Companion::WipeRequestFile).has_value();
    if (!requested)
        Log.error("failed to initiate internal sd card wipe");
    return requested;
}

// The cache goes first, as it describes the card before the wipe. The openers are called for the
// folders they make; `datafiles` and `pictures` keep the values from construction.
void FileHandler::RestoreCardFolders()
{
    folders.ClearOutFolderCache();
    if (!openDatafilesLibrary() || !openPicturesLibrary())
        Log.error("The SD card cannot be written after its wipe");
}

} // namespace Utilities
