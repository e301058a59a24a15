// A gigabyte down and up through the file service on a simulated unit, each beside a plain loopback copy of the same
// file with the link's own read size, write size and socket options. The PC's side is the same code in both.

#include "Base/SafeFile.h"
#include "CoreTarvik/Store/Serving/FileServer.h"
#include "PcLink/FileTransfer/Messages.h"
#include "PcLink/Messaging/LinkHub.h"
#include "Platform/RealClock.h"
#include "Platform/Simulated/SimulatedUnit.h"
#include "Report.h"
#include "Utilities/Storage/FileHandler.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <future>
#include <sys/resource.h>

using namespace PcLink;
using namespace PcLink::FileTransfer;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t blockSize = 1'000'000;
constexpr std::int64_t fileSize = 1000 * blockSize;
constexpr int runs = 2;
constexpr auto address = "127.77.34.1";

// Default settings, from which the plain copy takes its buffer sizes and Nagle option.
const LinkSettings settings;

void write(TcpSocket& socket, ByteView bytes)
{
    if (!socket.Write(bytes, 60s))
        throw std::runtime_error("The other side stopped reading.");
}

// Passes on exactly `count` bytes in pieces of at most `readSize`. It never asks for more than is
// still due, so the start of the next packet stays in the socket: with 100 bytes due and a
// `readSize` of 65536 it asks for 100. Each piece may lie in a buffer that the next read
// overwrites, so `take` must use or copy it at once.
void read(TcpSocket& socket, std::int64_t count, std::size_t readSize, const std::function<void(ByteView)>& take)
{
    for (Bytes buffer(readSize); count > 0;) {
        const ByteView piece = socket.Read(std::span(buffer).first(std::min<std::size_t>(readSize, count)));
        if (piece.empty())
            throw std::runtime_error("The other side closed early.");
        take(piece);
        count -= std::ssize(piece);
    }
}

void forEachPiece(const fs::path& file, std::size_t size, const std::function<void(ByteView)>& take)
{
    StreamSendWrapper(StreamTools::ThreadSafeStream::OpenFile(file)).ForEachPiece(size, take);
}

// The PC's end of one connection, used from a single thread. A packet is one byte with the
// header's length, the header, then the payload, whose size the header gives. Every payload has to
// be read to its end before the next `expect`, or payload bytes would be taken for a header.
class Pc {
public:
    explicit Pc(const IPEndPoint& unit) : socket(makeSocketContext(), unit.Address) { socket.Connect({}, unit, 10s); }

    std::int64_t send(const std::string& type, const Payload& payload,
                      const DataSerializer& serializer = ProtobufSerializer())
    {
        // The payload is serialised first because the header carries its length.
        const StreamSendWrapper data = serializer.SerialiseDataObject(payload);
        PacketHeader header(type, data.Length());
        header.SetOption(PacketHeaderLongItems::SerializerProcessors,
                         DPSManager::CreateSerializerDataProcessorIdentifier(serializer, {}));
        // Numbers start at 1 on each connection. The caller gets the number back so that a later
        // packet can refer to this one.
        header.SetOption(PacketHeaderLongItems::PacketSequenceNumber, ++sequenceNumber);
        Bytes prefix = ExplicitSerializer().SerialiseDataObject(header).ToArray();
        // The size is taken before the insertion, so it does not count the length byte itself. It
        // has to fit in that one byte, which limits a header to 255 bytes.
        prefix.insert(prefix.begin(), static_cast<std::byte>(prefix.size()));
        write(socket, prefix);
        data.ForEachPiece(blockSize, [this](ByteView piece) { write(socket, piece); });
        return sequenceNumber;
    }

    /// Reads the next packet, and gives the size of its payload.
    std::int64_t expect(const std::string& type)
    {
        // The inner `take` reads the length byte, the outer one that many bytes of header.
        const PacketHeader header = PacketHeader::FromBytes(take(std::to_integer<int>(take(1).front())));
        if (header.PacketType() != type)
            throw std::runtime_error(header.PacketType() + " came in place of " + type);
        discard(header.TotalPayloadSize());
        return header.TotalPayloadSize();
    }

