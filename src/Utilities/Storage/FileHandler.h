#pragma once

#include "Base/Bytes.h"
#include "Platform/Storage.h"
#include "Utilities/Popup/Prompt.h"
#include "Utilities/Storage/BackgroundFileProcessor.h"
#include "Utilities/Storage/FolderCache.h"

#include <QStringList>

namespace Platform {
class Unit;
}

namespace Utilities {

struct DiskSpace {
    std::uint64_t free = 0; ///< bytes
    std::uint64_t capacity = 0;
};

/// The storage base: the unit's fixed locations, its SD card and USB drive, and the operations on folders and files.
/// They are callable from any thread, ignore case, refuse a name that is not `isPlainName`, log their failures and
/// never throw.
class FileHandler {
public:
    /// The application's own top-level folders.
    static inline const QStringList SpecialFolderNames{"Applications", "ProbeInfo", "Tools"};
    static constexpr auto ApplicationsFolderName = "Applications";
    static constexpr auto DataFilesFolderName = "Data Files";
    static constexpr auto ScreenshotsFolderName = "Tarvo";
    static constexpr auto PicturesFolderName = "Pictures"; ///< On the SD card and on a USB drive.
    static constexpr auto InfoFolderName = "TarvInfo";
    static constexpr auto LogFolderName = "DedodErir";
    static constexpr auto ProductFolderName = "Tarvik"; ///< On a USB drive, holding all that the unit puts there.

    /// Resolves the fixed locations, once: a card that is inserted later is not seen by them.
    explicit FileHandler(Platform::Unit& unit);
    Q_DISABLE_COPY_MOVE(FileHandler)

    /// On the SD card when there is one, else in the application's local data. It can be chosen before anything is
    /// built, and logs nothing.
    [[nodiscard]] static OptionalPath ChooseLogFolder(const Platform::Places& places);
    /// Every folder that holds logs of the unit: the chosen one first, then the other if it is there. While the card
    /// is out the log goes on in the application's local data, and those lines stay there when the card comes back.
    [[nodiscard]] static std::vector<Path> LogFolders(const Platform::Places& places);

    [[nodiscard]] const Platform::Places& Places() const { return storage.places(); }
    /// Holds "Applications", "TarvInfo" and "diag".
    [[nodiscard]] const Path& DocumentsLibrary() const { return Places().documents; }
    /// Holds "Data Files". None when the SD card's folder is there without its marker, and while the card that it
    /// lies on is out: nothing may be written under the empty mount point, where the unit would not find it again.
    [[nodiscard]] OptionalPath DatafilesLibrary() const { return whileTheCardIsIn(datafiles); }
    /// Holds "Tarvo", the screenshots. None in the same cases.
    [[nodiscard]] OptionalPath PicturesLibrary() const { return whileTheCardIsIn(pictures); }
    [[nodiscard]] const OptionalPath& CacheFolder() const { return cache; }
    [[nodiscard]] OptionalPath VideosLibrary() const { return findFolder(Places().package, "Videos"); }
    [[nodiscard]] OptionalPath AssetsFolder() const { return findFolder(Places().package, "Assets"); }
    [[nodiscard]] OptionalPath DispModeExamplesFolder(bool review) const;

    [[nodiscard]] OptionalPath GetSDCardRoot() const;
    /// The product folder on the first USB drive, made when missing.
    [[nodiscard]] OptionalPath GetUSBRoot() const;
    [[nodiscard]] bool IsOnUsb(const Path& item) const;
    /// What the operator calls the USB drive, or the unit itself.
    [[nodiscard]] static QString DeviceName(bool usb);
    /// Why no file may have a name that `Base::mayBeTakenForTemporary`.
    [[nodiscard]] static QString TemporaryNameRefusal();

    /// The sub-folder, made when missing. `findFolder` looks without making.
    [[nodiscard]] OptionalPath GetFolder(const OptionalPath& parent, const QString& name);
    [[nodiscard]] static OptionalPath GetFile(const OptionalPath& folder, const QString& name);
    [[nodiscard]] static std::optional<Base::Bytes> ReadFile(const OptionalPath& folder, const QString& name);
    [[nodiscard]] static std::optional<QString> ReadTextFile(const OptionalPath& folder, const QString& name);

    /// Replaces the file whole or not at all. `failure` is what the log then says.
    [[nodiscard]] bool WriteFile(const OptionalPath& folder, const QString& name, Base::ByteView content,
                                 const QString& failure, const QString& temporaryName = {});
    bool CreateTextFile(const OptionalPath& folder, const QString& name, const QString& content);
    /// An empty file, in place of any of that name.
    static OptionalPath CreateFile(const OptionalPath& folder, const QString& name);

    /// True when all of it has gone, as it has for none.
    bool DeleteItem(const OptionalPath& item, bool contentsOnly);
    /// Replaces an item that has the new name.
    bool RenameItem(const OptionalPath& item, const QString& newName);
    bool CopyFolder(const OptionalPath& source, const OptionalPath& destinationParent, const QString& newName);

    [[nodiscard]] static std::uint64_t GetFileSize(const OptionalPath& file);
    [[nodiscard]] std::uint64_t GetFreeSpace(const OptionalPath& folder) const;
    [[nodiscard]] DiskSpace GetAvailableDiskSpace(const Path& folder) const;
    /// Internal storage keeps a reserve of 10^9 bytes.
    [[nodiscard]] bool CheckDiskSpace(const OptionalPath& folder, bool onUsb, std::uint64_t bytesNeeded) const;

    // Each empties its folder and keeps it.
    void ClearLocalDFiles();
    void ClearLocalPictures();
    void ClearLocalTechniques();
    void ClearLocalCache();

    /// Leaves the companion a request to wipe the card. False without a card.
    bool WipeInternalSDCard() const;
    /// Forgets the folders that a wipe has taken, and makes the fixed ones again.
    void RestoreCardFolders();

    [[nodiscard]] FolderCache& Folders() { return folders; }
    /// Interface thread only, as is the processor.
    [[nodiscard]] Prompt& OperatorPrompt() { return prompt; }
    [[nodiscard]] BackgroundFileProcessor& Processor() { return processor; }

private:
    [[nodiscard]] OptionalPath whileTheCardIsIn(const OptionalPath& location) const;
    [[nodiscard]] OptionalPath openDatafilesLibrary();
    [[nodiscard]] OptionalPath openPicturesLibrary();
    [[nodiscard]] bool copyContents(const Path& source, const Path& destination);

    Platform::Storage& storage;
    FolderCache folders;
    const bool onCard; ///< The recordings and screenshots lie on the SD card.
    const OptionalPath datafiles;
    const OptionalPath pictures;
    const OptionalPath cache;
    Prompt prompt;
    BackgroundFileProcessor processor; // Last, so that its worker ends before the rest goes.
};

} // namespace Utilities
