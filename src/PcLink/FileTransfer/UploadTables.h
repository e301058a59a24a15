#pragma once

#include "PcLink/FileTransfer/Messages.h"
#include "PcLink/FileTransfer/ReceivedFile.h"

#include <functional>

namespace PcLink {
class Connection;
}

namespace PcLink::FileTransfer {

/// The uploads in progress on each connection. A block and its description travel apart and are handled in either order
/// and on any thread; whichever comes first waits here for the other.
class UploadTables {
public:
    struct Block {
        SendInfo info;
        SharedBytes data;
    };

    /// Each gives the block once both halves are there. A connection whose waiting halves pass its hub's receive limit
    /// is closed.
    [[nodiscard]] std::optional<Block> AddData(Connection& connection, std::int64_t packetSequenceNumber,
                                               SharedBytes data);
    [[nodiscard]] std::optional<Block> AddInfo(Connection& connection, const SendInfo& info);

    /// The connection's record for that file, made with the first block, which asks what the upload would replace.
    /// Null once the connection has closed.
    [[nodiscard]] std::shared_ptr<ReceivedFile>
    RecordFor(Connection& connection, const SendInfo& info, const std::filesystem::path& temporaryFolder,
              const std::function<std::optional<Base::FileIdentity>()>& replacing);
    /// Forgets all that the connection has sent, and with it the temporary files.
    void Release(const Connection& connection);

private:
    struct Halves {
        std::optional<SendInfo> info;
        SharedBytes data;

        [[nodiscard]] std::int64_t size() const;
    };

    struct Uploads {
        std::map<std::int64_t, Halves> unpaired; ///< By the sequence number of the data's packet.
        std::int64_t unpairedBytes = 0;
        std::map<TarvFileId, std::shared_ptr<ReceivedFile>> files; ///< Complete ones stay, so a repeat is ignored.
    };

    [[nodiscard]] std::optional<Block> pair(Connection& connection, std::int64_t packetSequenceNumber, Halves arrived);
    [[nodiscard]] Uploads* uploadsOf(const Connection& connection);

    std::mutex syncRoot;
    std::map<const Connection*, Uploads> connections;
};

} // namespace PcLink::FileTransfer