    // Has to be the first exchange on a connection to the link. Unlike the other packets, the
    // setup is sent with the explicit serializer and not the default one.
    void shakeHands()
    {
        send(ReservedPacketType::ConnectionSetup,
             ConnectionInfo(ConnectionType::TCP, ShortGuid::NewGuid(), socket.LocalEndPoint(), false),
             ExplicitSerializer());
        expect(ReservedPacketType::ConnectionSetup);
    }

    void discard(std::int64_t count)
    {
        read(socket, count, 65536, [](ByteView) {});
    }

    // Public because the plain upload writes raw blocks to it, without packets.
    TcpSocket socket;

private:
    Bytes take(int count)
    {
        Base::ByteWriter all;
        read(socket, count, count, [&](ByteView piece) { all.append(piece); });
        return all.release();
    }

    std::int64_t sequenceNumber = 0;
};

// Times a bare TCP copy, including connecting. The unit's side runs on a thread of its own while
// the PC's side runs here.
double plainCopy(const std::function<void(TcpSocket&)>& unitSide, const std::function<void(Pc&)>& pcSide)
{
    // Port 0 lets the system choose a free one, which `LocalEndPoint` then gives to the PC.
    TcpAcceptor acceptor(makeSocketContext(), {IPAddress::Parse(address), 0});
    return Bench::fastestOf(runs, [&] {
        // Connecting before `Accept` on the same thread works because the system completes the
        // connection for a listening socket.
        Pc pc(acceptor.LocalEndPoint());
        const auto socket = acceptor.Accept();
        socket->Configure(!settings.EnableNagleAlgorithmForNewConnections, settings.SendBufferSizeBytes);
        // Must be a real thread: a deferred task would only start at `unit.get()`, and a PC side
        // waiting for data would never get there.
        auto unit = std::async(std::launch::async, unitSide, std::ref(*socket));
        pcSide(pc);
        // Waits for the unit's side, so its remaining work is timed too, and rethrows whatever it
        // threw.
        unit.get();
    });
}

// The same measurement through the file service, which must already be active. Connecting and
// shaking hands count towards the time, as connecting does in `plainCopy`.
double throughTheLink(const std::function<void(Pc&)>& transfer)
{
    return Bench::fastestOf(runs, [&] {
        Pc pc({IPAddress::Parse(address), Defaults::Port});
        pc.shakeHands();
        transfer(pc);
    });
}

void measureDownload(const fs::path& source, const TarvFileId& id)
{
    const double plain = plainCopy(
        [&](TcpSocket& socket) {
            forEachPiece(source, settings.SendBufferSizeBytes, [&](ByteView piece) { write(socket, piece); });
        },
        [](Pc& pc) { pc.discard(fileSize); });
    const double link = throughTheLink([&](Pc& pc) {
        pc.send(PacketType::DownloadRequest, id);
        // The whole file is expected as a single payload, followed by a packet that describes it.
        if (pc.expect(PacketType::PartialFileData) != fileSize)
            throw std::runtime_error("The download has the wrong size.");
        pc.expect(PacketType::PartialFileDataInfo);
    });
    Bench::report("PC link: download of 1 GB", link, "plain loopback copy", plain, 2);
}

