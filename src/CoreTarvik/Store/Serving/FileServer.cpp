#include "CoreTarvik/Store/Serving/FileServer.h"

#include "CoreTarvik/Store/Files/RecordingStore.h"
#include "CoreTarvik/Store/Serving/SharedFolders.h"
#include "PcLink/FileTransfer/UploadTables.h"
#include "PcLink/Messaging/LinkHub.h"

#include <QScopeGuard>

using namespace PcLink;
using namespace PcLink::FileTransfer;

namespace {

constexpr Base::Logger Log{"FileServer"};
constexpr auto shutdownTime = 1000ms;

void logEndPoints(const LinkHub& hub, ConnectionType type)
{
    for (const auto& [address, port] : hub.Listeners.ExistingLocalListenEndPoints(type))
        Log.debug("{0}:{1}", address, port);
}

/// What outlives each single server.
struct Link {
    Link(Platform::Unit& unit, Utilities::FileHandler& files)
        : host(std::make_shared<ServingHost>(unit, files)), hub(LinkHub::Create(host))
    {
        host->clearUploadFolder();
    }
    ~Link()
    {
        hub.reset();
        host->disconnect();
    }

    std::shared_ptr<ServingHost> host;
    std::shared_ptr<LinkHub> hub;
};

} // namespace

/// The answers to a PC's packets. They run on the link's pool, several at a time. There are no error packets: what is
/// refused gets silence, or an empty listing.
class FileServer::Requests {
public:
    Requests(const std::shared_ptr<const ServingHost>& host, ServingReport report)
        : host(host), folders(host), report(std::move(report))
    {
    }

    void IncomingMessage(const PacketHeader&, Connection& connection, const std::string& text)
    {
        // Judged under the report's lock, so that a late message cannot undo what its connection's close has reported.
        reportServing([&] {
            return connection.State() != ConnectionState::Shutdown || connection.Hub().Connections.PeerCount() > 0;
        });
        if (text == RequestDirStructure)
            IncomingDirRequest(connection);
    }

    void IncomingFileListRequest(const PacketHeader&, Connection& connection, const TarvFileId& id)
    {
        try {
            connection.SendObject(PacketType::FileList, folders.listing(id));
        } catch (const std::exception& failure) {
            Log.because(failure).debug("Failed to list files");
        }
    }

    void IncomingDownloadRequest(const PacketHeader&, Connection& connection, const TarvFileId& id)
    {
        const Utilities::OptionalPath file = folders.existingFile(id);
        if (!file)
            return Log.because("no such file").debug("Failed to serve");
        try {
            const StreamSendWrapper content(StreamTools::ThreadSafeStream::OpenFile(*file));
            const std::int64_t sequenceNumber =
                connection.SendObject(PacketType::PartialFileData, content, Defaults::SRO());
            connection.SendObject(PacketType::PartialFileDataInfo,
                                  describeBlock(id, content.Length(), 0, sequenceNumber), Defaults::SRO());
        } catch (const CommunicationException&) {
            Log.debug("Failed to complete send as connection was closed.");
        } catch (const std::system_error& failure) {
            if (failure.code() == std::errc::permission_denied)
                Log.debug("Gotta let me access the filesystem!");
            else
                Log.because(failure).debug("Failed to serve");
        } catch (const std::exception& failure) {
            connection.Hub().Log.LogException(failure);
        }
    }

    void IncomingPartialFileData(const PacketHeader& header, Connection& connection, const SharedBytes& data)
    {
        try {
            AddData(uploads.AddData(connection, header.PacketSequenceNumber(), data), connection);
        } catch (const std::exception& failure) {
            Log.because(failure).fatal("IncomingPartialFileDataError");
        }
    }

    void IncomingPartialFileDataInfo(const PacketHeader&, Connection& connection, const SendInfo& info)
    {
        try {
            AddData(uploads.AddInfo(connection, info), connection);
        } catch (const std::exception& failure) {
            Log.because(failure).fatal("IncomingPartialFileDataInfo");
        }
    }

    void connectionClosed(Connection& connection)
    {
        uploads.Release(connection);
        // The count is taken afresh: of two closes at once, the one with the older count may report last.
        reportServing([&] { return connection.Hub().Connections.PeerCount() > 0; });
    }

    void stopReporting()
    {
        const std::lock_guard lock(reportMutex);
        report = nullptr;
    }

private:
    void IncomingDirRequest(Connection& connection)
    {
        try {
            if (const auto structure = folders.structure())
                connection.SendObject(PacketType::DirStructure, *structure, Defaults::SRO());
        } catch (const std::exception& failure) {
            Log.because(failure).debug("Failed to list folders");
        }
    }

