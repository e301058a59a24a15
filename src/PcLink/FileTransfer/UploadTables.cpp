#include "PcLink/FileTransfer/UploadTables.h"

#include "PcLink/Messaging/LinkHub.h"

namespace PcLink::FileTransfer {

std::int64_t UploadTables::Halves::size() const
{
    // The entry itself counts, or empty blocks could pile up for nothing.
    return info || data ? static_cast<std::int64_t>(sizeof(Halves) + (info ? info->SpaceUsedLong() : 0) +
                                                    (data ? data->size() : 0))
                        : 0;
}

std::optional<UploadTables::Block> UploadTables::AddData(Connection& connection, std::int64_t packetSequenceNumber,
                                                         SharedBytes data)
{
    return pair(connection, packetSequenceNumber, {.data = std::move(data)});
}

std::optional<UploadTables::Block> UploadTables::AddInfo(Connection& connection, const SendInfo& info)
{
    return pair(connection, info.packetsequencenumber(), {.info = info});
}

UploadTables::Uploads* UploadTables::uploadsOf(const Connection& connection)
{
    // A handler can still be running when its connection has been released, and must not bring the entry back.
    return connection.State() == ConnectionState::Shutdown ? nullptr : &connections[&connection];
}

std::optional<UploadTables::Block> UploadTables::pair(Connection& connection, std::int64_t packetSequenceNumber,
                                                      Halves arrived)
{
    std::unique_lock lock(syncRoot);
    Uploads* uploads = uploadsOf(connection);
    if (!uploads)
        return std::nullopt;

    Halves& halves = uploads->unpaired[packetSequenceNumber];
    uploads->unpairedBytes -= halves.size();
    if (arrived.info)
        halves.info = std::move(arrived.info);
    else
        halves.data = std::move(arrived.data);
    if (halves.info && halves.data) {
        Block block{std::move(*halves.info), std::move(halves.data)};
        uploads->unpaired.erase(packetSequenceNumber);
        return block;
    }

    uploads->unpairedBytes += halves.size();
    // One block of the largest size that the link accepts may always wait for its description.
    const bool overLimit =
        uploads->unpaired.size() > 1 && uploads->unpairedBytes > connection.Hub().Settings.ReceiveLimitBytes;
    lock.unlock();
    if (overLimit)
        connection.CloseConnection(true);
    return std::nullopt;
}

std::shared_ptr<ReceivedFile>
UploadTables::RecordFor(Connection& connection, const SendInfo& info, const std::filesystem::path& temporaryFolder,
                        const std::function<std::optional<Base::FileIdentity>()>& replacing)
{
    {
        const std::lock_guard lock(syncRoot);
        Uploads* uploads = uploadsOf(connection);
        if (!uploads)
            return nullptr;
        if (const auto found = uploads->files.find(info.file()); found != uploads->files.end())
            return found->second;
    }
    // Outside the lock, since it waits for the storage. Of two first blocks, the record made first counts.
    const std::optional<Base::FileIdentity> replaced = replacing();
    const std::lock_guard lock(syncRoot);
    Uploads* uploads = uploadsOf(connection);
    if (!uploads)
        return nullptr;
    std::shared_ptr<ReceivedFile>& record = uploads->files[info.file()];
    if (!record)
        record = std::make_shared<ReceivedFile>(temporaryFolder, info.totalbytes(), replaced);
    return record;
}

void UploadTables::Release(const Connection& connection)
{
    std::unique_lock lock(syncRoot);
    const auto released = connections.extract(&connection);
    lock.unlock(); // Deleting large files takes time.
}

} // namespace PcLink::FileTransfer