void measureUpload(const fs::path& source, const TarvFileId& id)
{
    const fs::path target = source.parent_path() / id.filename();
    const double plain = plainCopy(
        [&](TcpSocket& socket) {
            Base::SafeFile file(target);
            Base::ByteWriter block;
            for (std::int64_t start = 0; start < fileSize; start += blockSize) {
                read(socket, blockSize, settings.MaxReceiveBufferSizeBytes,
                     [&](ByteView piece) { block.append(piece); });
                // `release` leaves the writer empty, so the next block starts afresh.
                file.write(block.release());
            }
            if (!file.commit())
                throw std::system_error(file.error());
        },
        [&](Pc& pc) { forEachPiece(source, blockSize, [&](ByteView block) { write(pc.socket, block); }); });
    const double link = throughTheLink([&](Pc& pc) {
        std::int64_t start = 0;
        forEachPiece(source, blockSize, [&](ByteView block) {
            const auto number = pc.send(PacketType::PartialFileData,
                                        StreamSendWrapper(StreamTools::ThreadSafeStream::Borrowing(block)));
            // `exchange` gives the block's offset and moves `start` on: 0, then 1,000,000, up to
            // 999,000,000. `number` ties this description to the data packet sent just before it.
            pc.send(PacketType::PartialFileDataInfo,
                    describeBlock(id, fileSize, std::exchange(start, start + blockSize), number));
        });
        // The clock stops only when the server reports success, not when the last byte has been
        // sent.
        pc.expect(PacketType::UploadSuccess);
    });
    Bench::report("PC link: upload of 1 GB in blocks of 1 MB", link, "plain loopback copy", plain, 2);
}

/// The time for each byte must not grow with the frame.
void measureFrameAssembly()
{
    const auto timeFor = [](std::int64_t frameSize, int frames) {
        // The payload is built once in the capture, so allocating and zeroing it stays out of the
        // time.
        return throughTheLink([&, payload = Bytes(frameSize)](Pc& pc) {
            for (int frame = 0; frame < frames; ++frame)
                pc.send("NobodyHandlesThis", payload);
            // The reply to this request, sent behind the frames on the same connection, marks the
            // end of the run.
            pc.send(ReservedPacketType::AliveTestRequest, Bytes());
            pc.expect(ReservedPacketType::AliveTestReply);
        });
    };
    // Both sides carry 256 MB in all, so a cost that grows with the frame's size shows up as a
    // ratio well above 1.
    Bench::report("PC link: one frame of 256 MB", timeFor(256 * blockSize, 1), "four of 64 MB",
                  timeFor(64 * blockSize, 4), 2);
}

double peakMegabytes()
{
    // Linux gives `ru_maxrss` in KiB. It is a high-water mark that never falls, so only growth
    // beyond the earlier peak can be seen.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024 / 1e6;
}

void writeSource(const fs::path& source)
{
    fs::create_directories(source.parent_path());
    Base::SafeFile file(source);
    // Each block is filled with the low eight bits of its number, so block 256 holds zeros again.
    for (int block = 0; block < fileSize / blockSize; ++block)
        file.write(Bytes(blockSize, static_cast<std::byte>(block)));
    if (!file.commit())
        throw std::system_error(file.error());
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir root;
    Platform::RealClock clock;
    Platform::SimulatedUnit unit(root.path().toStdString(), clock);
    // The clients connect to this address, so it is set before the server is made and activated.
    unit.settings().set("network/address", address);
    Utilities::FileHandler files(unit);
    const FileService::Factory makeServer = FileServer::factoryFor(unit, files, [](bool) {});
    const auto server = makeServer();
    server->Activate();

    TarvFileId folder;
    folder.set_filecategory(DataFiles);
    folder.set_application("Bench");
    folder.set_technique("Link");
    // The folders repeat the application and technique set in `folder`, so that the identifier
    // leads to this file.
    const fs::path source = *files.DatafilesLibrary() / "Data Files/Bench/Link/source.tvk";
    writeSource(source);

    // Taken after the source is written, so that work is already in the peak. The growth is
    // reported before `measureFrameAssembly`, whose frames of 256 MB would swamp it.
    const double before = peakMegabytes();
    measureDownload(source, fileIn(folder, "source.tvk"));
    measureUpload(source, fileIn(folder, "copy.tvk"));
    Bench::report("PC link: growth during those transfers", peakMegabytes() - before, "limit", 32, 1, "MB");
    measureFrameAssembly();
}