    void AddData(const std::optional<UploadTables::Block>& block, Connection& connection)
    {
        if (!block)
            return;
        const TarvFileId& id = block->info.file();
        if (!SharedFolders::hasUsableFilename(id))
            throw std::runtime_error("The upload's name is not a file name.");
        const auto file = uploads.RecordFor(connection, block->info, host->uploadFolder().value(), [&] {
            const Utilities::OptionalPath place = folders.placeForUpload(id);
            return place ? Base::identityOf(*place) : std::nullopt;
        });
        if (!file || !file->AddData(block->info.bytesstart(), *block->data))
            return;

        const auto close = qScopeGuard([&] { file->Close(); });
        connection.SendObject(PacketType::UploadSuccess, store(*file, id));
    }

    /// Under the name that the PC gave, or, when a file was saved under it while the upload came in, under the name
    /// that a recording would take beside that file. Gives the file as stored.
    TarvFileId store(ReceivedFile& file, const TarvFileId& id) const
    {
        const Utilities::OptionalPath place = folders.placeForUpload(id);
        if (file.MoveToDestination(place))
            return id;
        const QString stem = Utilities::toText(place->stem());
        const QString extension = Utilities::toText(place->extension());
        while (const std::optional<QString> suffix =
                   RecordingStore::FreeSuffix(place->parent_path(), stem, extension)) {
            const TarvFileId renamed = fileIn(id, (stem + *suffix + extension).toStdString());
            if (file.MoveToDestination(folders.placeForUpload(renamed)))
                return renamed;
        }
        throw std::runtime_error("Every name for the upload is taken.");
    }

    void reportServing(const std::function<bool()>& isActive)
    {
        const std::lock_guard lock(reportMutex);
        if (report)
            report(isActive());
    }

    std::shared_ptr<const ServingHost> host;
    SharedFolders folders;
    UploadTables uploads;
    std::mutex reportMutex;
    ServingReport report;
};

FileService::Factory FileServer::factoryFor(Platform::Unit& unit, Utilities::FileHandler& files,
                                            ServingReport setServingActive)
{
    return [link = std::make_shared<Link>(unit, files), setServingActive] {
        return std::make_unique<FileServer>(*link->hub, link->host, setServingActive);
    };
}

FileServer::FileServer(LinkHub& hub, std::shared_ptr<const ServingHost> host, ServingReport setServingActive)
    : hub(hub), requests(std::make_shared<Requests>(host, std::move(setServingActive)))
{
}

void FileServer::Activate()
{
    hub.Log.DisableLogging();
    registerHandlers();
    becomeDiscoverable();

    if (hub.Listeners.StartListening(ConnectionType::TCP, {IPAddress(), Defaults::Port}).empty())
        throw CommsSetupShutdownException(
            fmt::format("It was not possible to open port #{} on any address.", Defaults::Port));
    Log.debug("Listening for TCP messages on:");
    logEndPoints(hub, ConnectionType::TCP);
}

void FileServer::registerHandlers()
{
    const auto handle = [this]<class T>(const char* packetType,
                                        void (Requests::*answer)(const PacketHeader&, Connection&, const T&),
                                        const OptionsOrDefault& options) {
        const PacketHandler handler =
            hub.GlobalHandlers().AppendIncomingPacketHandler<T>(packetType, std::bind_front(answer, requests), options);
        withdrawals.emplace_back(
            [this, packetType, handler] { hub.GlobalHandlers().RemoveIncomingPacketHandler(packetType, handler); });
    };
    handle(PacketType::Message, &Requests::IncomingMessage, std::nullopt);
    handle(PacketType::PartialFileData, &Requests::IncomingPartialFileData, Defaults::SRO());
    handle(PacketType::PartialFileDataInfo, &Requests::IncomingPartialFileDataInfo, Defaults::SRO());
    handle(PacketType::DownloadRequest, &Requests::IncomingDownloadRequest, Defaults::SRO());
    handle(PacketType::RequestFiles, &Requests::IncomingFileListRequest, Defaults::SRO());

    const ConnectionShutdownDelegate onClose = [requests = requests](Connection& connection, int) {
        requests->connectionClosed(connection);
    };
    hub.AppendGlobalConnectionCloseHandler(onClose);
    withdrawals.emplace_back([this, onClose] { hub.RemoveGlobalConnectionCloseHandler(onClose); });
}

void FileServer::becomeDiscoverable()
{
    try {
        hub.Discovery.EnableDiscoverable();
        Log.debug("Peer Identifier: {}", hub.NetworkIdentifier);
        Log.debug("Discoverable on:");
        logEndPoints(hub, ConnectionType::UDP);
    } catch (const std::exception& failure) {
        Log.because(failure).debug("error");
    }
}

void FileServer::Dispose()
{
    if (std::exchange(disposed, true))
        return;
    hub.Discovery.DisableDiscoverable();
    hub.Shutdown(shutdownTime);
    for (const auto& withdraw : std::exchange(withdrawals, {}))
        withdraw();
    requests->stopReporting();
}
