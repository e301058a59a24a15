#pragma once

#include "CoreTarvik/Store/Serving/ServingHost.h"

/// The two storage areas as a PC sees them, and the only way from the names that it sends to a path. A name that is not
/// plain, and a file that is still under its temporary name, name nothing. Callable from any thread.
class SharedFolders {
public:
    using TarvFileId = PcLink::FileTransfer::TarvFileId;

    explicit SharedFolders(std::shared_ptr<const ServingHost> host) : host(std::move(host)) {}

    /// None when either area is out of reach.
    [[nodiscard]] std::optional<PcLink::FileTransfer::DirectoryStructure> structure() const;
    /// Empty for a folder that is not there. Of the data files, only the recordings.
    [[nodiscard]] PcLink::FileTransfer::FolderListing listing(const TarvFileId& id) const;

    /// Folders are never made.
    [[nodiscard]] Utilities::OptionalPath FolderFromId(const TarvFileId& id) const;
    [[nodiscard]] Utilities::OptionalPath existingFile(const TarvFileId& id) const;
    [[nodiscard]] Utilities::OptionalPath placeForUpload(const TarvFileId& id) const;
    [[nodiscard]] static bool hasUsableFilename(const TarvFileId& id);

private:
    std::shared_ptr<const ServingHost> host;
};
